/*
 * Shared ground for check-list dialogs: it edits one check-list row beside a read-only view of its
 * order. A derived constructor creates the groups and fields with the helpers here and ends with
 * Dispor, which arranges them. Executar then puts the row in edit state, attaches both data sets,
 * runs the dialog and posts or abandons the row. While the dialog is open, data-change notices
 * drive the rest: the order's look up customer and vehicle, and the check-list's set the locks on
 * the free-text names. The fuel slider has no field link, so Executar carries its value in and out
 * by hand.
 */
#include "orders/forms/fmDlgCheckListBase.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "orders/forms/CheckListConsultas.h"
#include "orders/forms/NivelTanque.h"
#include "orders/forms/qrCheckBox.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ModalResult.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/FonteTitulo.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "shell/forms/FieldControls.h"

// The lambdas call the handlers through this, so once construction is over a derived override of
// DSCheckListDataChange is the one reached. The slider and its picture start without a parent and
// get one in Dispor.
TfrmDlgCheckListBase::TfrmDlgCheckListBase(QWidget* parent) : TfrmDlgOkCancelHelpApp(parent)
{
    DSPedidos.OnDataChange = [this](TDataSource&, TField* field) { DSPedidosDataChange(field); };
    DSCheckList.OnDataChange = [this](TDataSource&, TField* field) { DSCheckListDataChange(field); };
    trbNivelCombustivel = new QSlider(Qt::Horizontal);
    trbNivelCombustivel->setObjectName(QStringLiteral("trbNivelCombustivel"));
    // One slider position for each tank picture, counted from 0.
    trbNivelCombustivel->setRange(0, kPosicoesNivelTanque - 1);
    trbNivelCombustivel->setPageStep(1);
    trbNivelCombustivel->setTickPosition(QSlider::TicksBelow);
    trbNivelCombustivel->setTickInterval(1);
    imgNivelCombustivel = new QLabel;
    imgNivelCombustivel->setObjectName(QStringLiteral("imgNivelCombustivel"));
    connect(trbNivelCombustivel, &QSlider::valueChanged, this, [this] { trbNivelCombustivelChange(); });
    // The slider already stands at 0 and sends no valueChanged for it, so the first picture has to
    // be drawn by this call.
    trbNivelCombustivelChange();
}

TfrmDlgCheckListBase::~TfrmDlgCheckListBase()
{
    // The controls' links outlive these members: part them first.
    DSPedidos.OnDataChange = nullptr;
    // Both handlers go before the data sets are detached, so that a notice sent by the detaching
    // cannot run them on a half-destroyed dialog.
    DSCheckList.OnDataChange = nullptr;
    DSPedidos.SetDataSet(nullptr);
    DSCheckList.SetDataSet(nullptr);
}

// Returns true when the row was posted. If the caller already had the row in edit or insert state,
// cancelling leaves it in that state for the caller to settle; only an edit begun here is
// cancelled here. Ok posts in either case.
bool TfrmDlgCheckListBase::Executar(TDataSet& pedido, TDataSet& checkList)
{
    const bool jaEditando =
        checkList.State() == TDataSetState::dsEdit || checkList.State() == TDataSetState::dsInsert;
    if (!jaEditando) {
        // An order without a check-list yet gets a new row; otherwise the existing one is edited.
        if (checkList.IsEmpty())
            checkList.Append();
        else
            checkList.Edit();
    }
    // Must follow Append or Edit, so that the level is read from the row about to be edited.
    // QSlider holds the value within its range.
    trbNivelCombustivel->setValue(checkList.FieldByName(QStringLiteral("NNIVEL_COMBUSTIVEL")).AsInteger());
    DSCheckList.SetDataSet(&checkList);
    DSPedidos.SetDataSet(&pedido);
    // Repeated after attaching, because the row's values decide which of the candidate edits are
    // locked.
    FocarPrimeiroCampo();
    const bool ok = ShowModal() == mrOk;
    DSPedidos.SetDataSet(nullptr);
    if (!ok) {
        // The controls are parted from the row before it is cancelled, so they do not follow it
        // back to its old values.
        DSCheckList.SetDataSet(nullptr);
        if (!jaEditando)
            checkList.Cancel();
        return false;
    }
    // Writes what the controls still hold into the row, so it has to come before they are detached
    // on the next line.
    checkList.UpdateRecord();
    DSCheckList.SetDataSet(nullptr);
    // The slider is not bound to the field, so without this line a new level would be lost.
    checkList.FieldByName(QStringLiteral("NNIVEL_COMBUSTIVEL")).SetAsInteger(trbNivelCombustivel->value());
    checkList.Post();
    return true;
}

