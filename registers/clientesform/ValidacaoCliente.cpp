/*
 * Checks a client row before it is saved or copied to a supplier, mixing hard refusals with
 * questions the clerk may answer. ValidarDados is the widest entry: it trims the name, runs
 * ValidarEnderecos, then checks the state registration and the document. ValidarEnderecos goes
 * through the further addresses first and the two addresses of the row after them. The row's kind
 * decides, through Strict, whether a doubtful value raises EValidationError or only asks. Callers
 * must handle both outcomes, the exception and a plain false.
 */
#include "registers/clientesform/ValidacaoCliente.h"

#include <QCoreApplication>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/validators/NumDoc.h"
#include "core/validators/Validador.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ib/IBSQL.h"
#include "platform/ui/ModalSeam.h"
#include "registers/lugares/dmCEPs.h"
#include "registers/lugares/dmCidades.h"
#include "registers/lugares/fmDlgValidacaoCEP.h"
#include "shell/forms/RegisterRights.h"

namespace {

// Caption of every address question in this class, for the client row and the further addresses
// alike.
const QString kCaptionEndereco = QStringLiteral("Validar Endereço");

// Keeps only ASCII digits, so a document edit holding nothing but punctuation counts as blank:
// "..-" gives "" and "12.3-4" gives "1234".
QString Digitos(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// Used where a refusal is told on the spot instead of being raised, as in the catch of
// ValidarOutrosEnderecos.
void ErroCadastro(const QString& texto)
{
    TMessageRequest box;
    box.Title = QStringLiteral("Cadastro de clientes");
    box.Text = texto;
    box.Icon = QMessageBox::Critical;
    ShowMessageBox(box);
}

}  // namespace

TValidacaoCliente::TValidacaoCliente(TDataSet& cliente, TDataSet* enderecos)
    : cliente_(cliente), enderecos_(enderecos), validarIE_(false), codUsuario_(0)
{
    // Without a settings file name the local settings are not read and the state registration
    // check stays off.
    if (!ConfigFileName.isEmpty())
        validarIE_ = GetLocalConfig().GetValidarIE();
    // With no current user the code becomes 0, which also turns the state registration check off
    // in ValidarDados.
    const QVariant usuario = GetCodUsuarioAtual();
    codUsuario_ = usuario.isValid() ? usuario.toInt() : 0;
    temDireito_ = [](const QString& codigo) { return HasRegisterRight(codigo, TRegisterRight::Acessar); };
}

// A warning differs from a plain question in its default button: No for a warning, Yes otherwise,
// so pressing Enter on a warning stops the operation.
bool TValidacaoCliente::Perguntar(const QString& texto, const QString& caption, bool warning)
{
    TMessageRequest box;
    box.Title = caption;
    box.Text = texto;
    box.Icon = warning ? QMessageBox::Warning : QMessageBox::Question;
    box.Buttons = QMessageBox::Yes | QMessageBox::No;
    box.DefaultButton = warning ? QMessageBox::No : QMessageBox::Yes;
    return ShowMessageBox(box) == QMessageBox::Yes;
}

QString TValidacaoCliente::Texto(const QString& campo) const
{
    return cliente_.FieldByName(campo).AsString().trimmed();
}

// Only the code N is strict; a blank kind gets questions like the other kinds.
bool TValidacaoCliente::Strict() const
{
    return Texto(QStringLiteral("TIPO_CADASTRO")) == QStringLiteral("N");
}

// The dialog opens only when the code is neither valid for the state nor has its warning switched
// off, so calling this may put a question to the clerk. What the dialog returns decides.
bool TValidacaoCliente::CEPAceito(const QString& cep, const QString& uf) const
{
    if (TValidador::IsValidCEP(cep, uf) || TCEPS::IsAvisoDesativado(cep))
        return true;
    bool naoAvisar = false;
    return TfrmDlgValidacaoCEP::Execute(cep, uf, naoAvisar);
}

// Compares the whole description with the name given. The name travels as a parameter, so an
// apostrophe in it cannot break the statement, and count(*) gives one row even when nothing
// matches, so the first field can be read without testing for the end.
bool TValidacaoCliente::CidadeExiste(const QString& cidade)
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select count(*) from cidade where cidade_descricao = :cidade"));
    query.ParamByName(QStringLiteral("cidade")).SetAsString(cidade);
    query.ExecQuery();
    const int count = query.Fields()[0].AsInteger();
    query.Close();
    return count > 0;
}

