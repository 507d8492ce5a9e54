/*
 * Builds the item entry line and the items grid of the order window, and carries values between
 * the entry boxes and itens_->Linha. CopiarParaLinha reads the boxes into Linha, a rule of itens_
 * works on it, and MostrarLinha draws the result; NaLinha runs that round trip and ignores a call
 * nested in another. Leaving the code, discount, price or technician box goes through NaLinha,
 * while LimparLinha clears the line in itens_ and draws it directly. MontarEntrada creates the
 * boxes the line's methods use, so it has to run before them.
 */
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <utility>
#include <vector>

#include "core/config/Config.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/data/DataSet.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/FrozenColumn.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/main/uVD_Dialogs.h"

namespace {

// The decimals of a quantity sold in fractions (as the items store it) and of a discount percentage.
constexpr int kCasasQtdeFracionada = 3;
constexpr int kCasasDesconto = 3;

// Decides whether chkPecaOrig is shown: 5 and 37 give true, other codes false. The box is created
// either way, because CopiarParaLinha and MostrarLinha read and write it even while it is hidden.
bool EdicaoPecaOriginal(int edicao)
{
    return edicao == 5 || edicao == 37;
}

}  // namespace

// Creates the boxes first, then the layout, then the actions and connections that use them. The
// widgets belong to Panel2, but the returned layout is not installed anywhere yet: the caller has
// to place it.
QLayout* TfrmCadOrcamentos::MontarEntrada()
{
    const auto caixa = [this](const QString& nome, TEditType estilo, bool somenteLeitura) {
        auto* edit = new TkwEdit(Panel2);
        edit->setObjectName(nome);
        edit->SetEditStyle(estilo);
        // A read-only box also refuses the focus, so Tab goes straight to the next box that can be
        // typed. MostrarLinha lifts both limits from edtDescricao when the line's description may
        // be edited.
        if (somenteLeitura) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
        }
        return edit;
    };
    const auto maiusculas = [](TkwCustomEdit&, QChar& tecla) { tecla = tecla.toUpper(); };
    // Created in the order the clerk types them, so Tab follows the line.
    edtCodProduto = caixa(QStringLiteral("edtCodProduto"), esGeneral, false);
    // Typed as the shop keys its products: a numeric code is padded to the shop's digits.
    TConfig::SetupCodProdutoEdit(*edtCodProduto);
    spdFindProduto = BotaoPesquisaCabecalho("spdFindProduto", &TfrmCadOrcamentos::spdFindProdutoClick);
    edtDescricao = caixa(QStringLiteral("edtDescricao"), esGeneral, true);
    edtDescricao->setMaxLength(45);
    edtDescricaoComplementar = caixa(QStringLiteral("edtDescricaoComplementar"), esGeneral, false);
    edtDescricaoComplementar->setMaxLength(500);
    edtDescricaoComplementar->OnKeyPress = maiusculas;
    edtUnidade = caixa(QStringLiteral("edtUnidade"), esGeneral, true);
    edtQtde = caixa(QStringLiteral("edtQtde"), esFloat, false);
    edtDesconto = caixa(QStringLiteral("edtDesconto"), esFloat, false);
    edtDesconto->SetDecimalPlaces(kCasasDesconto);
    edtValorUnit = caixa(QStringLiteral("edtValorUnit"), esCurrency, false);
    edtTecServico = caixa(QStringLiteral("edtTecServico"), esGeneral, false);
    spdFindTecnico = BotaoPesquisaCabecalho("spdFindTecnico", &TfrmCadOrcamentos::spdFindTecnicoClick);
    lblTecServico = new QLabel(Panel2);
    lblTecServico->setObjectName(QStringLiteral("lblTecServico"));
    ckbServTerceiros = new QCheckBox(QStringLiteral("Serv. Terc."), Panel2);
    ckbServTerceiros->setObjectName(QStringLiteral("ckbServTerceiros"));
    chkPecaOrig = new QCheckBox(QStringLiteral("Peça Orig.?"), Panel2);
    chkPecaOrig->setObjectName(QStringLiteral("chkPecaOrig"));
    chkPecaOrig->setVisible(EdicaoPecaOriginal(Config().GetCodCliente()));
    btnLancar = new QPushButton(QStringLiteral("Lançar"), Panel2);
    btnLancar->setObjectName(QStringLiteral("btnLancar"));
    // Enter on the focused button launches the line, as a click does.
    btnLancar->setAutoDefault(true);
    edtEstDisponivel = caixa(QStringLiteral("edtEstDisponivel"), esFloat, true);
    edtEstReservado = caixa(QStringLiteral("edtEstReservado"), esFloat, true);
    edtEstAtual = caixa(QStringLiteral("edtEstAtual"), esFloat, true);
    edtEstReservadoTotal = caixa(QStringLiteral("edtEstReservadoTotal"), esFloat, true);
    edtUnidade->setMaximumWidth(50);
    edtTecServico->setMaximumWidth(70);
    for (TkwEdit* estoque : {edtEstDisponivel, edtEstReservado, edtEstAtual, edtEstReservadoTotal})
        estoque->setMaximumWidth(90);

    auto* entrada = new QGridLayout;
    // Puts the label in the given column and its field in the next one, spanning largura columns.
    // With column 2 and a width of 3, the label of edtDescricao takes column 2 and the box columns
    // 3 to 5, so the next pair starts at 6. The label is returned for callers that change its
    // buddy or hide it.
    const auto por = [&](int linha, int coluna, const QString& titulo, QWidget* campo, int largura = 1) {
        auto* label = new QLabel(titulo, Panel2);
        label->setBuddy(campo);
        entrada->addWidget(label, linha, coluna);
        entrada->addWidget(campo, linha, coluna + 1, 1, largura);
        return label;
    };
    // Products keyed by reference are typed by it.
    auto* codigo = new QWidget(Panel2);
    auto* codigoEBotao = new QHBoxLayout(codigo);
    codigoEBotao->setContentsMargins(0, 0, 0, 0);
    codigoEBotao->setSpacing(2);
    codigoEBotao->addWidget(edtCodProduto, 1);
    codigoEBotao->addWidget(spdFindProduto);
    lblCodigoProduto = por(0, 0,
                           Config().GetReferenciaOuCodigo() ? QStringLiteral("&Referência(F7)")
                                                            : QStringLiteral("&Codigo(F7):"),
                           codigo);
    // por made the wrapping widget the buddy; the mnemonic must lead to the box inside it, as the
    // wrapper takes no typing.
    lblCodigoProduto->setBuddy(edtCodProduto);
    por(0, 2, QStringLiteral("Descrição:"), edtDescricao, 3);
    por(0, 6, QStringLiteral("Un.:"), edtUnidade);
    por(0, 8, QStringLiteral("Qtde:"), edtQtde);
    por(0, 10, QStringLiteral("Desc. %:"), edtDesconto);
    por(0, 12, QStringLiteral("Vr. Unit.:"), edtValorUnit);
    entrada->addWidget(btnLancar, 0, 14);
    // Under the description, as wide as it, while shown (Alt+D).
    pnlDescricaoComplementar = new QWidget(Panel2);
    pnlDescricaoComplementar->setObjectName(QStringLiteral("pnlDescricaoComplementar"));
    auto* complemento = new QHBoxLayout(pnlDescricaoComplementar);
    complemento->setContentsMargins(0, 0, 0, 0);
    complemento->addWidget(edtDescricaoComplementar);
    lblDescricaoComplementar = por(1, 2, QStringLiteral("Complemento:"), pnlDescricaoComplementar, 3);
    lblDescricaoComplementar->setBuddy(edtDescricaoComplementar);
    // Panel and label are hidden together here, and MostrarLinha later shows or hides both from
    // Linha.DescricaoComplementarVisivel. Hiding just one would leave a label without a box, or
    // the reverse.
    pnlDescricaoComplementar->hide();
    lblDescricaoComplementar->hide();

    // The technician, the item's kind boxes and the stock of the line's product.
    auto* segunda = new QHBoxLayout;
    auto* tecnico = new QLabel(QStringLiteral("Técnico:"), Panel2);
    tecnico->setBuddy(edtTecServico);
    segunda->addWidget(tecnico);
    segunda->addWidget(edtTecServico);
    segunda->addWidget(spdFindTecnico);
    segunda->addWidget(lblTecServico, 1);
    segunda->addWidget(ckbServTerceiros);
    segunda->addWidget(chkPecaOrig);
    segunda->addSpacing(12);
    lblQtdeSetor = new QLabel(QStringLiteral("Qtde Setor:"), Panel2);
    lblQtdeSetor->setObjectName(QStringLiteral("lblQtdeSetor"));
    lblQtdeTotal = new QLabel(QStringLiteral("Qtde Total:"), Panel2);
    lblQtdeTotal->setObjectName(QStringLiteral("lblQtdeTotal"));
    lblQtdeSetor->setBuddy(edtEstDisponivel);
    lblQtdeTotal->setBuddy(edtEstAtual);
    for (QWidget* estoque : std::initializer_list<QWidget*>{lblQtdeSetor, edtEstDisponivel, edtEstReservado, lblQtdeTotal,
                                                            edtEstAtual, edtEstReservadoTotal})
        segunda->addWidget(estoque);
    btnSalvarComo = new QPushButton(QStringLiteral("&Salvar Como..."), Panel2);
    btnSalvarComo->setObjectName(QStringLiteral("btnSalvarComo"));
    btnCarregar = new QPushButton(QStringLiteral("&Carregar..."), Panel2);
    btnCarregar->setObjectName(QStringLiteral("btnCarregar"));
    segunda->addSpacing(12);
    segunda->addWidget(btnSalvarComo);
    segunda->addWidget(btnCarregar);
    // Spans columns 0 to 14, up to the one that holds btnLancar; a new pair in the first row needs
    // a wider span here.
    entrada->addLayout(segunda, 2, 0, 1, 15);
    // The description covers columns 3 to 5, which weigh 3, 0 and 1: 4 of the 8 stretch shares.
    // The unit in column 7 has no share and keeps its small width.
    entrada->setColumnStretch(3, 3);
    for (int coluna : {1, 5, 9, 11, 13})
        entrada->setColumnStretch(coluna, 1);

    actLancarItem = new QAction(QStringLiteral("Lançar"), this);
    connect(actLancarItem, &QAction::triggered, this, [this] { GuardedCall([this] { LancarItem(); }); });
    // The button triggers the action instead of calling LancarItem itself, so disabling
    // actLancarItem also stops the button from launching a line.
    connect(btnLancar, &QPushButton::clicked, actLancarItem, &QAction::trigger);
    actExibirDescrComplementar = new QAction(QStringLiteral("Descrição Complementar"), this);
    actExibirDescrComplementar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    actExibirDescrComplementar->setShortcutContext(Qt::WindowShortcut);
    connect(actExibirDescrComplementar, &QAction::triggered, this, [this] { GuardedCall([this] { ExibirDescrComplementar(); }); });
    // A shortcut works only once its action has been added to a widget. Added to the form with a
    // window context, Alt+D answers from whichever box has the focus.
    addAction(actExibirDescrComplementar);
    connect(btnSalvarComo, &QPushButton::clicked, this, [this] { GuardedCall([this] { SalvarComo(); }); });
    connect(btnCarregar, &QPushButton::clicked, this, [this] { GuardedCall([this] { CarregarModelo(); }); });
    auto* carregar = new QAction(edtCodProduto);
    carregar->setShortcut(QKeySequence(Qt::Key_F4));
    // F4 loads a model only while edtCodProduto itself has the focus, unlike the window-wide
    // shortcuts around it.
    carregar->setShortcutContext(Qt::WidgetShortcut);
    connect(carregar, &QAction::triggered, this, [this] { GuardedCall([this] { CarregarModelo(); }); });
    edtCodProduto->addAction(carregar);
    actCancelarItem = new QAction(QStringLiteral("Cancelar Item"), this);
    actCancelarItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actCancelarItem->setShortcutContext(Qt::WindowShortcut);
    connect(actCancelarItem, &QAction::triggered, this, [this] { GuardedCall([this] { CancelarItem(false); }); });
    addAction(actCancelarItem);
    // Takes the same path as actCancelarItem but passes true to CancelarItem, and is given no
    // shortcut here.
    actCancelarItemSemConferencia = new QAction(QStringLiteral("Cancelar Item Sem Conferência"), this);
    connect(actCancelarItemSemConferencia, &QAction::triggered, this,
            [this] { GuardedCall([this] { CancelarItem(true); }); });
    addAction(actCancelarItemSemConferencia);
    auto* focarCodigo = new QAction(this);
    focarCodigo->setShortcut(QKeySequence(Qt::Key_F7));
    focarCodigo->setShortcutContext(Qt::WindowShortcut);
    connect(focarCodigo, &QAction::triggered, this, [this] {
        if (Panel2->isVisible())
            edtCodProduto->setFocus(Qt::ShortcutFocusReason);
    });
    addAction(focarCodigo);

    connect(edtCodProduto, &TkwCustomEdit::exited, this, [this] {
        // An empty code box asks for nothing: the launch refuses a line without a code.
        if (!edtCodProduto->text().trimmed().isEmpty())
            GuardedCall([this] { edtCodigoProdutoExit(); });
        // Has to come after the product rule, because CodigoFotos asks itens_ whether a product is
        // loaded and takes the code from Linha.
        AtualizarFotos();
    });
    // Each of these exits copies all the typed boxes before its rule runs, not just the one being
    // left, so the rule works on the line as it stands on screen.
    connect(edtDesconto, &TkwCustomEdit::exited, this, [this] { NaLinha([this] { itens_->DescontoSaida(); }); });
    connect(edtValorUnit, &TkwCustomEdit::exited, this, [this] { NaLinha([this] { itens_->PrecoUnitSaida(); }); });
    connect(edtTecServico, &TkwCustomEdit::exited, this,
            [this] { GuardedCall([this] { NaLinha([this] { itens_->TecServicoSaida(); }); }); });
    // Marking the item as a genuine part or an outsourced service drops the typed discount.
    for (QCheckBox* marca : {ckbServTerceiros, chkPecaOrig})
        connect(marca, &QCheckBox::clicked, this, [this](bool marcado) {
            // The clicked signal comes from the clerk and not from setChecked, so MostrarLinha can
            // tick a box without wiping the line's discount. Unticking does not bring the old
            // discount back.
            if (marcado)
                edtDesconto->SetAsFloat(0);
        });
    return entrada;
}