// Candidates are tried in the order of CamposIniciais. When they are all read-only, the focus
// stays where it was.
void TfrmDlgCheckListBase::FocarPrimeiroCampo()
{
    for (TkwEdit* campo : CamposIniciais)
        if (!campo->isReadOnly()) {
            campo->setFocus();
            return;
        }
}

void TfrmDlgCheckListBase::trbNivelCombustivelChange()
{
    imgNivelCombustivel->setPixmap(QPixmap::fromImage(ImagemNivelTanque(trbNivelCombustivel->value())));
}

// A null field stands for the whole record and refreshes both customer and vehicle. Otherwise only
// the part that depends on the changed field is looked up again: the name or CLIENTE_ID for the
// customer, PLACA for the vehicle.
void TfrmDlgCheckListBase::DSPedidosDataChange(TField* field)
{
    const QString nome = field ? field->FieldName.toUpper() : QString();
    TDataSet* pedido = DSPedidos.DataSet();
    const bool comPedido = pedido && pedido->Active() && !pedido->IsEmpty();
    if (!field || nome == QLatin1String("NOMECLIENTE") || nome == QLatin1String("CLIENTE_ID")) {
        // Cleared before the lookup, so that details of the former customer do not remain when the
        // name is blank or nothing new is shown.
        LimparCliente();
        if (comPedido && !pedido->FieldByName(QStringLiteral("NOMECLIENTE")).AsString().trimmed().isEmpty()) {
            const QVariant clienteId = pedido->FieldByName(QStringLiteral("CLIENTE_ID")).Value();
            GuardedCall([&] { MostrarCliente(ConsultarClienteCheckList(clienteId)); });
        }
    }
    // Without an order row, or when the plate is not found, the vehicle edits are emptied.
    if (!field || nome == QLatin1String("PLACA")) {
        TVeiculoCheckList veiculo;
        if (comPedido && ConsultarVeiculoCheckList(pedido->FieldByName(QStringLiteral("PLACA")).AsString(), veiculo))
            MostrarVeiculo(veiculo);
        else
            LimparVeiculo();
    }
}

// Only a whole-row notice sets the locks here; ticks made in the dialog reach them through the
// signals connected in LigarOutro.
void TfrmDlgCheckListBase::DSCheckListDataChange(TField* field)
{
    if (!field)
        for (const auto& mostrar : mostrarOutros_)
            mostrar();
}

// No data set, a closed one, no row or an unknown column all give an empty text, so callers can
// ask without testing first.
QString TfrmDlgCheckListBase::CheckListTexto(const QString& campo) const
{
    TDataSet* checkList = DSCheckList.DataSet();
    if (!checkList || !checkList->Active() || checkList->IsEmpty())
        return QString();
    TField* field = checkList->FindField(campo);
    return field ? field->AsString() : QString();
}

// Only an exact "T" counts as ticked; "F", an empty value or a missing row count as unticked.
bool TfrmDlgCheckListBase::CheckListMarcado(const QString& campo) const
{
    return CheckListTexto(campo) == QLatin1String("T");
}

QGroupBox* TfrmDlgCheckListBase::Grupo(const QString& titulo, const char* nome)
{
    auto* grupo = new QGroupBox(titulo, this);
    grupo->setObjectName(QString::fromLatin1(nome));
    QFont negrito = grupo->font();
    negrito.setBold(true);
    grupo->setFont(negrito);
    return grupo;
}