// The order matters to the clerk: name, addresses, state registration, document. The first refusal
// or No ends the run, so later checks never hide an earlier problem.
bool TValidacaoCliente::ValidarDados()
{
    TField& nome = cliente_.FieldByName(QStringLiteral("ANOME"));
    const QString nomeLimpo = nome.AsString().trimmed();
    // The trimmed name is written back, so this check can change the row. A row in browse state
    // must be put into edit first, and one that needs no trimming is left untouched.
    if (nome.AsString() != nomeLimpo) {
        if (cliente_.State() == TDataSetState::dsBrowse)
            cliente_.Edit();
        nome.SetAsString(nomeLimpo);
    }
    // Counted after trimming: "Ana" passes, while " Jo " has only two characters and is refused.
    if (nomeLimpo.size() < 3)
        throw EValidationError(QStringLiteral("Informe a Razão Social do cliente corretamente."));

    if (!ValidarEnderecos())
        return false;

    const QString ie = Texto(QStringLiteral("ACGF"));
    const QString uf = Texto(QStringLiteral("AUF"));
    // A failed check here is only a warning, whatever the kind of client. The state is needed
    // because the registration is tested against it.
    if (!ie.isEmpty() && validarIE_ && codUsuario_ != 0) {
        const QString caption = QStringLiteral("Validação dos dados");
        if (uf.isEmpty()) {
            if (!Perguntar(QStringLiteral("Para validar a inscrição estadual é necessário informar a UF. Deseja "
                                          "continuar assim mesmo?"),
                           caption, true))
                return false;
        } else if (!TValidador::IsValidIE(ie, uf)) {
            if (!Perguntar(QStringLiteral("A IE informada parece inválida. Por favor, antes de continuar, verifique "
                                          "no site do SINTEGRA se está correta. Deseja continuar assim mesmo?"),
                           caption, true))
                return false;
        }
    }

    // Clients abroad (EX) and kinds other than N skip the document check altogether.
    if (Strict() && uf != QStringLiteral("EX")) {
        const bool pessoa = Texto(QStringLiteral("ATIPO")) == QStringLiteral("F");
        const QString documento = pessoa ? Texto(QStringLiteral("ACPF")) : Texto(QStringLiteral("ACGC"));
        // A missing document needs the right first and a Yes second; the right differs for persons
        // and companies. A document with digits must be valid, and no question can get round that.
        if (Digitos(documento).isEmpty()) {
            const QString sigla = pessoa ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
            if (!temDireito_(pessoa ? QStringLiteral("CAD_CLI_S_CPF") : QStringLiteral("CAD_CLI_S_CNPJ")))
                throw EValidationError(
                    QStringLiteral("Você não tem permissão para cadastrar um cliente s/ %1.").arg(sigla));
            if (!Perguntar(QStringLiteral("%1 não informado. Deseja continuar mesmo assim?").arg(sigla),
                           QStringLiteral("Validar Dados")))
                return false;
        } else if (pessoa && !TCPF::IsValid(documento, false)) {
            throw EValidationError(QStringLiteral("CPF inválido"));
        } else if (!pessoa && !TCNPJ::IsValid(documento, false)) {
            throw EValidationError(QStringLiteral("CNPJ inválido"));
        }
    }
    return true;
}

