// The client form's further pages: "&Outros", "Dados do Empregador" and the hidden credit page,
// with the agreement, carrier and group searches and their name boxes.

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "core/bundle/IBundle.h"
#include "core/codes/OpcoesPesquisa.h"
#include "core/connection/Connection.h"
#include "core/connection/ConsultaFactory.h"
#include "core/text/DataSetUtils.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/bancos/dmBancos.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/clientesform/fmCadClientes.h"
#include "registers/contas/dmContas.h"
#include "registers/formaspgto/fmDlgPesquisaFormasPgto.h"
#include "registers/fornecedores/dmFornecedores.h"
#include "registers/gruposclientes/dmGruposClientes.h"
#include "registers/gruposclientes/fmDlgPesquisaGruposClientes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "shell/forms/RegisterRights.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/regsearch/fmDlgPesquisaForn.h"

namespace {

// Builds three pages of the client form and keeps their name boxes in step with the codes on the
// client row. The CriarPagina methods create the controls, bind them to fields through links the
// form holds, and connect the signals; the other methods use those controls, so the pages must be
// built first. A search runs its dialog, then puts the row into editing, writes the code and shows
// the name. The AtualizarNome methods go the other way, from the stored code to the name. Texto
// gives them an empty string when the data set is closed or empty, so they need no check of their
// own.
QString Texto(TDataSet& ds, const char* campo)
{
    return ds.Active() && !ds.IsEmpty() ? ds.FieldByName(QLatin1String(campo)).AsString().trimmed() : QString();
}

// A list of codes bound to one field of the client row: shows the field's code, writes the chosen one.
class TComboCampoLink : public TDataLink {
public:
    // The link only borrows the combo box and does not delete it. The box must stay alive for as
    // long as the data source can still notify the link.
    TComboCampoLink(QComboBox* combo, const char* campo) : combo_(combo), campo_(QLatin1String(campo)) {}

    // An empty code selects nothing (-1), and findData also gives -1 for a code missing from the
    // list, so such a row shows a blank box while its field keeps the code. Changing the index
    // here does not emit QComboBox::activated, so showing a row never writes back to it.
    void Mostrar()
    {
        TDataSet* ds = DataSet();
        const QString codigo = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(campo_).AsString().trimmed() : QString();
        combo_->setCurrentIndex(codigo.isEmpty() ? -1 : combo_->findData(codigo));
    }

protected:
    void ActiveChanged() override { Mostrar(); }
    void DataSetChanged() override { Mostrar(); }
    void DataSetScrolled() override { Mostrar(); }
    // A null field means that more than one field may have changed, so the box is refreshed then
    // too. Changes to other fields of the row are ignored.
    void RecordChanged(TField* field) override
    {
        if (!field || field->FieldName.compare(campo_, Qt::CaseInsensitive) == 0)
            Mostrar();
    }

private:
    QComboBox* combo_;
    QString campo_;
};

// Payment forms that are inactive show in red.
class TFormasPgtoDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The cast gives null when the view shows some other model, such as a proxy. The column is
        // then -1, as it is when linativo is not among the model's columns, and the default
        // colours stay.
        const auto* model = qobject_cast<const TDataSetTableModel*>(index.model());
        const int coluna = model ? model->ColumnOfField(QStringLiteral("linativo")) : -1;
        if (coluna < 0)
            return;
        // The test is made on the displayed text of the same row's linativo cell, so every cell of
        // an inactive row turns red. It depends on the model showing the value as "sim", in upper
        // or lower case.
        const QString inativo = model->index(index.row(), coluna).data().toString();
        option->palette.setColor(QPalette::Text, inativo.compare(QStringLiteral("sim"), Qt::CaseInsensitive) == 0
                                                     ? QColor(Qt::red)
                                                     : QColor(Qt::black));
    }
};

QToolButton* BotaoPesquisa(QWidget* parent, const char* nome)
{
    auto* botao = new QToolButton(parent);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(QStringLiteral("..."));
    botao->setToolTip(QStringLiteral("Pesquisar (F3)"));
    return botao;
}