namespace {

// Controls inside a bold group keep the dialog's normal font.
template <typename Widget>
Widget* Normal(Widget* widget, QWidget* pai)
{
    // The group is a child of the dialog, so its parent's font is the plain one. A container
    // without a parent leaves the widget's font as it is.
    widget->setFont(pai->parentWidget() ? pai->parentWidget()->font() : widget->font());
    return widget;
}

// The label takes its name from its partner by swapping the three-letter prefix: "edtPlaca" gives
// "lblPlaca". The partner must therefore have its object name before this is called. It sits one
// column to the right of the label and spans the given number of columns.
TkwLabel* Rotulo(QGridLayout* grade, int linha, int coluna, const QString& texto, QWidget* parceiro, int colunas = 1)
{
    QWidget* pai = grade->parentWidget();
    auto* rotulo = Normal(new TkwLabel(texto, pai), pai);
    rotulo->setObjectName(QStringLiteral("lbl") + parceiro->objectName().mid(3));
    rotulo->setBuddy(parceiro);
    grade->addWidget(rotulo, linha, coluna);
    grade->addWidget(parceiro, linha, coluna + 1, 1, colunas);
    return rotulo;
}

}  // namespace

// For values the dialog fills in itself: the edit has no field link, takes no focus and has the
// greyed look from Liberar.
TkwEdit* TfrmDlgCheckListBase::EditLeitura(QGridLayout* grade, int linha, int coluna, const QString& rotulo,
                                           const char* nome, int colunas)
{
    QWidget* pai = grade->parentWidget();
    auto* edit = Normal(new TkwEdit(pai), pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    Liberar(edit, false);
    Rotulo(grade, linha, coluna, rotulo, edit, colunas);
    return edit;
}

// Measured with the edit's current font, so it must be called after the font is set. The 16 extra
// pixels leave room around the text.
void TfrmDlgCheckListBase::CaberTexto(TkwEdit* edit, const QString& amostra)
{
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(amostra) + 16);
}

TkwEdit* TfrmDlgCheckListBase::EditPedido(QGridLayout* grade, int linha, int coluna, const QString& rotulo,
                                          const char* nome, const QString& campo)
{
    TkwEdit* edit = EditLeitura(grade, linha, coluna, rotulo, nome);
    auto* link = new TEditFieldLink(edit);
    // Keeps the link from writing to the order, which this dialog only displays.
    link->DataLink().ReadOnly = true;
    link->SetDataField(campo);
    link->SetDataSource(&DSPedidos);
    return edit;
}