// The missing number is refused for every kind, while street and district are refused only when
// strict. Zero is accepted as a number because the test is for null.
bool TValidacaoCliente::ValidarEnderecoPrincipal(bool strict)
{
    // Asked only when a billing address (address 2) is given: the main address must be complete.
    if (Texto(QStringLiteral("AENDERECO")).isEmpty()) {
        if (strict)
            throw EValidationError(QStringLiteral("Endereço não preenchido. Informe corretamente."));
        if (!Perguntar(QStringLiteral("Endereço não preenchido. Deseja continuar mesmo assim?"), kCaptionEndereco))
            return false;
    }
    if (cliente_.FieldByName(QStringLiteral("NNUMERO")).IsNull())
        throw EValidationError(QStringLiteral(
            "Número do endereço não preenchido. Informe corretamente, preenchendo pelo menos com 0(zero)."));
    if (Texto(QStringLiteral("ABAIRRO")).isEmpty()) {
        if (strict)
            throw EValidationError(QStringLiteral("Bairro não preenchido. Informe corretamente."));
        if (!Perguntar(QStringLiteral("Bairro não preenchido. Deseja continuar mesmo assim?"), kCaptionEndereco))
            return false;
    }
    return true;
}

bool TValidacaoCliente::ValidarEnderecos()
{
    const bool strict = Strict();
    if (!ValidarOutrosEnderecos(strict))
        return false;

    // The suffix selects the field set: "" reads AUF and ACEP, "2" reads AUF2 and ACEP2. An
    // address abroad or without a postal code is skipped, and for the second one that also skips
    // ValidarEnderecoPrincipal.
    for (const QString& sufixo : {QString(), QStringLiteral("2")}) {
        const QString uf = Texto(QStringLiteral("AUF") + sufixo);
        const QString cep = Texto(QStringLiteral("ACEP") + sufixo);
        if (uf == QStringLiteral("EX") || cep.isEmpty())
            continue;
        if (!sufixo.isEmpty() && !ValidarEnderecoPrincipal(strict))
            return false;
        if (CEPAceito(cep, uf))
            continue;
        if (strict)
            throw EValidationError(
                QStringLiteral("CEP inválido ou incompativel com a UF informada. Digite-o corretamente."));
        if (!Perguntar(QStringLiteral("CEP inválido. deseja continuar mesmo assim?"), kCaptionEndereco))
            return false;
    }

    if (Texto(QStringLiteral("COD_PAIS")).isEmpty())
        throw EValidationError(QStringLiteral("Código do País não preenchido. informe corretamente."));

    const QString cidade1 = Texto(QStringLiteral("ACIDADE"));
    if (!cidade1.isEmpty() && !CidadeExiste(cidade1))
        throw EValidationError(QStringLiteral("Cidade do endereço de faturamento inválida"));
    const QString cidade2 = Texto(QStringLiteral("ACIDADE2"));
    if (!cidade2.isEmpty() && !CidadeExiste(cidade2))
        throw EValidationError(QStringLiteral("Cidade do endereço de cobrança inválida"));

    // The municipality must belong to the state. The main one is always checked here, the second
    // one only when it is filled in.
    if (strict) {
        TCidades::CheckMunicipioUF(Texto(QStringLiteral("COD_MUNICIPIO")),
                                   TUFs::GetCodigoIBGE(Texto(QStringLiteral("AUF"))));
        const QString municipio2 = Texto(QStringLiteral("COD_MUNICIPIO2"));
        if (!municipio2.isEmpty())
            TCidades::CheckMunicipioUF(municipio2, TUFs::GetCodigoIBGE(Texto(QStringLiteral("AUF2"))));
    }
    return true;
}

