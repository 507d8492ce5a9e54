/*
 * Runs a modal dialog that registers a client from a few typed fields and one address row. The
 * fields are plain edits read at OK, while the address lives in an in-memory data set shared by
 * the address frame, a data link and the validation. Leaving the document field checks and masks
 * it, and F3 or the SEFAZ button fills name, phone and address from a CNPJ query. OK runs Validar
 * and then Salvar, which writes the client in one guarded transaction and leaves a bundle with the
 * saved values. The callers take a present bundle, together with mrOk, as the sign that a client
 * was saved.
 */
#include "registers/cadsimplificado/fmDlgCadClienteSimplificado.h"
#include "platform/ui/ScreenCatalog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bundle/Bundle.h"
#include "core/logger/Logger.h"
#include "core/text/DataSetUtils.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataPacket.h"
#include "registers/frames/frEndereco.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/lugares/fmDlgValidacaoCEP.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/NumDoc.h"
#include "core/validators/Validador.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ModalResult.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/lugares/dmCidades.h"
#include "remote/receita/ConsultaCNPJ.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"
#include "shell/controls/kwDialogs.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/forms/FieldControls.h"
#include "shell/forms/RegisterRights.h"
#include "shell/main/uVD_Dialogs.h"

namespace cliente_simplificado {

// Shared by the two places that clear a document whose length fits neither a CPF nor a CNPJ.
const QString kInformeValor = QStringLiteral("Informe um valor válido e tente novamente");

// Drops whatever is not a digit, so masked and plain input compare alike: "12.345.678/0001-95"
// gives "12345678000195". Used for the document and for the postal code.
QString Digitos(const QString& text)
{
    QString digitos;
    for (QChar c : text)
        if (c.isDigit())
            digitos += c;
    return digitos;
}

// The length alone picks the mask: 11 digits "12345678901" give "123.456.789-01", 14 digits
// "12345678000195" give "12.345.678/0001-95". Any other length comes back unchanged, so a partial
// number is not forced into a mask. Expects digits only, as separators would count towards the
// length.
QString ComMascara(const QString& digitos)
{
    if (digitos.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(digitos.mid(0, 3), digitos.mid(3, 3), digitos.mid(6, 3), digitos.mid(9, 2));
    if (digitos.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(digitos.mid(0, 2), digitos.mid(2, 3), digitos.mid(5, 3), digitos.mid(8, 4), digitos.mid(12, 2));
    return digitos;
}

// The document shown with its mask, which is longer than the 14 digits typed.
void MostrarDocumento(TkwEdit* edit, const QString& digitos)
{
    // A CNPJ has 14 digits and 4 separators, hence 18. The limit is raised before the text is set,
    // since the limit of 14 used for typing would cut the masked number.
    edit->setMaxLength(18);
    edit->setText(ComMascara(digitos));
}

// Installs a key filter that lets through digits, the characters of `extras` and control
// characters such as backspace (codes below 32). Another key beeps and is replaced by the null
// character. The handler keeps its own copy of `extras`, because it runs long after this call has
// returned. It replaces a handler set earlier on the same edit.
void Permitir(TkwEdit* edit, const QString& extras)
{
    edit->OnKeyPress = [extras](TkwCustomEdit&, QChar& key) {
        if (key.isDigit() || extras.contains(key) || key.unicode() < 32)
            return;
        QApplication::beep();
        key = QChar();
    };
}

// Counts the clients whose column equals the value, in the connection's current transaction. The
// column name becomes part of the statement's text because SQL takes no parameter there, so it
// must be a literal of the program, as the calls in Validar pass it; the value is bound as a
// parameter.
int ContarClientes(const char* coluna, const QString& valor)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from cliente where %1 = :valor").arg(QLatin1String(coluna)));
    query.ParamByName(QStringLiteral("valor")).SetAsString(valor);
    query.ExecQuery();
    // A count(*) yields one row even when nothing matches, so the first field can be read without
    // testing for the end of the result.
    const int total = query.Fields()[0].AsInteger();
    query.Close();
    return total;
}

// Matches the city by name alone, without its state; that the municipality belongs to the state is
// checked apart, at the end of ValidarEndereco.
int ContarCidades(const QString& cidade)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from cidade where cidade_descricao = :cidade"));
    query.ParamByName(QStringLiteral("cidade")).SetAsString(cidade);
    query.ExecQuery();
    const int total = query.Fields()[0].AsInteger();
    query.Close();
    return total;
}

}  // namespace cliente_simplificado

using namespace cliente_simplificado;