void TfrmCadOrcamentos::MontarGrade()
{
    TCustomCadOrcamentosController& form = Controller();
    dbgItems = new TkwDBGrid(&form.DSItens, Panel2);
    dbgItems->setObjectName(QStringLiteral("dbgItems"));
    // The rows come from the entry line; the grid changes only their quantity and technician.
    dbgItems->SetFixedRows(true);
    // The product's column as it is typed: the reference, the code, or both when the shop has no
    // fixed way.
    const bool referencia = Config().GetReferenciaOuCodigo();
    // Cannot be true together with referencia, so at least one of PRODUTO_ID and AREFERENCIA stays
    // in the grid. With referencia false, bar codes in use or a digit count of 0 makes both
    // appear.
    const bool soCodigo = !referencia && !GetLocalConfig().GetUsarCodBarras() && Config().GetQtdeDigCodProduto() > 0;
    const bool nomeTecnico = Config().GetCodCliente() != 5;
    std::vector<TkwDBGridColumn> colunas;
    // Appends one column, so the order of the calls below is the order handed to the grid. A
    // column is read-only unless its call passes true.
    const auto coluna = [&colunas](const char* campo, bool editavel = false) {
        TkwDBGridColumn spec;
        spec.FieldName = QLatin1String(campo);
        spec.ReadOnly = !editavel;
        colunas.push_back(std::move(spec));
    };
    coluna("ITEM_ID");
    coluna("ACODINCIDENCIA");
    if (!referencia)
        coluna("PRODUTO_ID");
    if (!soCodigo)
        coluna("AREFERENCIA");
    coluna("DESCR_SERVICO");
    coluna("QTDE", true);
    coluna("VALORUNIT");
    coluna("DESCONTO");
    coluna("VR_DESCONTO");
    coluna("TOTAL");
    coluna("COD_NCM");
    coluna("MECANICO_ID", true);
    if (nomeTecnico)
        coluna("AAPELIDO");
    coluna("DESC_STATUS");
    dbgItems->SetColumns(std::move(colunas));
    new TFrozenColumn(dbgItems);
}