// The box is filled by code alone: it is read-only and takes no focus, so tabbing passes over it
// and nothing typed can reach it. It has no field link, so whoever changes the code must also
// refresh the name.
TkwEdit* CaixaNome(QWidget* parent, const char* nome)
{
    auto* box = new TkwEdit(parent);
    box->setObjectName(QLatin1String(nome));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

// The edit belongs to its parent widget, while the link that joins it to the field belongs to
// links_ and lives as long as it stays there. A maxLength of zero or less sets no limit. The new
// link is appended last, which lets a caller reach it through links_.back() right after the call.
TkwEdit* TfrmCadClientes::EditDe(TDataSource* source, QWidget* parent, const char* name, const char* field, int maxLength)
{
    auto* edit = new TkwEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto link = std::make_unique<TEditFieldLink>(edit);
    link->SetDataSource(source);
    link->SetDataField(QLatin1String(field));
    links_.push_back(std::move(link));
    return edit;
}

void TfrmCadClientes::CriarPaginaOutros()
{
    // The page is created without a parent and passes to pgcDados when addTab is called at the
    // end. The widgets on it are its children from the start.
    auto* outros = new QWidget;
    outros->setObjectName(QStringLiteral("tsOutros"));
    auto* grid = new QGridLayout(outros);
    edtNomeMae = Edit(outros, "edtNomeMae", "ANOMEMAE", 60);
    edtNomeMae->OnKeyPress = NomesMaiusculosKeyPress;
    edtReferencias = Edit(outros, "edtReferencias", "AREFERENCIAS", 250);
    edtReferencias->OnKeyPress = NomesMaiusculosKeyPress;
    edtConvenio = Edit(outros, "edtConvenio", "PARENT_ID");
    edtConvenio->SetEditStyle(esInteger);
    spdConvenio = BotaoPesquisa(outros, "spdConvenio");
    edtNomeConvenio = CaixaNome(outros, "edtNomeConvenio");
    edtDescConv = Edit(outros, "edtDescConv", "NDESCCONV");
    edtDescConv->SetEditStyle(esFloat);
    edtDescConv->SetDecimalPlaces(2);
    edtDescConv->OnKeyPress = PercentualKeyPress;
    edtTransportadora = Edit(outros, "edtTransportadora", "TRANSPORTADORA_ID");
    edtTransportadora->SetEditStyle(esInteger);
    spdTransportadora = BotaoPesquisa(outros, "spdTransportadora");
    edtNomeTransportadora = CaixaNome(outros, "edtNomeTransportadora");
    edtNaturalidade = Edit(outros, "edtNaturalidade", "ANATURALIDADE", 40);
    edtNaturalidade->OnKeyPress = NomesMaiusculosKeyPress;
    edtDataCadastro = Edit(outros, "edtDataCadastro", "DCADASTRO");
    // links_.back() is the link of the edit made on the line before. Another Edit call placed
    // between the two would make the wrong box read-only and leave the registration date open to
    // changes.
    links_.back()->DataLink().ReadOnly = true;
    edtDataCadastro->setFocusPolicy(Qt::NoFocus);
    chkNaoDestacRefProd = new QCheckBox(
        QStringLiteral("Não destacar referência do produto na nota fiscal ainda q esteja configurado globalmente para destacar?"),
        outros);
    chkNaoDestacRefProd->setObjectName(QStringLiteral("chkNaoDestacRefProd"));
    TFieldControlLink::Check(chkNaoDestacRefProd, DSDados, QStringLiteral("NAO_DESTAC_REF_PROD_NFE"));
    edtGrupo = Edit(outros, "edtGrupo", "GRUPO_ID");
    edtGrupo->SetEditStyle(esInteger);
    spdGrupo = BotaoPesquisa(outros, "spdGrupo");
    edtNomeGrupo = CaixaNome(outros, "edtNomeGrupo");
    // The group is kept on the row but not offered to the clerk.
    for (QWidget* grupo : std::initializer_list<QWidget*>{edtGrupo, spdGrupo, edtNomeGrupo})
        grupo->setVisible(false);

    // rotulo sees linha by reference and puts the label on the current row without moving on. The
    // last widget of a row advances it: for the agreement, label, code and button share row 2, and
    // the name box takes columns 3 and 4 before linha becomes 3.
    int linha = 0;
    auto rotulo = [&](const QString& texto, QWidget* buddy, int coluna = 0) {
        auto* label = new QLabel(texto, outros);
        label->setBuddy(buddy);
        grid->addWidget(label, linha, coluna);
    };
    rotulo(QStringLiteral("Nome da Mãe"), edtNomeMae);
    grid->addWidget(edtNomeMae, linha++, 1, 1, 4);
    rotulo(QStringLiteral("Referências"), edtReferencias);
    grid->addWidget(edtReferencias, linha++, 1, 1, 4);
    rotulo(QStringLiteral("Convênio"), edtConvenio);
    grid->addWidget(edtConvenio, linha, 1);
    grid->addWidget(spdConvenio, linha, 2);
    grid->addWidget(edtNomeConvenio, linha++, 3, 1, 2);
    rotulo(QStringLiteral("% Desconto"), edtDescConv);
    grid->addWidget(edtDescConv, linha++, 1);
    rotulo(QStringLiteral("Transportadora"), edtTransportadora);
    grid->addWidget(edtTransportadora, linha, 1);
    grid->addWidget(spdTransportadora, linha, 2);
    grid->addWidget(edtNomeTransportadora, linha++, 3, 1, 2);
    rotulo(QStringLiteral("Naturalidade"), edtNaturalidade);
    grid->addWidget(edtNaturalidade, linha, 1, 1, 3);
    // The hidden group controls fill cells left free on this row and the next. A hidden widget
    // takes no room in the layout, so the visible fields are not pushed aside.
    grid->addWidget(edtGrupo, linha, 4);
    ++linha;
    rotulo(QStringLiteral("Data do Cadastro"), edtDataCadastro);
    grid->addWidget(edtDataCadastro, linha, 1);
    grid->addWidget(spdGrupo, linha, 2);
    grid->addWidget(edtNomeGrupo, linha++, 3);
    grid->addWidget(chkNaoDestacRefProd, linha++, 0, 1, 5);
    grid->setColumnStretch(3, 1);
    // By now linha is one past the check box. That empty row takes all spare height, which keeps
    // the fields together at the top.
    grid->setRowStretch(linha, 1);
    pgcDados->addTab(outros, QStringLiteral("&Outros"));

    connect(spdConvenio, &QToolButton::clicked, this, [this] { GuardedCall([this] { PesquisarConvenio(); }); });
    connect(spdTransportadora, &QToolButton::clicked, this,
            [this] { GuardedCall([this] { PesquisarTransportadora(); }); });
    connect(spdGrupo, &QToolButton::clicked, this, [this] { GuardedCall([this] { PesquisarGrupo(); }); });
    connect(edtConvenio, &TkwCustomEdit::exited, this, [this] { AtualizarNomeConvenio(); });
    connect(edtTransportadora, &TkwCustomEdit::exited, this, [this] { AtualizarNomeTransportadora(); });
    connect(edtGrupo, &TkwCustomEdit::exited, this, [this] { GuardedCall([this] { SairGrupo(); }); });
}

// These boxes are bound to DSEmpregador and not to the client row's DSDados, so they go through
// EditDe with an explicit source. What is typed here lands in the employer's data set, with its
// own lower-case field names.
void TfrmCadClientes::CriarPaginaEmpregador()
{
    TDataSource* fonte = &Clientes().DSEmpregador;
    auto* empregador = new QWidget;
    empregador->setObjectName(QStringLiteral("tsEmpregador"));
    auto* grid = new QGridLayout(empregador);
    edtEmpRazaoSocial = EditDe(fonte, empregador, "edtEmpRazaoSocial", "arazaosocial", 60);
    edtEmpFantasia = EditDe(fonte, empregador, "edtEmpFantasia", "anomefantasia", 60);
    edtEmpFantasia->OnKeyPress = NomesMaiusculosKeyPress;
    edtEmpCNPJ = EditDe(fonte, empregador, "edtEmpCNPJ", "acgc", 18);
    edtEmpCNPJ->OnKeyPress = SomenteNumerosKeyPress;
    edtEmpIE = EditDe(fonte, empregador, "edtEmpIE", "acgf", 20);
    edtEmpIE->OnKeyPress = SomenteNumerosKeyPress;
    edtEmpIM = EditDe(fonte, empregador, "edtEmpIM", "im", 20);
    edtEmpIM->OnKeyPress = SomenteNumerosKeyPress;
    edtEmpCEP = EditDe(fonte, empregador, "edtEmpCEP", "acep", 8);
    edtEmpEndereco = EditDe(fonte, empregador, "edtEmpEndereco", "aendereco", 50);
    edtEmpNumero = EditDe(fonte, empregador, "edtEmpNumero", "nnumero");
    edtEmpNumero->SetEditStyle(esInteger);
    edtEmpBairro = EditDe(fonte, empregador, "edtEmpBairro", "abairro", 72);
    edtEmpBairro->OnKeyPress = NomesMaiusculosKeyPress;
    edtEmpUF = EditDe(fonte, empregador, "edtEmpUF", "auf", 2);
    edtEmpCidade = EditDe(fonte, empregador, "edtEmpCidade", "acidade", 72);
    edtEmpFone = EditDe(fonte, empregador, "edtEmpFone", "afone", 20);
    edtEmpFax = EditDe(fonte, empregador, "edtEmpFax", "afax", 20);
    edtEmpEmail = EditDe(fonte, empregador, "edtEmpEmail", "aemail", 60);
    edtEmpSite = EditDe(fonte, empregador, "edtEmpSite", "aenderecoweb", 60);

    const std::pair<QString, TkwEdit*> esquerda[] = {
        {QStringLiteral("Razão Social"), edtEmpRazaoSocial}, {QStringLiteral("Nome Fantasia"), edtEmpFantasia},
        {QStringLiteral("CNPJ"), edtEmpCNPJ},                {QStringLiteral("Inscr. Estadual"), edtEmpIE},
        {QStringLiteral("Inscr. Municipal"), edtEmpIM},      {QStringLiteral("Fone"), edtEmpFone},
        {QStringLiteral("Fax"), edtEmpFax},                  {QStringLiteral("E-mail"), edtEmpEmail},
    };
    const std::pair<QString, TkwEdit*> direita[] = {
        {QStringLiteral("CEP"), edtEmpCEP},       {QStringLiteral("Endereço"), edtEmpEndereco},
        {QStringLiteral("Número"), edtEmpNumero}, {QStringLiteral("Bairro"), edtEmpBairro},
        {QStringLiteral("UF"), edtEmpUF},         {QStringLiteral("Cidade"), edtEmpCidade},
        {QStringLiteral("Site na web"), edtEmpSite},
    };
    // Being generic, the lambda takes both arrays by reference with their different lengths, 8 and
    // 7 entries. Label and box of entry i share row i, in columns c and c + 1, so the calls with 0
    // and 2 fill columns 0 to 3.
    auto coluna = [&](const auto& linhas, int c) {
        int i = 0;
        for (const auto& [texto, edit] : linhas) {
            auto* label = new QLabel(texto, empregador);
            label->setBuddy(edit);
            grid->addWidget(label, i, c);
            grid->addWidget(edit, i++, c + 1);
        }
    };
    coluna(esquerda, 0);
    coluna(direita, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The left column is the longer one, with rows 0 to 7, so the stretch goes to row 8. If the
    // right column ever outgrows it, the count must come from that array instead.
    grid->setRowStretch(static_cast<int>(std::size(esquerda)), 1);
    pgcDados->addTab(empregador, QStringLiteral("Dados do Empregador"));

    // The CNPJ is checked by its field when written (focus kept there); the city here.
    connect(edtEmpCidade, &TkwCustomEdit::exited, this, [this] { GuardedCall([this] { SairCidadeEmpregador(); }); });
}

// Order matters here: the grid comes before its row handler, and the lists are filled before the
// links to the client row are made, because a link can only show a code that its list already
// holds. The page is built in full even though its tab is hidden, since other methods use its
// controls.
void TfrmCadClientes::CriarPaginaCredito()
{
    tsAprovacaoCredito = new QWidget;
    tsAprovacaoCredito->setObjectName(QStringLiteral("tsAprovacaoCredito"));
    auto* grid = new QGridLayout(tsAprovacaoCredito);
    auto lista = [&](const char* nome) {
        auto* combo = new QComboBox(tsAprovacaoCredito);
        combo->setObjectName(QLatin1String(nome));
        return combo;
    };
    cbxPagamento = lista("cbxPagamento");
    edtRendimentos = Edit(tsAprovacaoCredito, "edtRendimentos", "NRENDIMENTOS");
    edtRendimentos->SetEditStyle(esCurrency);
    cbxBanco = lista("cbxBanco");
    edtAgencia = Edit(tsAprovacaoCredito, "edtAgencia", "AAGENCIA", 7);
    edtConta = Edit(tsAprovacaoCredito, "edtConta", "ACONTA", 10);
    cbxContaCredito = lista("cbxContaCredito");
    edtContaCredito = CaixaNome(tsAprovacaoCredito, "edtContaCredito");
    edtPerfilPgto = Edit(tsAprovacaoCredito, "edtPerfilPgto", "PERFIL_PGTO_ID");
    edtPerfilPgto->SetEditStyle(esInteger);
    lblTabelaPreco = new QLabel(QStringLiteral("Tabela de Preço"), tsAprovacaoCredito);
    cbxTabelaPreco = lista("cbxTabelaPreco");
    lblTabelaPreco->setVisible(false);
    cbxTabelaPreco->setVisible(false);
    // Visibility and right are separate: the price table stays hidden for everyone, and the right
    // only decides whether the box would respond if it were shown.
    cbxTabelaPreco->setEnabled(HasRegisterRight(QStringLiteral("ALT_CLASSE_CLI"), TRegisterRight::Acessar));
    btnAprovarCredito = new QPushButton(QStringLiteral("Aprovar Crédito"), tsAprovacaoCredito);
    btnAprovarCredito->setObjectName(QStringLiteral("btnAprovarCredito"));
    btnAprovarCredito->setEnabled(HasRegisterRight(QStringLiteral("APROVARCRED"), TRegisterRight::Acessar));
    btnConta = new QPushButton(QStringLiteral("Conta"), tsAprovacaoCredito);
    btnConta->setObjectName(QStringLiteral("btnConta"));
    // The payment forms allowed to the client.
    grdFormasPgto = Grade(tsAprovacaoCredito, "grdFormasPgto", &Clientes().DSFormasPgto);
    // Editable grid (pgto_id typed) once Grade() offers it.
    grdFormasPgto->setItemDelegate(new TFormasPgtoDelegate(grdFormasPgto));
    // Grid rows count from 0 and RecNo from 1, so choosing row 2 moves the data set to record 3.
    // The comparison skips the move when the data set is already there, which keeps the two from
    // driving each other in circles. The handler hangs on the present selection model; giving the
    // grid another model would replace that and lose the connection.
    connect(grdFormasPgto->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                TDataSet& formas = Clientes().cdsFormasPgto;
                if (atual.isValid() && formas.Active() && formas.RecNo() != atual.row() + 1)
                    formas.SetRecNo(atual.row() + 1);
            });
    actIncluirFPsAvistaAuto = new QAction(QStringLiteral("Incluir formas de pagamentos à vista"), this);
    actIncluirFPsAvistaAuto->setObjectName(QStringLiteral("actIncluirFPsAvistaAuto"));
    actExcluirFormaPgto = new QAction(QStringLiteral("Excluir"), this);
    actExcluirFormaPgto->setObjectName(QStringLiteral("actExcluirFormaPgto"));
    auto* btnIncluirFPs = new QToolButton(tsAprovacaoCredito);
    btnIncluirFPs->setObjectName(QStringLiteral("btnIncluirFPsAvistaAuto"));
    btnIncluirFPs->setDefaultAction(actIncluirFPsAvistaAuto);
    auto* btnExcluirFP = new QToolButton(tsAprovacaoCredito);
    btnExcluirFP->setObjectName(QStringLiteral("btnExcluirFormaPgto"));
    btnExcluirFP->setDefaultAction(actExcluirFormaPgto);

    int linha = 0;
    // campo places a label and its control on the current row but leaves linha alone, so two calls
    // can share a row, one starting at column 0 and one at column 2.
    auto campo = [&](const QString& texto, QWidget* controle, int coluna, int largura = 1) {
        auto* label = new QLabel(texto, tsAprovacaoCredito);
        label->setBuddy(controle);
        grid->addWidget(label, linha, coluna);
        grid->addWidget(controle, linha, coluna + 1, 1, largura);
    };
    campo(QStringLiteral("Forma de Pagamento"), cbxPagamento, 0);
    campo(QStringLiteral("Rendimentos"), edtRendimentos, 2);
    ++linha;
    campo(QStringLiteral("Banco"), cbxBanco, 0);
    campo(QStringLiteral("Agência"), edtAgencia, 2);
    ++linha;
    campo(QStringLiteral("Conta Corrente"), edtConta, 0);
    campo(QStringLiteral("Perfil de Pagamento"), edtPerfilPgto, 2);
    ++linha;
    campo(QStringLiteral("Conta de Crédito"), cbxContaCredito, 0);
    grid->addWidget(edtContaCredito, linha++, 2, 1, 2);
    grid->addWidget(lblTabelaPreco, linha, 0);
    grid->addWidget(cbxTabelaPreco, linha++, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnIncluirFPs);
    botoes->addWidget(btnExcluirFP);
    botoes->addStretch();
    botoes->addWidget(btnAprovarCredito);
    botoes->addWidget(btnConta);
    grid->addLayout(botoes, linha++, 0, 1, 4);
    grid->addWidget(grdFormasPgto, linha, 0, 1, 4);
    grid->setRowStretch(linha, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The index returned by addTab is used for hiding, so the right tab is hidden even if pages
    // are added or reordered before this one.
    const int pagina = pgcDados->addTab(tsAprovacaoCredito, QStringLiteral("Aprovação de Crédito"));
    // The shop does not approve credit on this form; the page's data still loads and saves.
    pgcDados->setTabVisible(pagina, false);

    // The lists: credit accounts without holder by name, banks by name, active unrestricted forms.
    contas_ = std::make_unique<TContas>();
    contas_->OpenAll(QStringLiteral("NOME"), TContas::fCredito | TContas::fSemTitular);
    // Each list starts with a blank entry whose code is empty. Choosing it is how the clerk takes
    // the value off the row again.
    cbxContaCredito->addItem(QString(), QString());
    for (TDataSet& ds = contas_->GetDataSet(); !ds.Eof(); ds.Next())
        cbxContaCredito->addItem(ds.FieldByName(QStringLiteral("NOME")).AsString(), ds.FieldByName(QStringLiteral("ID")).AsString());
    bancos_ = std::make_unique<TBancos>();
    bancos_->OpenAll(QStringLiteral("adescricao"));
    std::vector<std::pair<QString, QString>> bancos;
    for (TDataSet& ds = bancos_->GetDataSet(); !ds.Eof(); ds.Next())
        bancos.emplace_back(bancos_->GetDescricao(), bancos_->GetCodigo());
    // Pairs compare by name first and by code when the names are equal. QString's < goes by
    // character value and not by language, so a name starting with Á comes after one starting with
    // Z.
    std::sort(bancos.begin(), bancos.end());
    cbxBanco->addItem(QString(), QString());
    for (const auto& [nome, codigo] : bancos)
        cbxBanco->addItem(nome, codigo);
    formasPgtoPadrao_ = ConsultaFactory()->CreateConsulta();
    // bin_and leaves out the forms whose flags contain the bit of value 2: flags 5 (4 + 1) is
    // listed, flags 6 (4 + 2) is not.
    formasPgtoPadrao_->SetSQL({QStringLiteral("select codigo, descricao from formas_pgto where (linativo = 'F') and "
                                              "(bin_and(flags, 2) = 0) order by codigo")});
    formasPgtoPadrao_->Open();
    cbxPagamento->addItem(QString(), QString());
    // The code is trimmed because TComboCampoLink searches with a trimmed code; with trailing
    // blanks kept, findData would not match it.
    for (formasPgtoPadrao_->First(); !formasPgtoPadrao_->Eof(); formasPgtoPadrao_->Next())
        cbxPagamento->addItem(formasPgtoPadrao_->GetFieldValue(QStringLiteral("descricao")).toString(),
                              formasPgtoPadrao_->GetFieldValue(QStringLiteral("codigo")).toString().trimmed());

    // Each box is tied to its field in both directions: the link shows the row's code, and the
    // activated handler writes the chosen one. The field names are string literals, so the
    // handlers may keep the pointers after this array is gone.
    const std::pair<QComboBox*, const char*> listas[] = {
        {cbxPagamento, "PAGAMENTO"}, {cbxBanco, "ACODBANCO"}, {cbxContaCredito, "CONTA_CREDITO_ID"}};
    for (const auto& [combo, campoLista] : listas) {
        auto link = std::make_unique<TComboCampoLink>(combo, campoLista);
        link->SetDataSource(DSDados);
        link->Mostrar();
        outrosLinks_.push_back(std::move(link));
        // activated comes only from a choice made by the user, not from setCurrentIndex. With
        // currentIndexChanged, merely scrolling to another client would put its row into editing.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo, campoLista](int) {
            GuardedCall([&] {
                EnsureEditing();
                TField& field = BizObj().FieldByName(QLatin1String(campoLista));
                const QString codigo = combo->currentData().toString();
                // The blank entry stores null rather than an empty string, so the field really
                // holds no code.
                if (codigo.isEmpty())
                    field.Clear();
                else
                    field.SetAsString(codigo);
            });
        });
    }

    // The row is put into editing before the forms are added, and UpdateActions follows so that
    // the delete action can become available once the list has rows.
    connect(actIncluirFPsAvistaAuto, &QAction::triggered, this, [this] {
        GuardedCall([this] {
            EnsureEditing();
            Clientes().IncluirFormasPgtoAVista();
            UpdateActions();
        });
    });
    connect(actExcluirFormaPgto, &QAction::triggered, this, [this] { GuardedCall([this] { ExcluirFormaPgto(); }); });
}