// Builds the controls in code and wires them. The address frame has to be created by CriarEndereco
// before the layout and the F3 action refer to it. The query object comes from the local
// configuration and can be replaced through SetConsultaCNPJ before it is used.
TfrmDlgCadClienteSimplificado::TfrmDlgCadClienteSimplificado(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent),
      consulta_(std::make_unique<TConsultaCNPJ>(TConsultaCNPJ::FromLocalConfig(GetLocalConfig())))
{
    setObjectName(QStringLiteral("frmDlgCadClienteSimplificado"));
    setWindowTitle(QStringLiteral("Cadastro Simplificado de Clientes"));

    auto* dados = new QWidget(this);
    auto* grid = new QGridLayout(dados);
    grid->setContentsMargins(8, 4, 8, 4);
    auto edit = [dados](const char* name, int maxLength, const QString& hint) {
        auto* e = new TkwEdit(dados);
        e->setObjectName(QLatin1String(name));
        UpperCaseEdit(e, maxLength);
        e->setToolTip(hint);
        return e;
    };
    // Puts a label in `coluna` and its field in the next column, over `largura` columns. The name
    // row, with column 0 and a width of 3, therefore fills columns 1 to 3, below both fields of
    // the two-column rows. The label is returned because the document row keeps it in a member.
    auto row = [grid, dados](int linha, int coluna, const QString& rotulo, QWidget* campo, int largura = 1) {
        auto* label = new QLabel(rotulo, dados);
        label->setBuddy(campo);
        grid->addWidget(label, linha, coluna);
        grid->addWidget(campo, linha, coluna + 1, 1, largura);
        return label;
    };

    edtCpfCnpj = edit("edtCpfCnpj", 14,
                      QStringLiteral("Informe o CPF (Cadastro de pessoa física) ou CNPJ (Cadastro nacional de pessoa "
                                     "jurídica)\n\nObs.1: Pressione F3 para pesquisar os dados junto a sefaz\nObs.2: Para "
                                     "CPF apenas o nome é carregado"));
    Permitir(edtCpfCnpj, QString());
    spdCarregarDadosSefaz = new QToolButton(dados);
    spdCarregarDadosSefaz->setObjectName(QStringLiteral("spdCarregarDadosSefaz"));
    spdCarregarDadosSefaz->setText(QStringLiteral("SEFAZ"));
    spdCarregarDadosSefaz->setToolTip(QStringLiteral("Carregar dados junto a SEFAZ"));
    // Holding the right to register without a document makes that document optional, so the rights
    // are passed as they are and remove the star from the label.
    lblCpfCnpj = row(0, 0, RotuloDocumento(HasRegisterRight(QStringLiteral("CAD_CLI_S_CPF"), TRegisterRight::Acessar),
                                           HasRegisterRight(QStringLiteral("CAD_CLI_S_CNPJ"), TRegisterRight::Acessar)),
                     edtCpfCnpj);
    grid->addWidget(spdCarregarDadosSefaz, 0, 2);
    edtNomeCliente = edit("edtNomeCliente", 45, QStringLiteral("Nome ou razão social"));
    row(1, 0, QStringLiteral("Nome*:"), edtNomeCliente, 3);
    edtTel = edit("edtTel", 20, QStringLiteral("Telefone fixo"));
    Permitir(edtTel, QStringLiteral("()*-x"));
    row(2, 0, QStringLiteral("Fone:"), edtTel);
    edtTelCel = edit("edtTelCel", 20, QStringLiteral("Telefone celular"));
    Permitir(edtTelCel, QStringLiteral("()*-x"));
    row(2, 2, QStringLiteral("Cel:"), edtTelCel);
    edtRG = edit("edtRG", 20, QStringLiteral("RG (Número do registro geral)"));
    Permitir(edtRG, QStringLiteral("-."));
    row(3, 0, QStringLiteral("RG:"), edtRG);
    edtDataNascimento = edit("edtDataNascimento", 10, QStringLiteral("Data de nascimento"));
    // Typed as every date of the program: "15/3/85", or the day alone for this month.
    edtDataNascimento->SetEditStyle(esDateTime);
    Permitir(edtDataNascimento, QStringLiteral("/"));
    row(3, 2, QStringLiteral("Data Nascimento:"), edtDataNascimento);
    edtContato = edit("edtContato", 30, QStringLiteral("Nome do contato"));
    row(4, 0, QStringLiteral("Contato:"), edtContato);
    edtEmail = edit("edtEmail", 100, QStringLiteral("E-Mail do cliente"));
    // Drops any key handler the shared set-up may have left on this edit, so that no key is
    // filtered or changed by one while an e-mail is typed.
    edtEmail->OnKeyPress = nullptr;
    row(4, 2, QStringLiteral("E-Mail:"), edtEmail);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Creates fmeEndereco1, which the layout below takes in.
    CriarEndereco();

    auto* obrigatoria = new QLabel(QStringLiteral("* Informação obrigatória"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 64, 0, 8 + 25 + 8);
    layout->addWidget(dados);
    auto* margemEndereco = new QHBoxLayout;
    margemEndereco->setContentsMargins(8, 0, 8, 0);
    margemEndereco->addWidget(fmeEndereco1);
    layout->addLayout(margemEndereco);
    layout->addWidget(obrigatoria);
    layout->addStretch();
    resize(760, 470);

    // On entry the mask is removed before the limit goes back to 14. In the other order
    // "12.345.678/0001-95" would be cut to "12.345.678/000", whose 11 digits have the length of a
    // CPF.
    connect(edtCpfCnpj, &TkwCustomEdit::entered, this, [this] {
        edtCpfCnpj->setText(Digitos(edtCpfCnpj->text()));
        edtCpfCnpj->setMaxLength(14);
    });
    LookUpOnExit(edtCpfCnpj, [this] { CpfCnpjExit(); });
    connect(spdCarregarDadosSefaz, &QToolButton::clicked, this, [this] { GuardedCall([this] { CarregarDadosSefaz(); }); });
    auto* sefaz = new QAction(this);
    sefaz->setShortcut(Qt::Key_F3);
    addAction(sefaz);
    // F3 depends on the focus: in the document field it loads the company's data, in the postal
    // code field it opens the frame's search, and elsewhere it does nothing.
    connect(sefaz, &QAction::triggered, this, [this] {
        if (edtCpfCnpj->hasFocus())
            GuardedCall([this] { CarregarDadosSefaz(); });
        else if (fmeEndereco1->edtCEP->hasFocus())
            GuardedCall([this] { fmeEndereco1->FindCEP(); });
    });
    GuardOkClick([this] { btnOkClick(); });
    btnAjuda->setEnabled(false);
    edtCpfCnpj->setFocus();
}

TfrmDlgCadClienteSimplificado::~TfrmDlgCadClienteSimplificado() = default;

// Each star marks a document that may not be left out. With semCpf true and semCnpj false the
// label reads "Cpf/Cnpj*".
QString TfrmDlgCadClienteSimplificado::RotuloDocumento(bool semCpf, bool semCnpj)
{
    return QStringLiteral("Cpf%1/Cnpj%2").arg(semCpf ? QString() : QStringLiteral("*"),
                                             semCnpj ? QString() : QStringLiteral("*"));
}

// Takes ownership of the new query object and destroys the previous one. It must not be null,
// since CarregarDadosSefaz uses it without a test.
void TfrmDlgCadClienteSimplificado::SetConsultaCNPJ(std::unique_ptr<TConsultaCNPJ> consulta)
{
    consulta_ = std::move(consulta);
}

// Runs when the document field loses the focus. An empty field passes, because whether a document
// is required is decided at OK. A wrong length clears the field, while a number of the right
// length that fails its validation stays there to be corrected; both return the focus and throw. A
// valid number is shown with its mask.
void TfrmDlgCadClienteSimplificado::CpfCnpjExit()
{
    const QString digitos = Digitos(edtCpfCnpj->text());
    if (digitos.isEmpty())
        return;
    if (digitos.size() != 11 && digitos.size() != 14) {
        edtCpfCnpj->clear();
        edtCpfCnpj->setFocus();
        throw EValidationError(kInformeValor);
    }
    try {
        if (digitos.size() == 11)
            TCPF::Validate(digitos, false);
        else
            TCNPJ::Validate(digitos, false);
    } catch (const Exception&) {
        edtCpfCnpj->setFocus();
        throw;
    }
    MostrarDocumento(edtCpfCnpj, digitos);
}

// Fills the form from the company registry. The document is checked before the query, and the
// company's state and the city's record are checked before the first field is written, so a
// refusal at these points leaves the typed name, phone and address as they were. An empty document
// ends the call silently.
void TfrmDlgCadClienteSimplificado::CarregarDadosSefaz()
{
    const QString digitos = Digitos(edtCpfCnpj->text());
    if (digitos.isEmpty())
        return;
    if (digitos.size() == 11 && !TCPF::IsValid(digitos, false))
        throw EValidationError(QStringLiteral("O CPF informado é inválido"));
    if (digitos.size() == 14 && !TCNPJ::IsValid(digitos, false))
        throw EValidationError(QStringLiteral("O CNPJ informado é inválido"));
    if (digitos.size() != 11 && digitos.size() != 14) {
        edtCpfCnpj->clear();
        throw EValidationError(kInformeValor);
    }
    // Only 14 digits go on to the query; a CPF that passed the check above stops here.
    if (digitos.size() != 14)
        throw Exception(QStringLiteral("Informe um CPF/CNPJ válido e tente novamente"));
    const TDadosCNPJ dados = consulta_->Consultar(digitos);
    if (!dados.Ativa) {
        ShowWarning(QStringLiteral("Empresa inativa"));
        return;
    }
    // The city must exist in the local register, under the state's IBGE code. The record found
    // here supplies the description and the municipality code written at the end, so the address
    // row holds the register's spelling instead of the registry's.
    TCidades cidades;
    if (!cidades.OpenByDescricaoUF(dados.Cidade, TUFs::GetCodigoIBGE(dados.UF))) {
        ShowWarning(QStringLiteral("Cidade não localizada: %1-%2").arg(dados.Cidade, dados.UF));
        return;
    }
    // Text set by code is cut to the edit's own limit, 45 characters for the name, so that it is
    // no longer than typed text could be.
    edtNomeCliente->setText(dados.RazaoSocial.left(edtNomeCliente->maxLength()));
    edtTelCel->setText(dados.Telefone.left(edtTelCel->maxLength()));
    // The postal code first: its completion may empty the address, which the registry then fills.
    TClientDataSet& endereco = Endereco();
    // A field can be written only while its row is being edited, and the row may have been posted
    // since it was last opened.
    if (!DataSetIsEditing(endereco))
        endereco.Edit();
    // Cuts the value to the column's size from LinhaEndereco: a street of 60 characters is stored
    // with 45. A column without a size takes the whole text.
    auto campo = [&endereco](const char* nome, const QString& valor) {
        TField& field = endereco.FieldByName(QLatin1String(nome));
        field.SetAsString(valor.left(field.Size > 0 ? field.Size : valor.size()));
    };
    campo("CEP", Digitos(dados.Cep));
    campo("LOGRADOURO", dados.Logradouro);
    endereco.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(dados.Numero);
    campo("BAIRRO", dados.Bairro);
    campo("PONTO_REFERENCIA", dados.Complemento);
    campo("UF", dados.UF);
    campo("CIDADE", cidades.GetDescricao());
    // The municipality goes last. Writing the city makes the data link call CidadeEscolhida, which
    // may store the code of the city selected in the frame; this line then puts the code of the
    // record found above in its place.
    campo("COD_MUNICIPIO", cidades.FieldByName(QStringLiteral("CIDADE_COD_IBGE")).AsString());
}

// Returns true when the client may be saved with the document as typed. An invalid CPF or CNPJ
// throws with the focus back on the field. Any other length, an empty field included, counts as no
// document: it is refused when DocumentoObrigatorio is set or the right is missing, and otherwise
// needs a confirmation. False means that this confirmation was declined.
bool TfrmDlgCadClienteSimplificado::ValidarDocumento()
{
    const QString digitos = Digitos(edtCpfCnpj->text());
    try {
        if (digitos.size() == 14)
            TCNPJ::Validate(digitos, false);
        else if (digitos.size() == 11)
            TCPF::Validate(digitos, false);
    } catch (const Exception&) {
        edtCpfCnpj->setFocus();
        throw;
    }
    if (digitos.size() == 11 || digitos.size() == 14)
        return true;
    if (DocumentoObrigatorio) {
        edtCpfCnpj->setFocus();
        throw EValidationError(QStringLiteral("Informe um CPF/CNPJ válido e tente novamente"));
    }
    // Without a document the client is a person without CPF: the register's own rule.
    if (!HasRegisterRight(QStringLiteral("CAD_CLI_S_CPF"), TRegisterRight::Acessar)) {
        edtCpfCnpj->setFocus();
        throw EValidationError(QStringLiteral("Você não tem permissão para cadastrar um cliente s/ CPF."));
    }
    return AskYesNo(QStringLiteral("CPF não informado. Deseja continuar mesmo assim?"), QStringLiteral("Validar Dados"));
}

// True means stop: equal clients exist and the user chose not to go on. With no match there is no
// question and the result is false; with 2 matches the question shows the 2 in place of its %1,
// and a "yes" also gives false.
bool TfrmDlgCadClienteSimplificado::Duplicado(const char* coluna, const QString& valor, const QString& pergunta)
{
    const int total = ContarClientes(coluna, valor);
    return total > 0 && !AskYesNo(pergunta.arg(total), QStringLiteral("Cadastro de cliente"));
}

// Checks the form before anything is written. Two kinds of refusal leave it: an exception for
// input that is wrong, with the focus on the field where one is named, and false for a question
// the user declined. Both keep Salvar from running, so a new check may use either.
bool TfrmDlgCadClienteSimplificado::Validar()
{
    const QString email = edtEmail->text().trimmed();
    if (!email.isEmpty() && !TValidador::IsValidEmail(email)) {
        edtEmail->setFocus();
        throw EValidationError(QStringLiteral("E-Mail inválido"));
    }
    if (!ValidarDocumento())
        return false;
    // Turns false when the user does not confirm a missing phone. The checks after it still run,
    // so they can throw or return first; otherwise this value is the result.
    bool seguir = true;
    const QString fone = edtTel->text().trimmed();
    if (!fone.isEmpty()) {
        if (Duplicado("afone", fone,
                      QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo número de telefone, deseja continuar "
                                     "mesmo assim?")))
            return false;
    } else if (!AskYesNo(QStringLiteral("Atenção, o telefone não foi informado. Confirma mesmo assim?"),
                         QStringLiteral("Aviso"))) {
        edtTel->setFocus();
        seguir = false;
    }
    const QString nome = edtNomeCliente->text().trimmed();
    if (nome.isEmpty()) {
        edtNomeCliente->setFocus();
        throw EValidationError(QStringLiteral("Informe um nome válido e tente novamente"));
    }
    const QString nascimento = edtDataNascimento->text().trimmed();
    // Holds the parsed date just for the test; Salvar converts the same trimmed text again.
    QDate data;
    if (!nascimento.isEmpty() && !TryStrToDate(nascimento, data)) {
        edtDataNascimento->setFocus();
        throw EValidationError(QStringLiteral("Informe uma data de nascimento válida e tente novamente"));
    }
    if (Duplicado("anome", nome,
                  QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo NOME, deseja continuar mesmo assim?")))
        return false;
    if (!email.isEmpty()
        && Duplicado("aemail", email,
                     QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo E-MAIL, deseja continuar mesmo assim?")))
        return false;
    const QString celular = edtTelCel->text().trimmed();
    if (!celular.isEmpty()
        && Duplicado("acelular", celular,
                     QStringLiteral("Já existe(m) %1 cliente(s) com este mesmo número de celular, deseja continuar "
                                    "mesmo assim?")))
        return false;
    // The caller decides whether the address is checked; without the flag the row is saved as it
    // stands.
    if (ValidarEnderecoAoConfirmar)
        ValidarEndereco();
    return seguir;
}

// Writes the client, its cash payment forms and, when asked, its supplier, then builds the result
// bundle. It relies on Validar having passed: the birth date is converted without a further test.
// An exception before the commit leaves resultado_ as it was.
void TfrmDlgCadClienteSimplificado::Salvar()
{
    TClientesMD clientes(nullptr, Connection().GetDatabase(), Connection().GetTransaction());
    TSaveGuard guard(*Connection().GetTransaction());
    // Opens the client's data with an empty key, so that a new row can be inserted without loading
    // an existing client.
    clientes.OpenByKey(QVariant());
    clientes.Insert();
    clientes.SetNome(edtNomeCliente->text().trimmed());
    const QString nascimento = edtDataNascimento->text().trimmed();
    if (!nascimento.isEmpty())
        clientes.SetDNascimento(StrToDate(nascimento));
    clientes.SetFone(edtTel->text().trimmed());
    clientes.SetACelular(edtTelCel->text().trimmed());
    const QString email = edtEmail->text().trimmed();
    if (!email.isEmpty()) {
        clientes.SetEmail(email);
        clientes.SetEmailNfe(email);
    }
    // A person is the default, also for a client without a document; 14 digits change the type to
    // "J" below.
    clientes.SetTipo(QStringLiteral("F"));
    const QString documento = Digitos(edtCpfCnpj->text());
    if (documento.size() == 14) {
        clientes.SetCGC(documento);
        clientes.SetTipo(QStringLiteral("J"));
    } else if (documento.size() == 11) {
        clientes.SetCPF(documento);
    }
    clientes.SetRG(edtRG->text().trimmed());
    clientes.SetContato(edtContato->text().trimmed());
    // The postal code first: its own look-up may fill the address, which the address row then overrides.
    clientes.SetCEP(Digitos(TextoEndereco("CEP")));
    clientes.SetEndereco(TextoEndereco("LOGRADOURO"));
    const QString municipio = TextoEndereco("COD_MUNICIPIO");
    // A missing code is stored as a null value and not as an empty text; the country below is
    // treated alike.
    clientes.SetCodMunicipio(municipio.isEmpty() ? QVariant() : QVariant(municipio));
    const QString pais = TextoEndereco("COD_PAIS");
    clientes.SetCodPais(pais.isEmpty() ? QVariant() : QVariant(pais));
    clientes.SetCidade(TextoEndereco("CIDADE"));
    clientes.SetBairro(TextoEndereco("BAIRRO"));
    clientes.SetUF(TextoEndereco("UF"));
    clientes.SetPontoReferencia(TextoEndereco("PONTO_REFERENCIA"));
    clientes.SetNumero(Endereco().FieldByName(QStringLiteral("NUMERO")).AsInteger());
    clientes.SetNNumero2(QStringLiteral("0"));
    clientes.IncluirFormasPgtoAVista();
    clientes.Save();
    // The client and its supplier stand or fall together.
    if (CriarFornecedor)
        clientes.CriarFornecedor();
    // Reached only when every write above succeeded. The result is built after it, so a bundle is
    // not handed out for a client that was not committed.
    guard.Commit();

    // Reads the values back from the client's record, so the caller gets what the record holds,
    // which can differ from what was typed.
    auto texto = [&clientes](const char* campo) { return clientes.FieldByName(QLatin1String(campo)).AsString(); };
    const QVariant codigo = clientes.GetCodigo();
    // -1 stands for a record that gave no code.
    codigoSalvo_ = codigo.isValid() && !codigo.isNull() ? codigo.toInt() : -1;
    resultado_ = TBundle::Create();
    resultado_->SetInteger(QStringLiteral("codigo"), codigoSalvo_);
    resultado_->SetString(QStringLiteral("nome"), texto("ANOME"));
    resultado_->SetString(QStringLiteral("apelido"), texto("AAPELIDO"));
    resultado_->SetString(QStringLiteral("telefone"), texto("AFONE"));
    resultado_->SetString(QStringLiteral("celular"), texto("ACELULAR"));
    // This entry carries whichever document was typed, digits only, or an empty text; the two
    // entries after it come from the record's own columns.
    resultado_->SetString(QStringLiteral("cpf_cnpj"), documento.size() == 11 || documento.size() == 14 ? documento : QString());
    resultado_->SetString(QStringLiteral("cnpj"), texto("ACGC"));
    resultado_->SetString(QStringLiteral("cpf"), texto("ACPF"));
    resultado_->SetString(QStringLiteral("rg"), texto("ARG"));
}

// Handler of the OK button. A declined question resets the modal result, which keeps the dialog
// open, while an exception passes on to the guard installed in the constructor.
void TfrmDlgCadClienteSimplificado::btnOkClick()
{
    // Nothing is written before every check passed; a refused check or a failed save leaves the
    // dialog open with what was typed.
    if (!Validar()) {
        ::SetModalResult(this, mrNone);
        return;
    }
    Salvar();
}

// Shows the dialog and returns true only when a client was saved. `resultado` may be null when the
// caller needs just the answer; otherwise it is cleared first, so that after a cancel it holds
// nothing from an earlier call. The three flags are set before ShowModal because the OK handler
// reads them.
bool TfrmDlgCadClienteSimplificado::Execute(const IBundlePtr& resultado, const QString& documento, bool criarFornecedor,
                                            bool documentoObrigatorio, bool validarEndereco)
{
    if (resultado)
        resultado->Clear();
    TfrmDlgCadClienteSimplificado dialog;
    dialog.CriarFornecedor = criarFornecedor;
    dialog.DocumentoObrigatorio = documentoObrigatorio;
    dialog.ValidarEnderecoAoConfirmar = validarEndereco;
    // A CPF may also come with its mask: "123.456.789-01" has 14 characters, and Digitos brings it
    // to 11 before the mask is put on again. A document of another length is not shown.
    if (documento.size() == 11 || documento.size() == 14)
        MostrarDocumento(dialog.edtCpfCnpj, Digitos(documento));
    if (dialog.ShowModal() != mrOk || !dialog.Resultado())
        return false;
    if (resultado)
        resultado->Assign(*dialog.Resultado());
    return true;
}

namespace cliente_simplificado {

// The address row's reactions: the postal code completes it, a chosen city sets its municipality.
class TEnderecoLink : public TDataLink {
public:
    TEnderecoLink(std::function<void()> cep, std::function<void()> cidade)
        : cep_(std::move(cep)), cidade_(std::move(cidade))
    {
    }

protected:
    // Reacts to the change of a single column. A null field stands for no particular column and is
    // ignored, so such a notice starts no look-up.
    void RecordChanged(TField* field) override
    {
        if (!field)
            return;
        if (field->FieldName == QLatin1String("CEP"))
            cep_();
        else if (field->FieldName == QLatin1String("CIDADE"))
            cidade_();
    }

private:
    // Run on a change of the postal code, and the next one on a change of the city. Both call back
    // into the dialog, which owns this link.
    std::function<void()> cep_;
    std::function<void()> cidade_;
};

// Describes the columns of the address row, which exists only in memory. The names are used as
// literals throughout the dialog and in the frame's column map, so a renamed column must change
// there too. The sizes also matter outside this function, because CarregarDadosSefaz cuts the
// registry's texts to them.
std::shared_ptr<TDataPacket> LinhaEndereco()
{
    auto packet = std::make_shared<TDataPacket>();
    packet->Fields = {{QStringLiteral("CEP"), TFieldType::ftString, 10},
                      {QStringLiteral("UF"), TFieldType::ftString, 20},
                      {QStringLiteral("CIDADE"), TFieldType::ftString, 72},
                      {QStringLiteral("COD_MUNICIPIO"), TFieldType::ftString, 10},
                      {QStringLiteral("BAIRRO"), TFieldType::ftString, 72},
                      {QStringLiteral("LOGRADOURO"), TFieldType::ftString, 45},
                      {QStringLiteral("COD_PAIS"), TFieldType::ftString, 4},
                      {QStringLiteral("NUMERO"), TFieldType::ftInteger, 0},
                      {QStringLiteral("PONTO_REFERENCIA"), TFieldType::ftString, 45}};
    return packet;
}

}  // namespace cliente_simplificado

// Creates the address row with its starting values, then the frame that shows it, and last the
// link that reacts to its changes. The data set, the source and the link are kept in members,
// since the frame and the link go on using them while the dialog is open.
void TfrmDlgCadClienteSimplificado::CriarEndereco()
{
    cdsEndereco_ = std::make_unique<TClientDataSet>();
    cdsEndereco_->SetData(LinhaEndereco());
    dsEndereco_ = std::make_unique<TDataSource>(cdsEndereco_.get());
    TClientDataSet& endereco = *cdsEndereco_;
    endereco.Append();
    // The company's own state and city start the address; most clients live nearby.
    try {
        // If the company's data cannot be read the address starts without them; this is a
        // convenience and must not keep the dialog from opening.
        endereco.FieldByName(QStringLiteral("UF")).SetAsString(Empresas().GetUF());
        endereco.FieldByName(QStringLiteral("CIDADE")).SetAsString(Empresas().GetCidade());
    } catch (const Exception&) {
    }
    endereco.FieldByName(QStringLiteral("COD_PAIS")).SetAsString(QStringLiteral("1058"));
    endereco.FieldByName(QStringLiteral("NUMERO")).SetAsInteger(0);
    // Posting makes the starting values a stored row of the set; it is opened again at once
    // because the frame and the look-ups write into it.
    endereco.Post();
    endereco.Edit();

    fmeEndereco1 = new TfmeEndereco(this);
    fmeEndereco1->setObjectName(QStringLiteral("fmeEndereco1"));
    fmeEndereco1->setFrameShape(QFrame::StyledPanel);
    fmeEndereco1->lblTitulo->setText(QStringLiteral("ENDEREÇO"));
    fmeEndereco1->lblSubTitulo->clear();
    fmeEndereco1->lblSubTitulo->hide();
    TCamposEndereco campos;
    campos.CEP = QStringLiteral("CEP");
    campos.Endereco = QStringLiteral("LOGRADOURO");
    campos.Numero = QStringLiteral("NUMERO");
    campos.Bairro = QStringLiteral("BAIRRO");
    campos.UF = QStringLiteral("UF");
    campos.Cidade = QStringLiteral("CIDADE");
    campos.CodMunicipio = QStringLiteral("COD_MUNICIPIO");
    campos.CodPais = QStringLiteral("COD_PAIS");
    campos.PontoReferencia = QStringLiteral("PONTO_REFERENCIA");
    // The row has no route column, so the frame is given no name for it.
    campos.Rota.clear();
    fmeEndereco1->SetDataSource(dsEndereco_.get(), campos);
    // The chosen postal code goes into the row, whose completion fills the rest.
    fmeEndereco1->OnCEPSelecionado = [this](TfmeEndereco&, const IBundlePtr& cep) {
        if (!cep)
            return;
        // Writing the field needs an open edit; the write itself then triggers the completion
        // through the link.
        if (!DataSetIsEditing(*cdsEndereco_))
            cdsEndereco_->Edit();
        cdsEndereco_->FieldByName(QStringLiteral("CEP")).SetAsString(cep->GetString(QStringLiteral("cep")));
    };
    // Attached last, so the starting state and city written above cause no look-up.
    enderecoLink_ = std::make_unique<TEnderecoLink>([this] { CompletarEndereco(); }, [this] { CidadeEscolhida(); });
    enderecoLink_->SetDataSource(dsEndereco_.get());
}

// Trims the column's text, so that a value of blanks counts as not filled in the checks and is
// saved as empty.
QString TfrmDlgCadClienteSimplificado::TextoEndereco(const char* campo)
{
    return Endereco().FieldByName(QLatin1String(campo)).AsString().trimmed();
}

// Fills street, district, city, municipality and state from the postal code. These writes come
// back through the data link, so completando_ marks the time they take: a nested call returns at
// once and CidadeEscolhida leaves the municipality alone.
void TfrmDlgCadClienteSimplificado::CompletarEndereco()
{
    if (completando_)
        return;
    completando_ = true;
    // The scope guard resets the flag also when the look-up throws; otherwise later postal codes
    // would no longer complete the address.
    const auto fim = qScopeGuard([this] { completando_ = false; });
    auto campo = [this](const char* nome) { return &Endereco().FieldByName(QLatin1String(nome)); };
    // The target columns are passed by position, so their order must be kept.
    PreencherEnderecoDoCEP(TextoEndereco("CEP"), {campo("LOGRADOURO"), campo("BAIRRO"), campo("CIDADE"),
                                                  campo("COD_MUNICIPIO"), campo("UF")});
}

// Keeps the municipality code in step with a city picked in the frame. With no code for the
// selection the stored one stays, and an equal code is not written again, which spares another
// change notice.
void TfrmDlgCadClienteSimplificado::CidadeEscolhida()
{
    // The completion writes the municipality code itself.
    if (completando_ || Endereco().FieldByName(QStringLiteral("CIDADE")).IsNull())
        return;
    const QString codigo = fmeEndereco1->CodIBGECidadeSelecionada();
    if (!codigo.isEmpty() && TextoEndereco("COD_MUNICIPIO") != codigo)
        Endereco().FieldByName(QStringLiteral("COD_MUNICIPIO")).SetAsString(codigo);
}

// Checks the address row and throws at the first problem, with the focus on the control concerned
// where there is one. For the state "EX" the postal code, street, number and district are not
// required, but the country, a filled city and the municipality are still checked.
void TfrmDlgCadClienteSimplificado::ValidarEndereco()
{
    TClientDataSet& endereco = Endereco();
    // Posting puts the pending edit into the row before it is read. It is opened again right away,
    // so that after a refusal the user can go on typing.
    if (DataSetIsEditing(endereco))
        endereco.Post();
    endereco.Edit();
    // Does not return: it moves the focus and throws, so each check below may assume that the
    // earlier ones passed.
    auto recusar = [](QWidget* campo, const QString& texto) {
        campo->setFocus();
        throw EValidationError(texto);
    };
    try {
        const QString uf = TextoEndereco("UF");
        if (uf != QStringLiteral("EX")) {
            const QString cep = Digitos(TextoEndereco("CEP"));
            bool naoAvisar = false;
            // Evaluated from left to right and stopped at the first success. The dialog opens only
            // for a code that fails the validation and whose warning has not been turned off, and
            // the code is then accepted only if the dialog is confirmed with naoAvisar set.
            // Execute must stay on the left of naoAvisar, which is false until the dialog has run.
            const bool aceito = TValidador::IsValidCEP(cep, uf) || TCEPS::IsAvisoDesativado(cep)
                                || (TfrmDlgValidacaoCEP::Execute(cep, uf, naoAvisar) && naoAvisar);
            if (!aceito)
                recusar(fmeEndereco1->edtCEP,
                        QStringLiteral("CEP inválido ou incompativel com a UF informada. Digite-o corretamente."));
            if (TextoEndereco("LOGRADOURO").isEmpty())
                recusar(fmeEndereco1->edtEndereco, QStringLiteral("Endereço não preenchido. Informe corretamente."));
            if (endereco.FieldByName(QStringLiteral("NUMERO")).IsNull())
                recusar(fmeEndereco1->edtNumero,
                        QStringLiteral("Número do endereço não preenchido. Informe corretamente, preenchendo pelo "
                                       "menos com 0(zero)."));
            if (TextoEndereco("BAIRRO").isEmpty())
                recusar(fmeEndereco1->edtBairro, QStringLiteral("Bairro não preenchido. Informe corretamente."));
        }
        if (TextoEndereco("COD_PAIS").isEmpty())
            recusar(fmeEndereco1->dlcbCodPais, QStringLiteral("Código do País não preenchido. informe corretamente."));
        const QString cidade = TextoEndereco("CIDADE");
        // An empty city passes here; a filled one must exist in the city table.
        if (!cidade.isEmpty() && ContarCidades(cidade) == 0) {
            fmeEndereco1->dlcbCidade->setFocus();
            throw Exception(QStringLiteral("Cidade do endereço de faturamento inválida"));
        }
        TCidades::CheckMunicipioUF(TextoEndereco("COD_MUNICIPIO"), TUFs::GetCodigoIBGE(uf));
    } catch (const Exception& error) {
        // Each refusal is logged and thrown on unchanged, so the caller still sees its original
        // type, such as EValidationError.
        GetLogger()->LogException(error);
        throw;
    }
}

// The same dialog for callers that want plain values instead of a bundle, run with the dialog's
// default options. The output arguments are written only when a client was saved; after a cancel
// they keep what the caller had in them.
bool ExecuteCadClienteSimplificado(QString& nome, QString& fone, QString& celular, QString& cnpj, QString& rg,
                                   int& codigo)
{
    TfrmDlgCadClienteSimplificado dialog;
    if (dialog.ShowModal() != mrOk || !dialog.Resultado())
        return false;
    const IBundlePtr& r = dialog.Resultado();
    nome = r->GetString(QStringLiteral("nome"));
    fone = r->GetString(QStringLiteral("telefone"));
    celular = r->GetString(QStringLiteral("celular"));
    cnpj = r->GetString(QStringLiteral("cnpj"));
    rg = r->GetString(QStringLiteral("rg"));
    codigo = r->GetInteger(QStringLiteral("codigo"));
    return true;
}

// Puts the function above into the launcher table, through which other parts of the program can
// open the dialog without including its header.
void RegisterCadClienteSimplificado()
{
    DialogLaunchers().CreateClienteSimplificado = ExecuteCadClienteSimplificado;
}

REGISTER_SCREEN(TfrmDlgCadClienteSimplificado);
