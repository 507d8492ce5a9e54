/*
 * Builds the client register screen and ties its controls to the client row and its detail sets.
 * The constructor creates the data module first, then the pages, and attaches TTipoLink last; from
 * then on, changes of the row come back through that link to refresh the controls that are not
 * bound to a field, and to complete addresses and names. Button and action handlers run inside
 * GuardedCall, so the methods behind them may raise. Saving passes through BeforeSave, which posts
 * the details and runs TValidacaoCliente; deleting writes its log row in the same transaction.
 */
#include "registers/clientesform/fmCadClientes.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/bundle/IBundle.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/syslog/LogSys.h"
#include "core/text/DataSetUtils.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/FileChoice.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "core/validators/NumDoc.h"
#include "registers/bancos/dmBancos.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/contas/dmContas.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/clientesform/AnexosCliente.h"
#include "registers/clientesform/CargaReceita.h"
#include "registers/clientesform/ValidacaoCliente.h"
#include "registers/clientesform/fmDlgJpegPreview.h"
#include "registers/situacaocliente/fmDlgConsultaSituacaoCliente.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwDialogs.h"
#include "shell/forms/FieldControls.h"
#include "shell/forms/RecordAction.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/FormRegistry.h"
#include "shell/regsearch/fmDlgPesquisaCliente.h"
#include "shell/regsearch/fmDlgPesquisaVendedor.h"
#include "registers/vendedores/dmVendedores.h"

// One code serves for the base form, the rights asked in CheckRight and PesquisarCliente, and the
// opening test in RegisterFormClientes.
const QString TfrmCadClientes::CodigoPrograma = QStringLiteral("CLIENTES");

namespace {

// The function-local static is built on first use and returned by reference, so
// SetAbridorDeArquivo can replace the opener that AbrirAnexo calls.
std::function<void(const QString&)>& Abridor()
{
    static std::function<void(const QString&)> abridor = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return abridor;
}

// The module as the form opens it: a typed code finds normal, agreement and cheque clients only.
class TClientesMDForm : public TClientesMD {
public:
    bool OpenByKey(const QVariant& key) override
    {
        // A cleared key must not reach toInt(), which would turn it into a search for client 0. It
        // and -1 keep the base class's handling.
        if (VarIsClear(key) || key.toInt() == -1)
            return TClientesMD::OpenByKey(key);
        return OpenByCodigoTipos(key.toInt(), QStringLiteral("N,C,Q"));
    }
};

// The form's reactions to changes of the client row: document edit, postal-code completion,
// name boxes, credit account and the municipality of a chosen city.
class TTipoLink : public TDataLink {
public:
    // The link keeps a plain reference to the form that owns it, so it must be gone before the
    // form's controls are; the destructor sees to that.
    explicit TTipoLink(TfrmCadClientes& form) : form_(form) {}

protected:
    // Opening, closing, scrolling and wider changes can all alter which row is shown, so each one
    // refreshes the unbound controls. AjustarDocumento copes with a closed or empty set.
    void ActiveChanged() override { form_.AjustarDocumento(); }
    void DataSetChanged() override { form_.AjustarDocumento(); }
    void DataSetScrolled() override { form_.AjustarDocumento(); }
    // Routes one changed field to its reaction. A null field names no single column and is handled
    // as a change of person type, which refreshes the unbound controls. The suffix picks the
    // address: a change of ACEP2 calls CompletarEndereco("2"), which works on AENDERECO2, ABAIRRO2
    // and the other fields ending in 2.
    void RecordChanged(TField* field) override
    {
        if (!field || field->FieldName.compare(QStringLiteral("ATIPO"), Qt::CaseInsensitive) == 0)
            form_.AjustarDocumento();
        else if (field->FieldName.compare(QStringLiteral("ACEP"), Qt::CaseInsensitive) == 0)
            form_.CompletarEndereco(QString());
        else if (field->FieldName.compare(QStringLiteral("ACEP2"), Qt::CaseInsensitive) == 0)
            form_.CompletarEndereco(QStringLiteral("2"));
        else if (field->FieldName.compare(QStringLiteral("VENDEDOR_ID"), Qt::CaseInsensitive) == 0)
            form_.AtualizarNomeVendedor(false);
        else if (field->FieldName.compare(QStringLiteral("CORRETOR_ID"), Qt::CaseInsensitive) == 0)
            form_.AtualizarNomeVendedor(true);
        else if (field->FieldName.compare(QStringLiteral("CONTA_CREDITO_ID"), Qt::CaseInsensitive) == 0)
            form_.AtualizarContaCredito();
        else if (field->FieldName.compare(QStringLiteral("ACIDADE"), Qt::CaseInsensitive) == 0)
            form_.CidadeEscolhida(QString());
        else if (field->FieldName.compare(QStringLiteral("ACIDADE2"), Qt::CaseInsensitive) == 0)
            form_.CidadeEscolhida(QStringLiteral("2"));
    }

private:
    TfrmCadClientes& form_;
};

// Trimmed, so comparisons with one-letter codes also hold for values padded with blanks: "F "
// reads as "F".
QString TextoCampo(TDataSet& ds, const char* campo)
{
    return ds.FieldByName(QLatin1String(campo)).AsString().trimmed();
}

}  // namespace