// Refreshes the name boxes from the stored codes, so it has to run whenever the client row changes
// underneath them. The group is looked up here directly, because SairGrupo works on the typed text
// and reports an unknown code with a message, which would be out of place while just showing a
// row.
void TfrmCadClientes::AtualizarNomes()
{
    AtualizarNomeVendedor(false);
    AtualizarNomeVendedor(true);
    TDataSet& ds = BizObj().GetDataSet();
    const QString grupo = Texto(ds, "GRUPO_ID");
    QString descricao;
    if (grupo.isEmpty() || !TGruposClientes::GetDescricao(grupo.toInt(), descricao))
        descricao.clear();
    edtNomeGrupo->setText(descricao);
    AtualizarNomeConvenio();
    AtualizarNomeTransportadora();
    AtualizarContaCredito();
}

// The code comes from the row and not from the text in the box, so the name matches what is
// stored. PARENT_ID points to another client, which is why the lookup is in TClientes. An empty or
// unknown code blanks the box without a message, so no name from an earlier client remains.
void TfrmCadClientes::AtualizarNomeConvenio()
{
    const QString codigo = Texto(BizObj().GetDataSet(), "PARENT_ID");
    QString nome;
    if (codigo.isEmpty() || !TClientes::GetNomeConvenio(codigo, nome))
        nome.clear();
    edtNomeConvenio->setText(nome);
}