// Called for a code box that is not empty. The rule receives the trimmed code in Linha, and
// whatever it changes there is drawn as soon as it ends.
void TfrmCadOrcamentos::edtCodigoProdutoExit()
{
    NaLinha([this] { itens_->CodigoProdutoSaida(); });
}

void TfrmCadOrcamentos::ExibirDescrComplementar()
{
    NaLinha([this] { itens_->ExibirDescrComplementar(); });
    // NaLinha has already redrawn the line here, so the panel's visibility reflects what the rule
    // decided. When the complement was switched off, this method leaves the focus alone.
    if (pnlDescricaoComplementar->isVisible())
        edtDescricaoComplementar->setFocus(Qt::ShortcutFocusReason);
}

// A cancelled search returns before the order is put in edit, so neither the order nor the box
// changes.
void TfrmCadOrcamentos::spdFindTecnicoClick()
{
    int codigo = 0;
    QString nome;
    if (!FindMecanico(codigo, nome))
        return;
    TDataSet& pedido = Controller().Pedido;
    if (pedido.State() != TDataSetState::dsEdit && pedido.State() != TDataSetState::dsInsert)
        pedido.Edit();
    // The code goes only into the box. Focusing the box means that leaving it runs
    // TecServicoSaida, just as for a typed code.
    edtTecServico->setText(QString::number(codigo));
    edtTecServico->setFocus();
}