// Replaces the way attachments are opened for the whole process. An empty function brings back the
// desktop's default program, so the opener stored is always callable.
void SetAbridorDeArquivo(std::function<void(const QString& path)> abridor)
{
    Abridor() = abridor ? std::move(abridor) : [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
}

TkwEdit* TfrmCadClientes::Edit(QWidget* parent, const char* name, const char* field, int maxLength)
{
    return EditDe(DSDados, parent, name, field, maxLength);
}

// The read-only grid gets a model parented to it, so both are freed together. Rows are selected
// whole and one at a time, which lets the attachment actions work on the current row.
QTableView* TfrmCadClientes::Grade(QWidget* parent, const char* name, TDataSource* source, bool editable)
{
    if (editable)
        return GradeEditavel(parent, name, source);
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(new TDataSetTableModel(source, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// The order of construction counts: the module before the grids that take its data sources, the
// controls before the link that refreshes them, and the connections before FormCreate.
TfrmCadClientes::TfrmCadClientes(QWidget* parent) : TfrmCadBizObj(CodigoPrograma, parent)
{
    setObjectName(QStringLiteral("frmCadClientes"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
    pnlTituloDaJanela->setText(QStringLiteral("Cadastro de Clientes"));
    NotFoundText = QStringLiteral("Registro não encontrado");
    DeleteQuestion = QStringLiteral("Quer realmente excluir este registro?");
    SetToolButtonVisible(tbImprimir, false);
    // Must come before the pages: the grids below take the addresses of data sources that live
    // inside this module.
    CreateClientesModule();

    actConsultarSituacao = new QAction(QStringLiteral("Situação"), this);
    actConsultarSituacao->setObjectName(QStringLiteral("actConsultarSituacao"));
    tbSituacao = new QToolButton(MainToolBar);
    tbSituacao->setObjectName(QStringLiteral("tbSituacao"));
    tbSituacao->setDefaultAction(actConsultarSituacao);
    tbSituacao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbSituacao->setAutoRaise(true);
    MainToolBar->addWidget(tbSituacao);
    actCriarForn = new QAction(QStringLiteral("Criar Forn."), this);
    actCriarForn->setObjectName(QStringLiteral("actCriarForn"));
    tbCriarForn = new QToolButton(MainToolBar);
    tbCriarForn->setObjectName(QStringLiteral("tbCriarForn"));
    tbCriarForn->setDefaultAction(actCriarForn);
    // The action stays; its button is not offered on the toolbar.
    MainToolBar->addWidget(tbCriarForn)->setVisible(false);

    // Header: code, person type, names and documents.
    spdPesquisa->setObjectName(QStringLiteral("spdPesquisaCliente"));
    AddRow(QStringLiteral("&Código"), edtCodigo, 1, spdPesquisa);
    // AjustarDocumento selects by position, so F must stay at index 0 and J at index 1. The data
    // of each item is the code written to ATIPO.
    cbxTipoPessoa = new QComboBox(pnlDados);
    cbxTipoPessoa->setObjectName(QStringLiteral("cbxTipoPessoa"));
    cbxTipoPessoa->addItem(QStringLiteral("Física"), QStringLiteral("F"));
    cbxTipoPessoa->addItem(QStringLiteral("Jurídica"), QStringLiteral("J"));
    AddRow(QStringLiteral("Tipo de &Pessoa"), cbxTipoPessoa);
    edtNome = Edit(pnlDados, "edtNome", "ANOME", 60);
    edtNome->OnKeyPress = NomesMaiusculosKeyPress;
    AddRow(QStringLiteral("&Nome/Razão Social"), edtNome, 3);
    edtApelido = Edit(pnlDados, "edtApelido", "AAPELIDO", 60);
    edtApelido->OnKeyPress = NomesMaiusculosKeyPress;
    AddRow(QStringLiteral("&Fantasia/Apelido"), edtApelido, 3);
    auto* documentos = new QWidget(pnlDados);
    auto* docLayout = new QHBoxLayout(documentos);
    docLayout->setContentsMargins(0, 0, 0, 0);
    // Both document edits share one row of the header; AjustarDocumento shows the one that fits
    // the person type and hides the other.
    edtCPF = Edit(documentos, "edtCPF", "ACPF", 14);
    edtCPF->OnKeyPress = SomenteNumerosKeyPress;
    edtCNPJ = Edit(documentos, "edtCNPJ", "ACGC", 18);
    edtCNPJ->OnKeyPress = SomenteNumerosKeyPress;
    btnReceita = new QToolButton(documentos);
    btnReceita->setObjectName(QStringLiteral("btnReceita"));
    btnReceita->setText(QStringLiteral("Carregar dados da Receita Federal"));
    docLayout->addWidget(edtCPF);
    docLayout->addWidget(edtCNPJ);
    docLayout->addWidget(btnReceita);
    docLayout->addStretch();
    AddRow(QStringLiteral("CPF/CNPJ"), documentos, 3);
    cbxIndIE = new TkwDbValueCombobox(pnlDados);
    cbxIndIE->setObjectName(QStringLiteral("cbxIndIE"));
    cbxIndIE->SetStyle(csDropDownList);
    cbxIndIE->SetItems({QStringLiteral("Contrib. ICMS"), QStringLiteral("Contrib. ISENTO"), QStringLiteral("Não Contribuinte")});
    // Labels and stored codes are paired by position: the third label, "Não Contribuinte", stores
    // 9. Both lists must be changed together.
    cbxIndIE->SetValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")});
    cbxIndIE->SetDataSource(DSDados);
    cbxIndIE->SetDataField(QStringLiteral("IND_IE"));
    AddRow(QStringLiteral("Indicador IE"), cbxIndIE);
    edtIE = Edit(pnlDados, "edtIE", "ACGF", 20);
    edtIE->OnKeyPress = PalavraKeyPress;
    AddRow(QStringLiteral("Inscr. Estadual"), edtIE);
    edtRG = Edit(pnlDados, "edtRG", "ARG", 20);
    AddRow(QStringLiteral("RG"), edtRG);

    pgcDados = new QTabWidget(this);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    // The cast relies on the base form having installed a QVBoxLayout; another layout type there
    // would make this call invalid.
    static_cast<QVBoxLayout*>(layout())->addWidget(pgcDados, 2);

    // "Geral"
    auto* geral = new QWidget;
    auto* geralLayout = new QGridLayout(geral);
    cbxTipoCadastro = new QComboBox(geral);
    cbxTipoCadastro->setObjectName(QStringLiteral("cbxTipoCadastro"));
    // The labels hold accented letters and need fromUtf8; the codes are plain ASCII. The first
    // entry is also the one AjustarDocumento falls back to for an unknown kind.
    const std::pair<const char*, const char*> tipos[] = {{"Normal", "N"}, {"Convênio", "C"}, {"Cheque", "Q"}, {"Adm. Cartão", "A"}};
    for (const auto& [texto, codigo] : tipos)
        cbxTipoCadastro->addItem(QString::fromUtf8(texto), QLatin1String(codigo));
    // Builds the code edit, search button and name box for one sales person. The three members are
    // passed by reference to pointer so that the lambda fills them in. The name box takes neither
    // typing nor focus, as AtualizarNomeVendedor alone supplies its text.
    auto pessoaVendas = [&](const char* codigo, const char* botao, const char* nome, const char* campo,
                            TkwEdit*& edit, QToolButton*& spd, TkwEdit*& box) {
        edit = Edit(geral, codigo, campo);
        edit->SetEditStyle(esInteger);
        spd = new QToolButton(geral);
        spd->setObjectName(QLatin1String(botao));
        spd->setText(QStringLiteral("..."));
        box = new TkwEdit(geral);
        box->setObjectName(QLatin1String(nome));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    };
    pessoaVendas("edtVendedor", "spdVendedor", "edtNomeVendedor", "VENDEDOR_ID", edtVendedor, spdVendedor, edtNomeVendedor);
    pessoaVendas("edtCorretor", "spdCorretor", "edtNomeCorretor", "CORRETOR_ID", edtCorretor, spdCorretor, edtNomeCorretor);
    cbxCRT = new QComboBox(geral);
    cbxCRT->setObjectName(QStringLiteral("cbxCRT"));
    cbxCRT->addItem(QStringLiteral("1 - Simples Nacional"), QStringLiteral("1"));
    cbxCRT->addItem(QStringLiteral("3 - Regime Normal"), QStringLiteral("3"));
    // Makes a check box already linked to its field; placing it in the layout is left to the
    // caller.
    auto marca = [&](const char* nome, const QString& texto, const char* campo) {
        auto* box = new QCheckBox(texto, geral);
        box->setObjectName(QLatin1String(nome));
        TFieldControlLink::Check(box, DSDados, QLatin1String(campo));
        return box;
    };
    chkContribuinteIPI = marca("chkContribuinteIPI", QStringLiteral("Contribuinte de IPI"), "CONTRIBUINTE_IPI");
    chkOrgaoPublico = marca("chkOrgaoPublico", QStringLiteral("Órgão Púbilco"), "LORGAO_PUB");
    chkInativo = marca("chkInativo", QStringLiteral("Inativo"), "LINATIVO");
    chkBloqueado = marca("chkBloqueado", QStringLiteral("Bloqueado"), "BLOQUEADO");
    edtDataNascimento = Edit(geral, "edtDataNascimento", "DNASCIMENTO", 10);
    edtDataNascimento->SetEditStyle(esDateTime);
    edtDataNascimento->OnKeyPress = DataKeyPress;
    edtDocEstrangeiro = Edit(geral, "edtDocEstrangeiro", "DOC_ESTRANGEIRO", 20);
    edtAcrescimo = Edit(geral, "edtAcrescimo", "PERC_ACRESCIMO");
    edtAcrescimo->SetEditStyle(esFloat);
    edtAcrescimo->SetDecimalPlaces(2);
    edtSuframa = Edit(geral, "edtSuframa", "INSCR_SUFRAMA", 14);
    edtSuframa->OnKeyPress = SomenteNumerosKeyPress;
    auto* sexo = new QWidget(geral);
    auto* sexoLayout = new QHBoxLayout(sexo);
    sexoLayout->setContentsMargins(0, 0, 0, 0);
    rbMasculino = new QRadioButton(QStringLiteral("Masculino"), sexo);
    rbMasculino->setObjectName(QStringLiteral("rbMasculino"));
    rbFeminino = new QRadioButton(QStringLiteral("Feminino"), sexo);
    rbFeminino->setObjectName(QStringLiteral("rbFeminino"));
    sexoLayout->addWidget(rbMasculino);
    sexoLayout->addWidget(rbFeminino);
    sexoLayout->addStretch();
    // The button ids follow the order of the value list given to the link: 0 for M, 1 for F.
    auto* grupoSexo = new QButtonGroup(sexo);
    grupoSexo->addButton(rbMasculino, 0);
    grupoSexo->addButton(rbFeminino, 1);
    TFieldControlLink::Radio(grupoSexo, DSDados, QStringLiteral("SEXO"), {QStringLiteral("M"), QStringLiteral("F")});

    auto rotulo = [&](const QString& texto, int linha, int coluna) {
        geralLayout->addWidget(new QLabel(texto, geral), linha, coluna);
    };
    rotulo(QStringLiteral("Vendedor"), 0, 0);
    geralLayout->addWidget(edtVendedor, 0, 1);
    geralLayout->addWidget(spdVendedor, 0, 2);
    geralLayout->addWidget(edtNomeVendedor, 0, 3, 1, 3);
    rotulo(QStringLiteral("Corretor"), 1, 0);
    geralLayout->addWidget(edtCorretor, 1, 1);
    geralLayout->addWidget(spdCorretor, 1, 2);
    geralLayout->addWidget(edtNomeCorretor, 1, 3, 1, 3);
    rotulo(QStringLiteral("CRT (Código de regime tributário)"), 2, 0);
    geralLayout->addWidget(cbxCRT, 2, 1, 1, 3);
    geralLayout->addWidget(chkContribuinteIPI, 2, 4);
    geralLayout->addWidget(chkOrgaoPublico, 2, 5);
    rotulo(QStringLiteral("Data de Nascimento"), 3, 0);
    geralLayout->addWidget(edtDataNascimento, 3, 1, 1, 2);
    rotulo(QStringLiteral("Doc. Estrangeiro"), 3, 3);
    geralLayout->addWidget(edtDocEstrangeiro, 3, 4);
    geralLayout->addWidget(chkInativo, 3, 5);
    rotulo(QStringLiteral("Tipo de Cadastro"), 4, 0);
    geralLayout->addWidget(cbxTipoCadastro, 4, 1, 1, 3);
    geralLayout->addWidget(chkBloqueado, 4, 5);
    rotulo(QStringLiteral("Sexo"), 5, 0);
    geralLayout->addWidget(sexo, 5, 1, 1, 3);
    rotulo(QStringLiteral("% Acréscimo"), 6, 0);
    geralLayout->addWidget(edtAcrescimo, 6, 1, 1, 2);
    rotulo(QStringLiteral("Inscr. SUFRAMA"), 6, 3);
    geralLayout->addWidget(edtSuframa, 6, 4);
    geralLayout->setRowStretch(7, 1);
    geralLayout->setColumnStretch(3, 1);
    geralLayout->setColumnStretch(4, 1);
    pgcDados->addTab(geral, QStringLiteral("Geral"));

    // "Endereços": the two addresses of the client row and the grid of further addresses.
    auto* enderecos = new QWidget;
    auto* endLayout = new QGridLayout(enderecos);
    CriarEnderecos(enderecos, endLayout);
    grdEnderecos = GradeEditavel(enderecos, "grdEnderecos", &Clientes().DSEnderecos);
    endLayout->addWidget(grdEnderecos, 10, 0, 1, 4);
    endLayout->setRowStretch(10, 1);
    pgcDados->addTab(enderecos, QStringLiteral("&Endereços"));

    // "Contato"
    auto* contato = new QWidget;
    auto* contatoLayout = new QGridLayout(contato);
    edtCelular = Edit(contato, "edtCelular", "ACELULAR", 15);
    edtCelular->OnKeyPress = FoneKeyPress;
    edtContato = Edit(contato, "edtContato", "ACONTATO", 30);
    edtContato->OnKeyPress = NomesMaiusculosKeyPress;
    edtFone = Edit(contato, "edtFone", "AFONE", 20);
    edtFone->OnKeyPress = FoneKeyPress;
    edtFax = Edit(contato, "edtFax", "AFAX", 20);
    edtFax->OnKeyPress = FoneKeyPress;
    edtCargo = Edit(contato, "edtCargo", "ACARGO", 30);
    edtEmail = Edit(contato, "edtEmail", "AEMAIL", 60);
    edtSite = Edit(contato, "edtSite", "ASITE", 60);
    edtEmailNFe = Edit(contato, "edtEmailNFe", "EMAIL_NFE", 80);
    edtInstagram = Edit(contato, "edtInstagram", "INSTAGRAM", 80);
    edtFacebook = Edit(contato, "edtFacebook", "FACEBOOK", 80);
    edtTwitter = Edit(contato, "edtTwitter", "TWITTER", 80);
    edtWhatsApp = Edit(contato, "edtWhatsApp", "WHATSAPP", 15);
    edtWhatsApp->OnKeyPress = FoneKeyPress;
    edtFormaTratamento = Edit(contato, "edtFormaTratamento", "FORMA_TRATAMENTO", 30);
    lblEmailNFe = new QLabel(QStringLiteral("E-mail p/ envio de Notas Fiscais Eletrônicas"), contato);
    const std::pair<QString, QWidget*> contatos[] = {
        {QStringLiteral("Celular"), edtCelular},
        {QStringLiteral("Contato"), edtContato},
        {QStringLiteral("Fone"), edtFone},
        {QStringLiteral("Fax"), edtFax},
        {QStringLiteral("Cargo"), edtCargo},
        {QStringLiteral("E-mail principal"), edtEmail},
        {QStringLiteral("Site na web"), edtSite},
        {QStringLiteral("Instagram"), edtInstagram},
        {QStringLiteral("Facebook"), edtFacebook},
        {QStringLiteral("Twitter"), edtTwitter},
        {QStringLiteral("WhatsApp"), edtWhatsApp},
        {QStringLiteral("Forma de Tratamento"), edtFormaTratamento},
    };
    // Two columns of label and edit, so the page fits without scrolling.
    for (int i = 0; i < static_cast<int>(std::size(contatos)); ++i) {
        // Seven entries to a column: entry 8, Facebook, gets row 1 and column 2 for its label,
        // with its edit in column 3. The twelve entries fill rows 0 to 6, leaving row 7 free for
        // the invoice address; a fifteenth entry would start a third pair of columns.
        const int linha = i % 7;
        const int coluna = (i / 7) * 2;
        contatoLayout->addWidget(new QLabel(contatos[i].first, contato), linha, coluna);
        contatoLayout->addWidget(contatos[i].second, linha, coluna + 1);
    }
    // Its long label gets a row of its own.
    auto* nfe = new QHBoxLayout;
    nfe->addWidget(lblEmailNFe);
    nfe->addWidget(edtEmailNFe, 1);
    contatoLayout->addLayout(nfe, 7, 0, 1, 4);
    // The NF-e address matters only to a shop that issues electronic invoices.
    const bool emiteNFe = Config().GetEmiteNFe();
    lblEmailNFe->setVisible(emiteNFe);
    edtEmailNFe->setVisible(emiteNFe);
    contatoLayout->setColumnStretch(1, 1);
    contatoLayout->setColumnStretch(3, 1);
    contatoLayout->setRowStretch(8, 1);
    pgcDados->addTab(contato, QStringLiteral("Contato"));
    CriarPaginaCredito();

    // "Anexos"
    auto* anexos = new QWidget;
    auto* anexosLayout = new QGridLayout(anexos);
    // The subject and file edits belong to no field. They hold input for the next attachment, so
    // the data set never clears them and LimparAnexo has to.
    edtAssunto = new TkwEdit(anexos);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtAssunto->setMaxLength(100);
    edtAnexo = new TkwEdit(anexos);
    edtAnexo->setObjectName(QStringLiteral("edtAnexo"));
    btnAnexo = new QToolButton(anexos);
    btnAnexo->setObjectName(QStringLiteral("btnAnexo"));
    btnAnexo->setText(QStringLiteral("..."));
    actInserirAnexo = new QAction(QStringLiteral("Inserir"), this);
    actInserirAnexo->setObjectName(QStringLiteral("actInserirAnexo"));
    actAbrirAnexo = new QAction(QStringLiteral("Abrir"), this);
    actAbrirAnexo->setObjectName(QStringLiteral("actAbrirAnexo"));
    actExcluirAnexo = new QAction(QStringLiteral("Excluir"), this);
    actExcluirAnexo->setObjectName(QStringLiteral("actExcluirAnexo"));
    auto* btnInserir = new QToolButton(anexos);
    btnInserir->setObjectName(QStringLiteral("btnInserirAnexo"));
    btnInserir->setDefaultAction(actInserirAnexo);
    grdAnexos = Grade(anexos, "grdAnexos", &Clientes().DSAnexos);
    // The cast holds because Grade gives a read-only grid a TDataSetTableModel; it would have to
    // change if this grid became editable.
    static_cast<TDataSetTableModel*>(grdAnexos->model())
        ->SetColumns({QStringLiteral("data_hora"), QStringLiteral("descricao"), QStringLiteral("nome_arquivo"),
                      QStringLiteral("usuario_id"), QStringLiteral("anomeusuario")});
    KeepColumnsSizedToFields(*grdAnexos);
    // With this policy Qt builds the context menu from the actions added to the grid, so opening
    // and deleting need no menu code.
    grdAnexos->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdAnexos->addAction(actAbrirAnexo);
    grdAnexos->addAction(actExcluirAnexo);
    anexosLayout->addWidget(new QLabel(QStringLiteral("Assunto / Descrição"), anexos), 0, 0);
    anexosLayout->addWidget(edtAssunto, 0, 1, 1, 2);
    anexosLayout->addWidget(new QLabel(QStringLiteral("Anexo"), anexos), 1, 0);
    anexosLayout->addWidget(edtAnexo, 1, 1);
    anexosLayout->addWidget(btnAnexo, 1, 2);
    anexosLayout->addWidget(btnInserir, 1, 3);
    anexosLayout->addWidget(grdAnexos, 2, 0, 1, 4);
    anexosLayout->setColumnStretch(1, 1);
    pgcDados->addTab(anexos, QStringLiteral("Anexos"));

    // "Referências Comerciais" and "Obervações"
    auto* referencias = new QWidget;
    grdRefComerciais = GradeEditavel(referencias, "grdRefComerciais", &Clientes().DSRefComerciais);
    (new QVBoxLayout(referencias))->addWidget(grdRefComerciais);
    pgcDados->addTab(referencias, QStringLiteral("Referências Comerciais"));
    ConfigurarGrades();
    memObservacoes = new QPlainTextEdit;
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    TFieldControlLink::Memo(memObservacoes, DSDados, QStringLiteral("OBSERVACOES"));
    pgcDados->addTab(memObservacoes, QStringLiteral("Obervações"));
    CriarPaginaOutros();
    CriarPaginaEmpregador();

    // Person type and kind of registration write their codes.
    connect(cbxTipoPessoa, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        // The signal used is activated, which Qt sends only for a choice by the user. The
        // setCurrentIndex calls in AjustarDocumento therefore write nothing back and put no row
        // into edit. EnsureEditing comes first because a field can be set only while its row is
        // being edited.
        GuardedCall([this] {
            EnsureEditing();
            BizObj().FieldByName(QStringLiteral("ATIPO")).SetAsString(cbxTipoPessoa->currentData().toString());
        });
    });
    connect(cbxTipoCadastro, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        // Changing the kind also changes how strictly the record is checked on saving, since
        // TValidacaoCliente reads this field.
        GuardedCall([this] {
            EnsureEditing();
            BizObj().FieldByName(QStringLiteral("TIPO_CADASTRO")).SetAsString(cbxTipoCadastro->currentData().toString());
        });
    });
    connect(cbxCRT, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        GuardedCall([this] {
            EnsureEditing();
            BizObj().FieldByName(QStringLiteral("CRT")).SetAsString(cbxCRT->currentData().toString());
        });
    });
    connect(spdVendedor, &QToolButton::clicked, this, [this] { GuardedCall([this] { PesquisarVendedor(false); }); });
    connect(spdCorretor, &QToolButton::clicked, this, [this] { GuardedCall([this] { PesquisarVendedor(true); }); });
    // Attached only now because its handlers reach combo boxes, document edits and attachment
    // actions that must already exist.
    tipoLink_ = std::make_unique<TTipoLink>(*this);
    tipoLink_->SetDataSource(DSDados);

    connect(actPesquisa, &QAction::triggered, this, [this] { GuardedCall([this] { Pesquisar(); }); });
    connect(btnReceita, &QToolButton::clicked, this, [this] { GuardedCall([this] { CarregarReceita(); }); });
    connect(actConsultarSituacao, &QAction::triggered, this, [this] { GuardedCall([this] { ConsultarSituacao(); }); });
    connect(actCriarForn, &QAction::triggered, this, [this] { GuardedCall([this] { CriarFornecedor(); }); });
    connect(actInserirAnexo, &QAction::triggered, this, [this] { GuardedCall([this] { InserirAnexo(); }); });
    connect(actAbrirAnexo, &QAction::triggered, this, [this] { GuardedCall([this] { AbrirAnexo(); }); });
    connect(actExcluirAnexo, &QAction::triggered, this, [this] { GuardedCall([this] { ExcluirAnexo(); }); });
    // A double click goes through the action, so it runs the same guarded handler as the menu
    // entry.
    connect(grdAnexos, &QTableView::doubleClicked, this, [this] { actAbrirAnexo->trigger(); });
    connect(btnAnexo, &QToolButton::clicked, this, [this] {
        const QString arquivo = ChooseFileToOpen(
            this, QStringLiteral("Anexar arquivo"), QString(),
            QStringLiteral("Todos os arquivos suportados (*.jpg *.jpeg *.doc *.docx *.xls *.xlsx *.csv *.txt *.xml *.pdf);;"
                           "Imagem JPEG (*.jpg *.jpeg);;Documentos do Word (*.doc *.docx);;"
                           "Documento do Excel (*.xls *.xlsx *.csv);;Arquivo Texto (*.txt);;Arquivo XML (*.xml);;"
                           "Portable Document File (*.pdf)"));
        // A cancelled choice gives an empty path and keeps the one already in the edit.
        if (!arquivo.isEmpty())
            edtAnexo->setText(arquivo);
    });
    // Documents are checked on leaving the edit. ValidarDocumento shows a failed check itself, so
    // these two connections use no GuardedCall.
    connect(edtCPF, &TkwCustomEdit::exited, this, [this] { ValidarDocumento(edtCPF, true); });
    connect(edtCNPJ, &TkwCustomEdit::exited, this, [this] { ValidarDocumento(edtCNPJ, false); });
    FormCreate();
    AjustarDocumento();
    edtCodigo->setFocus();
}

// The links go first, while the child controls and the module still exist. Otherwise a data set
// closing during destruction could call back into a form already partly taken down.
TfrmCadClientes::~TfrmCadClientes()
{
    tipoLink_.reset();
    outrosLinks_.clear();
    links_.clear();
}

// Hands the module to the base form, together with the name of the key field.
void TfrmCadClientes::CreateClientesModule()
{
    SetBizObj(std::make_unique<TClientesMDForm>(), QStringLiteral("ACODCLIENTE"));
}

// The unchecked cast is valid because CreateClientesModule installs a TClientesMDForm; any
// replacement must also derive from TClientesMD.
TClientesMD& TfrmCadClientes::Clientes() const
{
    return static_cast<TClientesMD&>(BizObj());
}

QWidget* TfrmCadClientes::FirstDataField() const
{
    return edtNome;
}

// A blank code passes without a question about rights. When a code is typed and the access right
// is missing, null is returned, so the caller sees no code at all.
QVariant TfrmCadClientes::CodigoDigitado() const
{
    const QVariant codigo = TfrmCadBizObj::CodigoDigitado();
    if (!VarIsClear(codigo) && !CheckRight(TRegisterRight::Acessar))
        return VarNull();
    return codigo;
}

// Turns the raising check into a yes or no: the flag is set only after RequireRegisterRight
// returns normally, so a refusal leaves it false and GuardedCall deals with the exception.
bool TfrmCadClientes::CheckRight(TRegisterRight right) const
{
    bool permitido = false;
    GuardedCall([&] {
        RequireRegisterRight(CodigoPrograma, right);
        permitido = true;
    });
    return permitido;
}

// Brings the unbound controls in line with the current row and may be called at any time, since a
// closed or empty set has its own defaults. It changes controls only, never fields.
void TfrmCadClientes::AjustarDocumento()
{
    TDataSet& ds = BizObj().GetDataSet();
    const bool linha = ds.Active() && !ds.IsEmpty();
    // Without a row the person layout is shown. On a row, every type other than F, a blank one
    // included, shows the company document.
    const QString tipo = linha ? TextoCampo(ds, "ATIPO") : QStringLiteral("F");
    const bool pessoa = tipo == QStringLiteral("F");
    cbxTipoPessoa->setCurrentIndex(pessoa ? 0 : 1);
    edtCPF->setVisible(pessoa);
    edtCNPJ->setVisible(!pessoa);
    // findData gives -1 for a blank or unlisted code, which leaves the box without a selection
    // instead of suggesting a regime.
    const int crt = cbxCRT->findData(linha ? TextoCampo(ds, "CRT") : QString());
    cbxCRT->setCurrentIndex(crt);
    AtualizarNomes();
    const QString cadastro = linha ? TextoCampo(ds, "TIPO_CADASTRO") : QString();
    // Unlike the tax regime, an unknown kind is displayed as the first entry, Normal. Only the
    // display falls back; the field keeps its value.
    const int indice = cbxTipoCadastro->findData(cadastro);
    cbxTipoCadastro->setCurrentIndex(indice < 0 ? 0 : indice);
    // Both attachment actions need a current row in the attachment set, so this must run again
    // after each insertion or deletion.
    actAbrirAnexo->setEnabled(Clientes().cdsAnexos.Active() && !Clientes().cdsAnexos.IsEmpty());
    actExcluirAnexo->setEnabled(actAbrirAnexo->isEnabled());
}

// The flag chooses between CORRETOR_ID and VENDEDOR_ID along with the matching box. No row or no
// code empties the box, so the name of the previous client never lingers.
void TfrmCadClientes::AtualizarNomeVendedor(bool corretor)
{
    TDataSet& ds = BizObj().GetDataSet();
    TkwEdit* box = corretor ? edtNomeCorretor : edtNomeVendedor;
    const QString codigo = ds.Active() && !ds.IsEmpty()
                               ? TextoCampo(ds, corretor ? "CORRETOR_ID" : "VENDEDOR_ID")
                               : QString();
    if (codigo.isEmpty()) {
        box->clear();
        return;
    }
    QString nome;
    // A code not on file is told inside the name box, without stopping the clerk.
    if (!TVendedores::GetNomeVendedor(codigo, nome))
        nome = corretor ? QStringLiteral("Corretor não cadastrado") : QStringLiteral("Vendedor não cadastrado");
    box->setText(nome);
}

void TfrmCadClientes::PesquisarVendedor(bool corretor)
{
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active())
        return;
    IBundlePtr resultado;
    // The second argument tells the dialog whom to look for, 2 for a broker and 1 for a seller. A
    // cancelled dialog or an empty result leaves the row untouched, because editing starts only
    // afterwards.
    if (!TfrmDlgPesquisaVendedor::Execute(resultado, corretor ? 2 : 1) || !resultado)
        return;
    EnsureEditing();
    ds.FieldByName(QLatin1String(corretor ? "CORRETOR_ID" : "VENDEDOR_ID"))
        .SetAsInteger(resultado->GetInteger(QStringLiteral("codigo")));
    AtualizarNomeVendedor(corretor);
}

// Fills the address that belongs to the changed postal code, but only in a row being edited, so
// moving through stored clients never overwrites their addresses.
void TfrmCadClientes::CompletarEndereco(const QString& sufixo)
{
    TDataSet& ds = BizObj().GetDataSet();
    // Filling the fields raises further change events through the link, which could lead back
    // here; the flag keeps a completion from starting inside another one.
    if (completando_)
        return;
    if (!DataSetIsEditing(ds))
        return;
    completando_ = true;
    // The guard clears the flag on every way out, exceptions included; a flag left set would
    // switch off completion for the rest of the form's life.
    const auto fim = qScopeGuard([this] { completando_ = false; });
    // Joins the base name and the suffix, so one call serves both addresses: "COD_MUNICIPIO" with
    // "2" gives COD_MUNICIPIO2.
    auto campo = [&](const char* nome) { return &ds.FieldByName(QLatin1String(nome) + sufixo); };
    PreencherEnderecoDoCEP(campo("ACEP")->AsString().trimmed(), {campo("AENDERECO"), campo("ABAIRRO"), campo("ACIDADE"),
                                                                 campo("COD_MUNICIPIO"), campo("AUF")});
}

void TfrmCadClientes::ValidarDocumento(TkwEdit* edit, bool cpf)
{
    // A cancelled record is left without a word: none of it is kept.
    if (!DataSetIsEditing(BizObj().GetDataSet()))
        return;
    // Checks the text of the edit itself. After a failure the message comes first and then the
    // focus returns, so the clerk stays in the document until it is right; Esc in FormKeyDown is
    // the way out.
    try {
        if (cpf)
            TCPF::Validate(edit->text(), false);
        else
            TCNPJ::Validate(edit->text(), false);
    } catch (const Exception& error) {
        ShowError(error.Message());
        edit->setFocus();
    }
}

void TfrmCadClientes::InsertRecord()
{
    TfrmCadBizObj::InsertRecord();
    // The base form may not have started a new record, for instance after a refusal; the steps
    // below would then act on the wrong row.
    if (BizObj().GetDataSet().State() != TDataSetState::dsInsert)
        return;
    // A new client starts with its cash payment forms already included, and with no attachment
    // input left over from the client shown before.
    Clientes().IncluirFormasPgtoAVista();
    LimparAnexo();
    AjustarDocumento();
    // Typing starts with the name: the person type keeps its default until chosen.
    edtNome->setFocus();
}

// Returning false stops the save. Details are posted first, then the client is validated, then the
// credit account, and the postal code last.
bool TfrmCadClientes::BeforeSave()
{
    TClientesMD& clientes = Clientes();
    // A row still being typed in a grid is not yet part of its set. Posting it here brings it into
    // the checks and the save.
    for (TDataSet* detalhe : std::initializer_list<TDataSet*>{&clientes.cdsEnderecos, &clientes.cdsEmpregador,
                                                              &clientes.cdsRefComerciais, &clientes.cdsAnexos,
                                                              &clientes.cdsFormasPgto})
        if (detalhe->Active() && DataSetIsEditing(*detalhe))
            detalhe->Post();
    TDataSet& ds = clientes.GetDataSet();
    // Two results are kept apart: ok becomes false when a check raises, seguir when a check stops
    // silently or after its own message. Saving needs both to be true.
    bool seguir = true;
    const bool ok = TryRecordAction([&] {
        TValidacaoCliente validacao(ds, &clientes.cdsEnderecos);
        if (!validacao.ValidarDados()) {
            seguir = false;
            return;
        }
        clientes.CheckContaCredito(ds.FieldByName(QStringLiteral("CONTA_CREDITO_ID")).Value());
        const QString tipo = TextoCampo(ds, "TIPO_CADASTRO");
        // Only the kinds N and Q need a postal code found in the local file; the others skip this
        // lookup.
        if (tipo == QStringLiteral("N") || tipo == QStringLiteral("Q"))
            seguir = validacao.CheckCEPCadastrado(TextoCampo(ds, "ACEP"), TextoCampo(ds, "AUF"));
    });
    return ok && seguir;
}

// Must run before the deletion, since it reads the row about to disappear. The log row is written
// in the client's transaction, so it is rolled back with a failed deletion.
void TfrmCadClientes::BeforeDeleteRecord()
{
    TDataSet& ds = BizObj().GetDataSet();
    const bool pessoa = TextoCampo(ds, "ATIPO") == QStringLiteral("F");
    // The code is padded to five digits, so client 42 appears as 00042. For a company the CPF and
    // RG places carry the CNPJ and the state registration. The texts go through one arg call,
    // which replaces them in a single pass, so a percent sign inside a name is not taken for a
    // placeholder.
    QString texto = QStringLiteral("Cliente Excluído: %1-%2 CPF: %3 RG: %4 Fone: %5 / %6")
                        .arg(ds.FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger(), 5, 10, QLatin1Char('0'))
                        .arg(TextoCampo(ds, "ANOME"), pessoa ? edtCPF->text() : edtCNPJ->text(),
                             pessoa ? TextoCampo(ds, "ARG") : TextoCampo(ds, "ACGF"), TextoCampo(ds, "AFONE"),
                             TextoCampo(ds, "ACELULAR"));
    // The text is cut to 200 characters; the phones come last and are the first to be lost behind
    // a long name.
    WriteLogSysTrans(texto.left(200), 3, BizObj().Transaction());
}

// The right is checked before the question, so a clerk without it is never asked to confirm. False
// means that nothing was deleted.
bool TfrmCadClientes::DeleteRecord()
{
    TDataSetBizObj& clientes = BizObj();
    if (!clientes.GetDataSet().Active() || clientes.IsEmpty())
        return false;
    if (!CheckRight(TRegisterRight::Excluir))
        return false;
    if (!AskYesNo(DeleteQuestion, QStringLiteral("Exclusão")))
        return false;
    // The log row and the deletion stand or fall together.
    const bool deleted = TryRecordAction([&] {
        TSaveGuard::Run(*clientes.Transaction(), [&] {
            BeforeDeleteRecord();
            clientes.Delete();
            clientes.Save();
        });
    });
    if (!deleted) {
        // The deletion may already be pending in the data set when saving fails; cancelling brings
        // the client back on the screen.
        clientes.CancelUpdates();
        return false;
    }
    edtCodigo->clear();
    // With no client left on the screen the code edit is opened again, ready for the next one.
    EnableCodigo(true);
    edtCodigo->setFocus();
    return true;
}

// The key is read before anything is cancelled, because afterwards the row may no longer be there.
// A record being inserted has no stored version, so nothing is reopened for it.
void TfrmCadClientes::CancelRecord()
{
    TDataSet& ds = BizObj().GetDataSet();
    const bool tinhaCliente = ds.Active() && !ds.IsEmpty() && ds.State() != TDataSetState::dsInsert;
    const QVariant codigo = tinhaCliente ? ds.FieldByName(QStringLiteral("ACODCLIENTE")).Value() : QVariant();
    TfrmCadBizObj::CancelRecord();
    // Every pending change of the client and its details goes; the stored client is shown again.
    BizObj().CancelUpdates();
    if (tinhaCliente)
        BizObj().OpenByKey(codigo);
    LimparAnexo();
    AjustarDocumento();
}

void TfrmCadClientes::LimparAnexo()
{
    edtAssunto->clear();
    edtAnexo->clear();
}

// Adds the typed attachment to the client's set. Only a validation error is handled here; any
// other exception goes on to the GuardedCall of the action and leaves the two edits as typed.
void TfrmCadClientes::InserirAnexo()
{
    TClientesMD& clientes = Clientes();
    TDataSet& ds = clientes.GetDataSet();
    if (!ds.Active())
        return;
    TAnexosCliente anexos(clientes.cdsAnexos);
    TAnexosCliente::TResultado resultado;
    try {
        // Runs before EnsureEditing, so a refused subject or file does not put an unchanged client
        // into edit.
        anexos.Validar(edtAssunto->text(), edtAnexo->text());
        if (!DataSetIsEditing(ds))
            EnsureEditing();
        // A new client may have no code yet; 0 is passed in its place. The preview dialog is
        // handed over as a function for Inserir to call.
        const QVariant cliente = ds.FieldByName(QStringLiteral("ACODCLIENTE")).Value();
        resultado = anexos.Inserir(edtAssunto->text(), edtAnexo->text(), VarIsClear(cliente) ? QVariant(0) : cliente,
                                   GetCodUsuarioAtual(), TfrmDlgJpegPreview::Execute);
    } catch (const EValidationError& error) {
        ShowError(error.Message());
        return;
    }
    // Kept after a refused subject or file; cleared otherwise.
    LimparAnexo();
    Q_UNUSED(resultado);
    AjustarDocumento();
    UpdateActions();
}

// The content is supplied through a callback, and what GravarParaAbrir returns goes straight to
// the current opener.
void TfrmCadClientes::AbrirAnexo()
{
    TClientesMD& clientes = Clientes();
    if (!clientes.cdsAnexos.Active() || clientes.cdsAnexos.IsEmpty())
        return;
    TAnexosCliente anexos(clientes.cdsAnexos);
    Abridor()(anexos.GravarParaAbrir([&] { return clientes.GetConteudoAnexo(); }));
}

void TfrmCadClientes::ExcluirAnexo()
{
    TClientesMD& clientes = Clientes();
    if (!clientes.cdsAnexos.Active() || clientes.cdsAnexos.IsEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Confirma a exclusão do anexo?"), QStringLiteral("Excluir Anexo")))
        return;
    // The client row enters edit before its detail row goes, and only after the clerk has
    // confirmed, so answering No changes nothing.
    EnsureEditing();
    clientes.cdsAnexos.Delete();
    AjustarDocumento();
    UpdateActions();
}

// Takes the type and the CNPJ from the controls, not the fields, so a number just typed is used as
// it stands.
void TfrmCadClientes::CarregarReceita()
{
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active())
        return;
    const bool pessoa = cbxTipoPessoa->currentData().toString() == QStringLiteral("F");
    // A company look-up needs a row to fill, so one is started when the set is empty. A person has
    // nothing to load and opens no row.
    if (!pessoa && ds.IsEmpty())
        EnsureEditing();
    TCargaReceita(ds).Carregar(pessoa, edtCNPJ->text());
    UpdateActions();
}

void TfrmCadClientes::UpdateActions()
{
    TfrmCadBizObj::UpdateActions();
    // Nothing more can be updated until the constructor has created this action.
    if (!actCriarForn)
        return;
    TDataSet& ds = BizObj().GetDataSet();
    const bool mostrado = ds.Active() && !ds.IsEmpty() && ds.State() != TDataSetState::dsInsert;
    // A supplier can be made only from a stored client without pending changes, so the copy never
    // rests on values that might still be cancelled.
    actCriarForn->setEnabled(mostrado && !HasPendingChanges());
    AtualizarAcoesCredito();
}

void TfrmCadClientes::ConsultarSituacao()
{
    TDataSet& ds = BizObj().GetDataSet();
    // A client still being inserted has no stored record whose situation could be shown.
    if (!ds.Active() || ds.IsEmpty() || ds.State() == TDataSetState::dsInsert)
        return;
    TfrmDlgConsultaSituacaoCliente::Execute(ds.FieldByName(QStringLiteral("ACODCLIENTE")).AsInteger());
}

// Checks the row again before copying, then asks for confirmation. A validation refusal is raised
// through to the GuardedCall of the action; a No ends the method silently.
void TfrmCadClientes::CriarFornecedor()
{
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active() || ds.IsEmpty() || ds.State() == TDataSetState::dsInsert) {
        TMessageRequest erro;
        erro.Title = QStringLiteral("Operação inválida");
        erro.Text = QStringLiteral("Abra o cadastro de algum cliente para poder efetuar esta operação");
        erro.Icon = QMessageBox::Critical;
        ShowMessageBox(erro);
        return;
    }
    TValidacaoCliente validacao(ds, &Clientes().cdsEnderecos);
    if (!validacao.ValidarDados() || !validacao.ValidarEnderecos())
        return;
    if (!AskYesNo(QStringLiteral("Você está prestes a cadastrar esse cliente como Fornecedor. Confima?"),
                  QStringLiteral("Confirmação")))
        return;
    Clientes().CriarFornecedor();
    TMessageRequest ok;
    ok.Title = QStringLiteral("Informação");
    ok.Text = QStringLiteral("Operação realizada com sucesso");
    ok.Icon = QMessageBox::Information;
    ShowMessageBox(ok);
}

// One search command serves the whole form, and the focus decides what it looks for. The address
// grid is tested first, then postal code, document, the other pages and sales people. Client
// search is left for the code edit, its button or no focus at all; in any other control the
// command does nothing.
void TfrmCadClientes::Pesquisar()
{
    if (GradeEnderecosComFoco()) {
        GuardedCall([this] { PesquisarCEPGrade(); });
        return;
    }
    QWidget* focused = focusWidget();
    if (PesquisarCEP(focused))
        return;
    if (focused == edtCPF || focused == edtCNPJ) {
        GuardedCall([this] { CarregarReceita(); });
        return;
    }
    if (PesquisarOutros(focused))
        return;
    if (focused == edtVendedor || focused == edtCorretor) {
        GuardedCall([this, focused] { PesquisarVendedor(focused == edtCorretor); });
        return;
    }
    if (focused == edtCodigo || focused == spdPesquisa || !focused)
        PesquisarCliente();
}

void TfrmCadClientes::PesquisarCliente()
{
    // Opening another client now would drop the record being typed, so the search is not offered
    // during an insertion.
    if (BizObj().GetDataSet().State() == TDataSetState::dsInsert)
        return;
    RequireRegisterRight(CodigoPrograma, TRegisterRight::Acessar);
    IBundlePtr resultado;
    // Builds a list of switches of the form "ExibirClientes=True;ExibirConvenios=True;" and so on,
    // all of them on, so inactive clients are found too.
    const QString opcoes = QStringLiteral("%1=True;%2=True;%3=True;%4=True;%5=True;")
                               .arg(QStringLiteral("ExibirClientes"), QStringLiteral("ExibirConvenios"),
                                    QStringLiteral("ExibirClientesDeCheque"), QStringLiteral("ExibirClientesInativos"),
                                    QStringLiteral("ExibirFone"));
    if (!TfrmDlgPesquisaCliente::ExecuteWithOptions(resultado, opcoes, false) || !resultado)
        return;
    // A client the form cannot open (another company's) is told as a typed code would be.
    if (LocateByKey(resultado->GetInteger(QStringLiteral("codigo")))) {
        edtNome->setFocus();
    } else {
        ShowWarning(NotFoundText);
        edtCodigo->setFocus();
    }
    AjustarDocumento();
}

// Returning true marks the key as used; false leaves it to the grid, and the remaining keys go to
// the base form.
bool TfrmCadClientes::FormKeyDown(QKeyEvent& event)
{
    // The further-address grid keeps its own keys.
    if (GradeEnderecosComFoco())
        return false;
    // Esc in a document puts back what the record held before it was typed, so a wrong number
    // never holds the clerk in the edit.
    QWidget* focused = focusWidget();
    TDataSet& ds = BizObj().GetDataSet();
    // The keypad flag is masked out, so only Shift, Ctrl and the like count as modifiers. Outside
    // an edit, or in another control, Esc keeps its usual meaning from the base form.
    if (event.key() == Qt::Key_Escape && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (focused == edtCPF || focused == edtCNPJ) && DataSetIsEditing(ds)) {
        TField& campo = ds.FieldByName(focused == edtCPF ? QStringLiteral("ACPF") : QStringLiteral("ACGC"));
        // The old value is the one from before the current edit. A null is restored with Clear, so
        // the field becomes null again and not an empty text.
        const QVariant antes = campo.OldValue();
        if (VarIsClear(antes))
            campo.Clear();
        else
            campo.SetValue(antes);
        // With the text selected, the next key typed replaces the whole number.
        static_cast<TkwEdit*>(focused)->selectAll();
        return true;
    }
    return TfrmCadBizObj::FormKeyDown(event);
}

// Answers a request from another part of the program to show a client. Only action 1 is served;
// other actions leave Found untouched. An Id of -1 is answered with 0 without searching.
void TfrmCadClientes::LocateRecord(TFormLocateRequest* request)
{
    if (!request || request->Action != 1)
        return;
    request->Found = request->Id != -1 && LocateByKey(request->Id) ? 1 : 0;
    AjustarDocumento();
}

// Registers a factory for the form under its class name. A user who may not open it gets a null
// pointer, which the caller must expect; otherwise the form is created without a parent and
// belongs to the caller.
void RegisterFormClientes()
{
    FormRegistry().RegisterForm(QStringLiteral("TfrmCadClientes"), []() -> QWidget* {
        if (!TfrmCadBizObj::CanOpen(TfrmCadClientes::CodigoPrograma))
            return nullptr;
        return new TfrmCadClientes;
    });
}

REGISTER_SCREEN(TfrmCadClientes);