// Works like the agreement name, except that carriers are looked up among the suppliers.
void TfrmCadClientes::AtualizarNomeTransportadora()
{
    const QString codigo = Texto(BizObj().GetDataSet(), "TRANSPORTADORA_ID");
    QString nome;
    if (codigo.isEmpty() || !TFornecedores::GetNomeTransportadora(codigo, nome))
        nome.clear();
    edtNomeTransportadora->setText(nome);
}

void TfrmCadClientes::AtualizarContaCredito()
{
    const QString conta = Texto(BizObj().GetDataSet(), "CONTA_CREDITO_ID");
    if (conta.isEmpty()) {
        edtContaCredito->clear();
        return;
    }
    // A separate TContas is opened for this one account, so the object in contas_ that supplied
    // the list is not disturbed. Number and name are joined with a hyphen: 123 and CAIXA show as
    // 123-CAIXA. An account that cannot be opened leaves the box empty.
    TContas contas;
    edtContaCredito->setText(contas.OpenByKey(conta.toInt())
                                 ? contas.GetNumero() + QStringLiteral("-") + contas.GetNome()
                                 : QString());
}

void TfrmCadClientes::PesquisarConvenio()
{
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active())
        return;
    // The result is a list of options for the dialog, such as
    // ExibirConvenios=True;ExibirFone=False. The phone setting is taken from the stored client
    // search options and is False when none is stored.
    const QString opcoes = QStringLiteral("%1=True;%2=%3")
                               .arg(QStringLiteral("ExibirConvenios"), QStringLiteral("ExibirFone"),
                                    OpcoesPesquisaCliente()->GetString(QStringLiteral("ExibirFone"), QStringLiteral("False")));
    IBundlePtr resultado;
    if (!TfrmDlgPesquisaCliente::ExecuteWithOptions(resultado, opcoes, false) || !resultado)
        return;
    // Editing starts only after a choice was made, so a cancelled dialog leaves the client
    // unmodified.
    EnsureEditing();
    ds.FieldByName(QStringLiteral("PARENT_ID")).SetAsInteger(resultado->GetInteger(QStringLiteral("codigo")));
    // Writing the field from code does not make the edit emit exited, so the name is set here. It
    // comes straight from the search result and needs no second lookup.
    edtNomeConvenio->setText(resultado->GetString(QStringLiteral("nome")));
}