// No data set, a closed one or an empty one passes: further addresses are optional, but once there
// is one, exactly one must be marked as principal.
bool TValidacaoCliente::ValidarOutrosEnderecos(bool strict)
{
    if (!enderecos_ || !enderecos_->Active() || enderecos_->IsEmpty())
        return true;
    TDataSet& enderecos = *enderecos_;
    // An open edit is posted before the cursor moves. It stands outside the try, so an error from
    // Post goes to the caller instead of the box below.
    if (enderecos.State() != TDataSetState::dsBrowse)
        enderecos.Post();
    auto texto = [&](const char* campo) { return enderecos.FieldByName(QLatin1String(campo)).AsString().trimmed(); };
    int padroes = 0;
    try {
        // The walk moves the data set's own cursor and does not put it back; after a refusal
        // inside the loop it rests on the offending address.
        for (enderecos.First(); !enderecos.Eof(); enderecos.Next()) {
            const QString local = texto("DESCRICAO");
            const QString prefixo = QStringLiteral("Endereço: %1. ").arg(local);
            // At least four characters are needed: "Casa" passes, "Lar" does not.
            if (local.size() <= 3)
                throw EValidationError(prefixo + QStringLiteral("Informe um nome válido para o local e tente novamente."));
            const QString uf = texto("AUF");
            const QString cep = texto("ACEP");
            if (uf != QStringLiteral("EX") && !cep.isEmpty() && !CEPAceito(cep, uf)) {
                if (strict)
                    throw EValidationError(
                        prefixo + QStringLiteral("CEP inválido ou incompativel com a UF informada. Digite-o corretamente."));
                if (!Perguntar(prefixo + QStringLiteral("CEP inválido. Deseja continuar mesmo assim?"), kCaptionEndereco))
                    return false;
            }
            if (enderecos.FieldByName(QStringLiteral("NNUMERO")).IsNull())
                throw EValidationError(prefixo + QStringLiteral("Número do endereço não preenchido. Informe corretamente, "
                                                                "preenchendo pelo menos com 0(zero)."));
            const QString cidade = texto("ACIDADE");
            if (!cidade.isEmpty() && !CidadeExiste(cidade))
                throw EValidationError(QStringLiteral("Endereço: %1. Cidade inválida. Verifique e tente novamente")
                                           .arg(texto("DESC_TIPO")));
            if (texto("COD_PAIS").isEmpty())
                throw EValidationError(prefixo + QStringLiteral("Código do País não informado. Informe corretamente."));
            if (strict)
                TCidades::CheckMunicipioUF(texto("COD_MUNICIPIO"), TUFs::GetCodigoIBGE(uf));
            if (texto("PRINCIPAL") == QStringLiteral("T"))
                ++padroes;
        }
        // Counted over all rows, so this can be judged only after the walk: no row with PRINCIPAL
        // = T is refused, and so are two.
        if (padroes == 0)
            throw EValidationError(QStringLiteral("Marque um dos endereços como padrão e tente novamente"));
        if (padroes > 1)
            throw EValidationError(
                QStringLiteral("Só será permitido 1(um) endereço padrão. Verifique e tente novamente"));
    } catch (const EValidationError& error) {
        // The refusal is shown here and turned into false, so the caller stops without telling it
        // a second time.
        ErroCadastro(error.Message());
        return false;
    }
    return true;
}

// An invalid code raises, while a valid one missing from the local file is told in a box and
// returns false.
bool TValidacaoCliente::CheckCEPCadastrado(const QString& cep, const QString& uf)
{
    const QString codigo = cep.trimmed();
    // A blank code passes. Abroad any code passes except 99999999, which goes through the same
    // checks as a domestic one.
    if (codigo.isEmpty() || (uf == QStringLiteral("EX") && codigo != QStringLiteral("99999999")))
        return true;
    if (!TValidador::IsValidCEP(codigo, uf))
        throw EValidationError(QStringLiteral("CEP Invalido"));
    TCEPS ceps;
    if (ceps.Exists(codigo))
        return true;
    TMessageRequest box;
    box.Title = QCoreApplication::applicationName();
    box.Text = QStringLiteral(
        "O CEP informado não consta no cadastro de CEPs local. Por favor, cadastre-o e tente novamente");
    box.Icon = QMessageBox::Warning;
    ShowMessageBox(box);
    return false;
}