// Copies only what the clerk can enter. The unit, the technician's name, the stock figures and the
// enabled flags are set on the itens_ side and travel only towards the screen.
void TfrmCadOrcamentos::CopiarParaLinha()
{
    TLinhaItem& linha = itens_->Linha;
    linha.Codigo = edtCodProduto->text().trimmed();
    // A description that cannot be edited stays as it is in Linha: the box holds at most 45
    // characters, and copying it back would cut a longer one.
    if (linha.DescricaoEditavel)
        linha.Descricao = edtDescricao->text();
    // An empty numeric box counts as 0, here and in the two lines below, instead of being
    // converted.
    linha.Qtde = edtQtde->IsEmpty() ? 0 : edtQtde->GetAsFloat();
    linha.Desconto = edtDesconto->IsEmpty() ? 0 : edtDesconto->GetAsFloat();
    linha.PrecoUnit = edtValorUnit->IsEmpty() ? 0 : edtValorUnit->GetAsFloat();
    linha.Tecnico = edtTecServico->text().trimmed();
    linha.DescricaoComplementar = edtDescricaoComplementar->text();
    linha.ServTerceiros = ckbServTerceiros->isChecked();
    linha.PecaOriginal = chkPecaOrig->isChecked();
}

// Redraws the whole entry line from Linha, so text typed but not yet copied by CopiarParaLinha is
// lost. Call it directly only when Linha is meant to win over the boxes.
void TfrmCadOrcamentos::MostrarLinha()
{
    const TLinhaItem& linha = itens_->Linha;
    edtCodProduto->setText(linha.Codigo);
    edtDescricao->setText(linha.Descricao);
    // A wildcard product takes the description the clerk types.
    edtDescricao->setReadOnly(!linha.DescricaoEditavel);
    // Kept in step with the read-only state, so Tab stops at the description only when it can be
    // typed.
    edtDescricao->setFocusPolicy(linha.DescricaoEditavel ? Qt::StrongFocus : Qt::NoFocus);
    edtUnidade->setText(linha.Unidade);
    // A product sold in fractions takes the quantity's decimals (a fraction already in the order too).
    const bool fracao = linha.QtdeFracionada || linha.Qtde != std::floor(linha.Qtde);
    // The decimals are set before the value so that the value is shown with them. A quantity of 2
    // gets no decimals unless the product is sold in fractions; 1.5 gets three in either case, as
    // its floor, 1, differs from it.
    edtQtde->SetDecimalPlaces(fracao ? kCasasQtdeFracionada : 0);
    edtQtde->SetAsFloat(linha.Qtde);
    edtDesconto->SetAsFloat(linha.Desconto);
    // A price of 0 is shown as a value only when a product is loaded; without one the box is left
    // blank, and CopiarParaLinha reads that blank back as 0.
    if (itens_->ProdutoCarregado() || linha.PrecoUnit != 0)
        edtValorUnit->SetAsFloat(linha.PrecoUnit);
    else
        edtValorUnit->clear();
    edtTecServico->setText(linha.Tecnico);
    lblTecServico->setText(linha.NomeTecnico);
    edtDescricaoComplementar->setText(linha.DescricaoComplementar);
    pnlDescricaoComplementar->setVisible(linha.DescricaoComplementarVisivel);
    lblDescricaoComplementar->setVisible(linha.DescricaoComplementarVisivel);
    ckbServTerceiros->setChecked(linha.ServTerceiros);
    ckbServTerceiros->setEnabled(linha.ServTerceirosHabilitado);
    chkPecaOrig->setChecked(linha.PecaOriginal);
    chkPecaOrig->setEnabled(linha.PecaOriginalHabilitada);
    const bool produto = itens_->ProdutoCarregado();
    const std::pair<TkwEdit*, double> estoques[] = {{edtEstDisponivel, linha.EstoqueDisponivel},
                                                    {edtEstReservado, linha.EstoqueReservado},
                                                    {edtEstAtual, linha.EstoqueAtual},
                                                    {edtEstReservadoTotal, linha.EstoqueReservadoTotal}};
    // Without a product the stock boxes are blank, since a 0 would read as a product that has run
    // out.
    for (const auto& [caixa, valor] : estoques) {
        if (produto)
            caixa->SetAsFloat(valor);
        else
            caixa->clear();
    }
}