// Follows the same steps as PesquisarConvenio, but over the supplier search, with an option that
// asks for carriers.
void TfrmCadClientes::PesquisarTransportadora()
{
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active())
        return;
    IBundlePtr resultado;
    if (!TfrmDlgPesquisaForn::ExecuteWithOptions(resultado, QStringLiteral("%1=True;").arg(QStringLiteral("ExibirTransportadores")),
                                                 false)
        || !resultado)
        return;
    EnsureEditing();
    ds.FieldByName(QStringLiteral("TRANSPORTADORA_ID")).SetAsInteger(resultado->GetInteger(QStringLiteral("codigo")));
    edtNomeTransportadora->setText(resultado->GetString(QStringLiteral("nome")));
}

// Here the shown text is the result's descricao, while the client and supplier searches return it
// as nome.
void TfrmCadClientes::PesquisarGrupo()
{
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active())
        return;
    IBundlePtr resultado;
    if (!TfrmDlgPesquisaGruposClientes::Execute(resultado) || !resultado)
        return;
    EnsureEditing();
    ds.FieldByName(QStringLiteral("GRUPO_ID")).SetAsInteger(resultado->GetInteger(QStringLiteral("codigo")));
    edtNomeGrupo->setText(resultado->GetString(QStringLiteral("descricao")));
}