QCheckBox* TfrmDlgCheckListBase::Caixa(QWidget* pai, const char* nome, const QString& legenda, const QString& campo)
{
    auto* caixa = Normal(new QCheckBox(legenda, pai), pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    // An empty column name gives a box that is not bound to the row.
    if (!campo.isEmpty())
        TFieldControlLink::Check(caixa, &DSCheckList, campo);
    return caixa;
}

TkwEdit* TfrmDlgCheckListBase::EditCheckList(QGridLayout* grade, int linha, int coluna, const QString& rotulo,
                                             const char* nome, const QString& campo, int tamanho)
{
    QWidget* pai = grade->parentWidget();
    auto* edit = Normal(new TkwEdit(pai), pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaxLength(tamanho);
    UpperCaseEdit(edit, tamanho);
    auto* link = new TEditFieldLink(edit);
    link->SetDataField(campo);
    link->SetDataSource(&DSCheckList);
    // Without a label the edit starts in the given column and covers two, as the "Outros" names
    // need beside their boxes.
    if (rotulo.isEmpty())
        grade->addWidget(edit, linha, coluna, 1, 2);
    else
        Rotulo(grade, linha, coluna, rotulo, edit);
    return edit;
}

// Texts and values are matched by position, so the two lists must have the same length and order.
// The row stores the value, not the text shown.
TkwDbValueCombobox* TfrmDlgCheckListBase::ComboCheckList(QGridLayout* grade, int linha, int coluna,
                                                         const QString& rotulo, const char* nome, const QString& campo,
                                                         const QStringList& itens, const QStringList& valores)
{
    QWidget* pai = grade->parentWidget();
    auto* combo = Normal(new TkwDbValueCombobox(pai), pai);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->SetStyle(csDropDownList);
    combo->SetItems(itens);
    combo->SetValues(valores);
    combo->SetDataField(campo);
    combo->SetDataSource(&DSCheckList);
    Rotulo(grade, linha, coluna, rotulo, combo);
    return combo;
}

TkwDbValueCombobox* TfrmDlgCheckListBase::ComboEstadoPneu(QGridLayout* grade, int linha, const QString& rotulo,
                                                          const char* nome, const QString& campo)
{
    return ComboCheckList(grade, linha, 0, rotulo, nome, campo,
                          {QStringLiteral("Bom"), QStringLiteral("Médio"), QStringLiteral("Ruim")},
                          {QStringLiteral("B"), QStringLiteral("M"), QStringLiteral("R")});
}

// To be called once, at the end of a derived constructor: it creates the dialog's own layout and
// uses lblTitulo, which GrupoPedido makes. The remarks and fuel groups are the same for the
// dialogs built on this class, so they are created here.
void TfrmDlgCheckListBase::Dispor(QGroupBox* grpPedido, bool tituloAoLado, QGroupBox* grpCliente,
                                  QGroupBox* grpVeiculo, QGroupBox* grpAcessorios,
                                  std::initializer_list<QGroupBox*> meio, int espaco, const QSize& minimo)
{
    QGroupBox* grpObservacoes = Grupo(QStringLiteral("OBSERVAÇÕES"), "grpObservacoes");
    auto* observacoes = new QVBoxLayout(grpObservacoes);
    memObservacao = new QPlainTextEdit(grpObservacoes);
    memObservacao->setObjectName(QStringLiteral("memObservacao"));
    memObservacao->setFont(font());
    // Tab moves on to the next control instead of putting a tab character in the remarks.
    memObservacao->setTabChangesFocus(true);
    TFieldControlLink::Memo(memObservacao, &DSCheckList, QStringLiteral("AOBSERVACAO"));
    observacoes->addWidget(memObservacao);

    QGroupBox* combustivel = Grupo(QStringLiteral("COMBUSTÍVEL"), "grpNivelCombustivel");
    auto* nivel = new QVBoxLayout(combustivel);
    trbNivelCombustivel->setParent(combustivel);
    imgNivelCombustivel->setParent(combustivel);
    nivel->addWidget(imgNivelCombustivel, 0, Qt::AlignHCenter);
    nivel->addWidget(trbNivelCombustivel);

    auto* topo = new QHBoxLayout;
    topo->addWidget(grpCliente, 3);
    topo->addWidget(grpVeiculo, 2);
    auto* linhaMeio = new QHBoxLayout;
    for (QGroupBox* grupo : meio)
        linhaMeio->addWidget(grupo);
    auto* fim = new QHBoxLayout;
    fim->addWidget(grpObservacoes, 1);
    fim->addWidget(combustivel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 42 + 8, 12, 8 + 25 + 12);
    layout->setSpacing(espaco);
    if (tituloAoLado) {
        auto* cabeca = new QHBoxLayout;
        cabeca->addWidget(lblTitulo, 0, Qt::AlignVCenter);
        cabeca->addWidget(grpPedido, 1);
        layout->addLayout(cabeca);
    } else {
        layout->addWidget(lblTitulo);
        layout->addWidget(grpPedido);
    }
    layout->addLayout(topo);
    layout->addWidget(grpAcessorios);
    layout->addLayout(linhaMeio);
    // The stretch sends spare height to the row with the remarks.
    layout->addLayout(fim, 1);
    // Takes the larger figure in each direction: a layout needing 1010x600 with a minimum of
    // 980x660 gives 1010x660.
    setMinimumSize(minimumSizeHint().expandedTo(minimo));
    resize(minimumSize());
}

// The order matters: the typing must be in the row before imprimir reads it, and mrOk comes last,
// so an exception while printing leaves the result at mrNone.
void TfrmDlgCheckListBase::ConfirmarImprimindo(const std::function<void()>& imprimir)
{
    ::SetModalResult(this, mrNone);
    GravarDigitacao();
    imprimir();
    ::SetModalResult(this, mrOk);
}

void TfrmDlgCheckListBase::MarcarCaixas(std::initializer_list<std::pair<TQRCheckBox*, const char*>> caixas) const
{
    for (const auto& [caixa, campo] : caixas)
        caixa->Checked = CheckListMarcado(QString::fromLatin1(campo));
}

// Hands its grid back through grade so that a derived dialog can add fields of its own to the same
// group.
QGroupBox* TfrmDlgCheckListBase::GrupoPedido(QGridLayout*& grade)
{
    lblTitulo = new TkwLabel(QStringLiteral("Check List"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(FonteTitulo(lblTitulo->font(), 2));

    QGroupBox* grupo = Grupo(QString(), "grpPedido");
    grade = new QGridLayout(grupo);
    edtNumero = EditPedido(grade, 0, 0, QStringLiteral("Número"), "edtNumero", QStringLiteral("NUMERO"));
    edtData = EditPedido(grade, 0, 2, QStringLiteral("Data"), "edtData", QStringLiteral("DATAEMISSAO"));
    edtNome = EditPedido(grade, 0, 4, QStringLiteral("Nome"), "edtNome", QStringLiteral("NOMECLIENTE"));
    edtPlaca = EditPedido(grade, 1, 0, QStringLiteral("Placa"), "edtPlaca", QStringLiteral("PLACA"));
    edtOdometro = EditPedido(grade, 1, 2, QStringLiteral("Odômetro"), "edtOdometro", QStringLiteral("ODOMETRO"));
    grade->setColumnStretch(5, 1);
    return grupo;
}

QGroupBox* TfrmDlgCheckListBase::GrupoCliente()
{
    QGroupBox* grupo = Grupo(QStringLiteral("CLIENTE"), "grpCliente");
    auto* grade = new QGridLayout(grupo);
    edtCPF = EditLeitura(grade, 0, 0, QStringLiteral("CPF/CNPJ"), "edtCPF");
    edtTelefone = EditLeitura(grade, 0, 2, QStringLiteral("Telefone"), "edtTelefone");
    edtEndereco = EditLeitura(grade, 1, 0, QStringLiteral("Endereço"), "edtEndereco");
    edtCelular = EditLeitura(grade, 1, 2, QStringLiteral("Celular"), "edtCelular");
    edtBairro = EditLeitura(grade, 2, 0, QStringLiteral("Bairro"), "edtBairro");
    edtCEP = EditLeitura(grade, 2, 2, QStringLiteral("CEP"), "edtCEP");
    edtCidade = EditLeitura(grade, 3, 0, QStringLiteral("Cidade"), "edtCidade");
    edtUF = EditLeitura(grade, 3, 2, QStringLiteral("UF"), "edtUF");
    return grupo;
}

QGroupBox* TfrmDlgCheckListBase::GrupoAcessorios(std::initializer_list<TAcessorio> acessorios)
{
    QGroupBox* grupo = Grupo(QStringLiteral("ACESSÓRIOS"), "grpAcessorios");
    auto* grade = new QGridLayout(grupo);
    int i = 0;
    for (const TAcessorio& acessorio : acessorios) {
        *acessorio.caixa = Caixa(grupo, acessorio.nome, acessorio.legenda, acessorio.campo);
        // Six boxes per row, each two columns wide: index 7 goes to row 1, column 2.
        grade->addWidget(*acessorio.caixa, i / 6, (i % 6) * 2, 1, 2);
        ++i;
    }
    return grupo;
}

// The number picks both position and columns: 1 uses grid columns 0 to 2 with LOUTROS_1 and
// AOUTROS_1, while 2 uses columns 4 to 6 with LOUTROS_2 and AOUTROS_2. The group must come from
// GrupoAcessorios, since the cast relies on its grid layout.
void TfrmDlgCheckListBase::Outro(QGroupBox* acessorios, int numero, QCheckBox*& caixa, TkwEdit*& nome)
{
    auto* grade = static_cast<QGridLayout*>(acessorios->layout());
    const QString n = QString::number(numero);
    const int coluna = (numero - 1) * 4;
    caixa = Caixa(acessorios, qPrintable(QStringLiteral("chkOutros_") + n), QStringLiteral("Outros"),
                  QStringLiteral("LOUTROS_") + n);
    grade->addWidget(caixa, 3, coluna);
    nome = EditCheckList(grade, 3, coluna + 1, QString(), qPrintable(QStringLiteral("edtOutros_") + n),
                         QStringLiteral("AOUTROS_") + n, 20);
    LigarOutro(caixa, nome, QStringLiteral("AOUTROS_") + n);
}

// Does nothing unless the row is in edit or insert state, so it can be called at any time.
void TfrmDlgCheckListBase::GravarDigitacao()
{
    TDataSet* checkList = DSCheckList.DataSet();
    if (checkList && checkList->Active()
        && (checkList->State() == TDataSetState::dsEdit || checkList->State() == TDataSetState::dsInsert))
        checkList->UpdateRecord();
}

// Read-only state and background change together: white when it can be typed in, the window's own
// colour when locked.
void TfrmDlgCheckListBase::Liberar(TkwEdit* edit, bool editavel)
{
    edit->setReadOnly(!editavel);
    QPalette cores = edit->palette();
    cores.setColor(QPalette::Base, editavel ? QColor(Qt::white) : edit->window()->palette().color(QPalette::Window));
    edit->setPalette(cores);
}

void TfrmDlgCheckListBase::LigarOutro(QCheckBox* caixa, TkwEdit* nome, const QString& campo)
{
    // Relies on EditCheckList having made the link as a child of the edit.
    auto* link = nome->findChild<TEditFieldLink*>();
    // Locks or frees the name to match the box. With esvaziar set and the box unticked, it also
    // erases the name from the row and the edit, putting a row that is only being browsed into
    // edit state first.
    const auto aplicar = [this, caixa, nome, link, campo](bool esvaziar) {
        const bool marcada = caixa->isChecked();
        link->DataLink().ReadOnly = !marcada;
        if (!marcada && esvaziar) {
            TDataSet* checkList = DSCheckList.DataSet();
            if (checkList && checkList->Active() && !checkList->IsEmpty()) {
                if (checkList->State() == TDataSetState::dsBrowse)
                    checkList->Edit();
                checkList->FieldByName(campo).Clear();
            }
            nome->clear();
        }
        Liberar(nome, marcada);
    };
    // clicked comes only from the user, so that is where unticking may erase the name. toggled
    // also fires when a row sets the box, and there it must not touch the data.
    connect(caixa, &QCheckBox::clicked, this, [aplicar] { aplicar(true); });
    // A row shown keeps its names; only the look follows the box.
    connect(caixa, &QCheckBox::toggled, this, [aplicar] { aplicar(false); });
    // Kept for DSCheckListDataChange: a new row may leave the box as it was, and then toggled does
    // not fire.
    mostrarOutros_.push_back([aplicar] { aplicar(false); });
}

// A dialog may do without some of these edits; their pointers must then be null for the test to
// skip them.
void TfrmDlgCheckListBase::LimparCliente()
{
    for (TkwEdit* edit : {edtCPF, edtEndereco, edtCEP, edtTelefone, edtCelular, edtCidade, edtBairro, edtUF})
        if (edit)
            edit->clear();
}

void TfrmDlgCheckListBase::MostrarCliente(const TClienteCheckList& cliente)
{
    const auto mostrar = [](TkwEdit* edit, const QString& texto) {
        if (edit)
            edit->setText(texto);
    };
    mostrar(edtEndereco, cliente.Endereco);
    mostrar(edtCidade, cliente.Cidade);
    mostrar(edtBairro, cliente.Bairro);
    mostrar(edtUF, cliente.Uf);
    mostrar(edtCPF, cliente.Cpf);
    mostrar(edtCEP, cliente.Cep);
    mostrar(edtCelular, cliente.Celular);
    mostrar(edtTelefone, cliente.Telefone);
}

// A default-made vehicle blanks the edits through MostrarVeiculo. The fuel type is then cleared
// explicitly, so it ends up empty whatever that default holds.
void TfrmDlgCheckListBase::LimparVeiculo()
{
    MostrarVeiculo(TVeiculoCheckList());
    if (edtTipoCombustivel)
        edtTipoCombustivel->clear();
}

// Edits such as edtDescricaoVeiculo and edtChassi, which the car dialog does not create, are
// passed over when null.
void TfrmDlgCheckListBase::MostrarVeiculo(const TVeiculoCheckList& veiculo)
{
    const auto mostrar = [](TkwEdit* edit, const QString& texto) {
        if (edit)
            edit->setText(texto);
    };
    mostrar(edtTipoVeiculo, veiculo.Tipo);
    mostrar(edtModelo, veiculo.Modelo);
    mostrar(edtCor, veiculo.Cor);
    mostrar(edtDescricaoVeiculo, veiculo.Descricao);
    mostrar(edtTipoCombustivel, veiculo.Combustivel);
    mostrar(edtAno, veiculo.Ano);
    mostrar(edtChassi, veiculo.Chassi);
}