// The line is cleared in itens_ first, because emptying just the boxes would not last: the next
// MostrarLinha would bring the old values back. The photos come last, as they depend on whether a
// product is still loaded.
void TfrmCadOrcamentos::LimparLinha()
{
    itens_->ClearItemEntry();
    MostrarLinha();
    AtualizarFotos();
}

// Runs one rule between copying the boxes and redrawing them. A call arriving while another is
// running returns without running its rule: a rule that moves the focus can make a box report its
// exit, and copying the boxes then would overwrite a Linha still being worked on.
void TfrmCadOrcamentos::NaLinha(const std::function<void()>& regra)
{
    if (naLinha_)
        return;
    naLinha_ = true;
    // A destructor does the closing work so that it also happens when the rule throws. Without it
    // naLinha_ would stay true and later calls would all return at once. The redraw comes before
    // the flag is released, so exits it might cause are still ignored.
    struct TFim {
        TfrmCadOrcamentos* janela;
        ~TFim()
        {
            janela->MostrarLinha();
            janela->naLinha_ = false;
        }
    } fim{this};
    CopiarParaLinha();
    regra();
}

void TfrmCadOrcamentos::CancelarItem(bool semConferencia)
{
    // The actions are refreshed only when itens_ reports that the item was cancelled.
    if (itens_->CancelarItem(semConferencia))
        AtualizarAcoes();
}

void TfrmCadOrcamentos::SalvarComo()
{
    itens_->SalvarComo();
}

void TfrmCadOrcamentos::CarregarModelo()
{
    // The entry line is cleared only after a model was loaded; otherwise what the clerk had typed
    // stays.
    if (itens_->Carregar()) {
        LimparLinha();
        AtualizarAcoes();
    }
    // Enabled before the focus is asked for, since a disabled box cannot take it. Both steps run
    // whether or not a model was loaded.
    edtCodProduto->setEnabled(true);
    edtCodProduto->setFocus();
}