// Checks the typed text and not the row. Text that is empty or not a number is looked up as code
// 0; for "12" the lookup uses 12. A found group only refreshes the name.
void TfrmCadClientes::SairGrupo()
{
    bool numero = false;
    const int codigo = edtGrupo->text().trimmed().toInt(&numero);
    QString descricao;
    if (TGruposClientes::GetDescricao(numero ? codigo : 0, descricao)) {
        edtNomeGrupo->setText(descricao);
        return;
    }
    edtNomeGrupo->clear();
    // The focus goes back before the message opens, so the clerk is in the group box again after
    // closing it. A hidden or disabled box is left alone.
    if (edtGrupo->isVisible() && edtGrupo->isEnabled())
        edtGrupo->setFocus();
    TMessageRequest erro;
    erro.Title = QStringLiteral("Grupo de clientes");
    erro.Text = QStringLiteral("Grupo não cadastrado");
    erro.Icon = QMessageBox::Critical;
    ShowMessageBox(erro);
}

// An empty city is accepted without a query. Otherwise the trimmed name must exist in the cidade
// table; if it does not, the text stays in the box for correction and nothing is cleared.
void TfrmCadClientes::SairCidadeEmpregador()
{
    const QString cidade = edtEmpCidade->text().trimmed();
    if (cidade.isEmpty())
        return;
    TIBTransaction* transaction = Connection().GetTransaction();
    // The transaction belongs to the connection and may already be in use, so it is started only
    // when none is running and is not ended here.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    TIBSQL query(Connection().GetDatabase(), transaction);
    query.SetSQL(QStringLiteral("select count(*) from cidade where cidade_descricao = :cidade"));
    query.ParamByName(QStringLiteral("cidade")).SetAsString(cidade);
    query.ExecQuery();
    // count(*) returns one row even when no city matches, so the first field can be read without
    // testing for the end of the result.
    const bool achou = query.Fields()[0].AsInteger() > 0;
    query.Close();
    if (achou)
        return;
    edtEmpCidade->setFocus();
    ShowError(QStringLiteral("Cidade não localizada"));
}

void TfrmCadClientes::PesquisarFormaPgto()
{
    TDataSet& formas = Clientes().cdsFormasPgto;
    if (!formas.Active())
        return;
    IBundlePtr resultado;
    if (!TfrmDlgPesquisaFormasPgto::Execute(resultado) || !resultado)
        return;
    // With rows present, the chosen form replaces the one on the current row: three forms with the
    // cursor on the second are still three afterwards. Only an empty list gets a new row.
    if (formas.IsEmpty())
        formas.Append();
    else
        formas.Edit();
    formas.FieldByName(QStringLiteral("pgto_id")).SetAsString(resultado->GetString(QStringLiteral("codigo")));
    formas.FieldByName(QStringLiteral("descricao")).SetAsString(resultado->GetString(QStringLiteral("descricao")));
    // The row is posted before UpdateActions, so the actions are judged on the finished list.
    formas.Post();
    UpdateActions();
}

// Deletes the row under the data set's cursor, without asking. The grid's row handler keeps that
// cursor on the selected line, so this is the form the clerk sees marked.
void TfrmCadClientes::ExcluirFormaPgto()
{
    TDataSet& formas = Clientes().cdsFormasPgto;
    if (!formas.Active() || formas.IsEmpty())
        return;
    formas.Delete();
    UpdateActions();
}

void TfrmCadClientes::AtualizarAcoesCredito()
{
    // The delete action is created after the include action, so once it exists both do. Before the
    // credit page is built there is nothing to update.
    if (!actExcluirFormaPgto)
        return;
    TDataSet& formas = Clientes().cdsFormasPgto;
    actIncluirFPsAvistaAuto->setEnabled(formas.Active());
    actExcluirFormaPgto->setEnabled(formas.Active() && !formas.IsEmpty());
}

// Tells the caller whether the focused control has a search on these pages. The answer is true
// even if the dialog was cancelled, so the key counts as handled; false leaves the caller free to
// try elsewhere. The widget itself is compared, so focus on a child inside the payment grid does
// not match.
bool TfrmCadClientes::PesquisarOutros(QWidget* focused)
{
    if (focused == edtConvenio)
        GuardedCall([this] { PesquisarConvenio(); });
    else if (focused == edtTransportadora)
        GuardedCall([this] { PesquisarTransportadora(); });
    else if (focused == edtGrupo)
        GuardedCall([this] { PesquisarGrupo(); });
    else if (focused == grdFormasPgto)
        GuardedCall([this] { PesquisarFormaPgto(); });
    else
        return false;
    return true;
}
