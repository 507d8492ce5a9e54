#include "registers/clientes/dmClientes.h"

#include <utility>
#include <vector>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/email/CryptService.h"
#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"
#include "core/text/kwFunc.h"
#include "core/validators/NumDoc.h"
#include "core/validators/Validador.h"
#include "core/validators/ValidadorCampos.h"
#include "platform/data/SQLResolver.h"
#include "platform/data/TransactionAutoStop.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ModalSeam.h"
#include "registers/contascontabeis/dmContasContabeis.h"
#include "shell/empresas/dmEmpresas.h"

namespace {

const QString kCliente = QStringLiteral("ACODCLIENTE");

// The card number (ACARTAO) and its expiry (DDATAVENCIMENTO) are missing on purpose.
const char* const kColunas[] = {
    "ACODCLIENTE", "ACODEMPRESA", "ANOME", "AAPELIDO", "ATIPO", "ACPF", "ACGC", "ACGF", "IND_IE", "ARG",
    "DOC_ESTRANGEIRO", "TIPO_CADASTRO", "PARENT_ID", "NDESCCONV", "CLASSE_ABC", "PERC_ACRESCIMO", "LINATIVO",
    "BLOQUEADO", "LORGAO_PUB", "CONTRIBUINTE_IPI", "CRT", "SEMPRE_DESTACA_IMPOSTO", "NAO_DESTAC_REF_PROD_NFE",
    "LCLIENTE_MATRIZ", "INSCR_SUFRAMA", "DVALID_INSCR_SUFRAMA", "DCADASTRO", "DNASCIMENTO", "SEXO",
    "FORMA_TRATAMENTO", "ANOMEMAE", "ANATURALIDADE", "AREFERENCIAS", "NRENDIMENTOS", "ACARGO", "ACONTATO",
    "AENDERECO", "NNUMERO", "ABAIRRO", "ACIDADE", "AUF", "ACEP", "COD_MUNICIPIO", "COD_PAIS",
    "APONTO_REFERENCIA", "ROTA_ID", "AENDERECO2", "NNUMERO2", "ABAIRRO2", "ACIDADE2", "AUF2", "ACEP2",
    "COD_MUNICIPIO2", "COD_PAIS2", "APONTO_REFERENCIA2", "AFONE", "AFAX", "ACELULAR", "WHATSAPP", "AEMAIL",
    "EMAIL_NFE", "ASITE", "INSTAGRAM", "FACEBOOK", "TWITTER", "VENDEDOR_ID", "CORRETOR_ID", "TRANSPORTADORA_ID",
    "GRUPO_ID", "PAGAMENTO", "PERFIL_PGTO_ID", "PRAZO_ID", "DIA_PGTO", "TIPO_PARCELAMENTO", "NLIMITECREDITO",
    "NSALDO", "NVALORULTCOMPRA", "DDATAULTIMACOMPRA", "CONTA_CREDITO_ID", "CONTA_ADM_CARTAO_ID",
    "AGENTE_COBRANCA_ID", "PERC_TAXA_DEB", "PERC_TAXA_CRED", "PERC_TAXA_PARC", "QTDE_DIAS_GER_CR_ADM",
    "ANTECIP_CR_AUTO_ADM", "ACODBANCO", "AAGENCIA", "ACONTA", "CHAVE_REQUISICAO_VFPE", "OBSERVACOES", "MD5",
};

struct TRotulo {
    const char* coluna;
    const char* rotulo;
    const char* formato;
};

const TRotulo kRotulos[] = {
    {"ACODCLIENTE", "Código", "000000"},
    {"ANOME", "Nome", nullptr},
    {"AAPELIDO", "Apelido", nullptr},
    {"ATIPO", "Tipo", nullptr},
    {"ACPF", "CPF", nullptr},
    {"ACGC", "CNPJ", nullptr},
    {"ACGF", "CGF", nullptr},
    {"IND_IE", "Indicador IE", nullptr},
    {"ARG", "RG", nullptr},
    {"TIPO_CADASTRO", "Tipo Cadastro", nullptr},
    {"NDESCCONV", "% Desc. Convênio", "##0.00"},
    {"CLASSE_ABC", "Tabela de Preços", nullptr},
    {"PERC_ACRESCIMO", "% Acréscimo", "##0.00"},
    {"LINATIVO", "Inativo", nullptr},
    {"BLOQUEADO", "Bloqueado", nullptr},
    {"LORGAO_PUB", "Orgão Público", nullptr},
    {"CONTRIBUINTE_IPI", "Contribuinte do IPI", nullptr},
    {"CRT", "CRT ", nullptr},
    {"SEMPRE_DESTACA_IMPOSTO", "Sempre Destaca Imposto?", nullptr},
    {"INSCR_SUFRAMA", "Inscr. SUFRAMA", nullptr},
    {"DVALID_INSCR_SUFRAMA", "Data Val. SUFRAMA", "dd/mm/yyyy"},
    {"DCADASTRO", "Data Cadastro", "dd/mm/yyyy"},
    {"DNASCIMENTO", "Data de Nascimento", "dd/mm/yyyy"},
    {"SEXO", "Sexo", nullptr},
    {"FORMA_TRATAMENTO", "Forma Tratamento", nullptr},
    {"ANOMEMAE", "Nome Mãe", nullptr},
    {"ANATURALIDADE", "Naturalidade", nullptr},
    {"NRENDIMENTOS", "Rendimentos", "#,###,##0.00"},
    {"ACARGO", "Cargo", nullptr},
    {"ACONTATO", "Contato", nullptr},
    {"AENDERECO", "Endereço", nullptr},
    {"NNUMERO", "Número", nullptr},
    {"ABAIRRO", "Bairro", nullptr},
    {"ACIDADE", "Cidade", nullptr},
    {"AUF", "UF", nullptr},
    {"ACEP", "CEP", nullptr},
    {"COD_MUNICIPIO", "Cód. Município", nullptr},
    {"COD_PAIS", "Cód. País", nullptr},
    {"APONTO_REFERENCIA", "Ponto de Ref.", nullptr},
    {"AENDERECO2", "Endereço Cobrança", nullptr},
    {"NNUMERO2", "Número Cobrança", nullptr},
    {"ABAIRRO2", "Bairro Cobrança", nullptr},
    {"ACIDADE2", "Cidade Cobrança", nullptr},
    {"AUF2", "UF Cobrança", nullptr},
    {"ACEP2", "CEP Cobrança", nullptr},
    {"COD_MUNICIPIO2", "Cód. Município Cobrança", nullptr},
    {"COD_PAIS2", "Cód. País Cobrança", nullptr},
    {"APONTO_REFERENCIA2", "Ponto de Ref. Cobrança", nullptr},
    {"AFONE", "Fone", nullptr},
    {"AFAX", "Fax", nullptr},
    {"ACELULAR", "Celular", nullptr},
    {"WHATSAPP", "Whatsapp", nullptr},
    {"AEMAIL", "E-Mail Cobrança", nullptr},
    {"EMAIL_NFE", "E-Mail NF-e", nullptr},
    {"ASITE", "Web Site", nullptr},
    {"INSTAGRAM", "Instagram", nullptr},
    {"FACEBOOK", "Facebook", nullptr},
    {"TWITTER", "Twitter", nullptr},
    {"VENDEDOR_ID", "Cód. Vendedor", nullptr},
    {"CORRETOR_ID", "Cód. Corretor", nullptr},
    {"TRANSPORTADORA_ID", "Cód Transp.", nullptr},
    {"PAGAMENTO", "Forma Pgto", nullptr},
    {"PERFIL_PGTO_ID", "Cód. Perfil PGTO", nullptr},
    {"PRAZO_ID", "Cód. Prazo", nullptr},
    {"DIA_PGTO", "Dia Pgto", nullptr},
    {"NLIMITECREDITO", "Vr. Limite", "#,###,##0.00"},
    {"NSALDO", "Vr. Saldo", "#,###,##0.00"},
    {"NVALORULTCOMPRA", "Vr. Ult. Compra", "#,###,##0.00"},
    {"DDATAULTIMACOMPRA", "Data Ult. Compra", "dd/mm/yyyy"},
    {"CONTA_CREDITO_ID", "Cód. Conta", nullptr},
    {"PERC_TAXA_DEB", nullptr, "##0.00"},
    {"PERC_TAXA_CRED", nullptr, "##0.00"},
    {"ACODBANCO", "Banco", nullptr},
    {"AAGENCIA", "Agência", nullptr},
    {"ACONTA", "Conta Corrente", nullptr},
    {"OBSERVACOES", "Observações", nullptr},
};

// Client columns whose change is carried to the suppliers made from the client.
const std::pair<const char*, const char*> kParesFornecedor[] = {
    {"ANOME", "arazaosocial"}, {"AAPELIDO", "afantasia"}, {"AENDERECO", "aendereco"}, {"NNUMERO", "nnumero"},
    {"ABAIRRO", "abairro"},    {"ACIDADE", "acidade"},    {"AUF", "auf"},             {"ACEP", "acep"},
    {"AFONE", "afone"},        {"AEMAIL", "aemail"},      {"ARG", "arg"},             {"ACGF", "acgf"},
    {"IND_IE", "ind_ie"},
};

void EnsureStarted(TIBTransaction* transaction)
{
    if (!transaction->InTransaction())
        transaction->StartTransaction();
}

// The text of a field for the row digest: the text itself, or empty for Null.
QString DigestText(const TField& field)
{
    return field.IsNull() ? QString() : field.AsString();
}

// The value a column is written with: the new one when changed in this write, else the old one.
QString Resulting(const TField& field)
{
    const QVariant value = TSQLResolver::FieldChanged(field) ? field.NewValue() : field.OldValue();
    return VarIsClear(value) ? QString() : value.toString().trimmed();
}

QString NewText(const TField& field)
{
    const QVariant value = field.NewValue();
    return VarIsClear(value) ? QString() : value.toString().trimmed();
}

// The salesperson table's type and inactive flag of a code; false when there is no such code.
bool LerVendedor(TIBDatabase* database, TIBTransaction* transaction, const QVariant& codigo, QString& tipo,
                 QString* inativo)
{
    EnsureStarted(transaction);
    TIBSQL query(database, transaction);
    query.SetSQL(inativo ? QStringLiteral("select atipo_vendedor, inativo from vendedores where acodvendedor = :acodvendedor")
                         : QStringLiteral("select atipo_vendedor from vendedores where acodvendedor = :acodvendedor"));
    query.ParamByName(QStringLiteral("acodvendedor")).SetAsVariant(codigo);
    query.ExecQuery();
    const bool found = !query.Eof();
    if (found) {
        tipo = query.Fields()[0].AsTrimString();
        if (inativo)
            *inativo = query.Fields()[1].AsTrimString();
    }
    query.Close();
    return found;
}

}  // namespace

QString TClientes::SelectFields()
{
    QStringList colunas;
    for (const char* coluna : kColunas)
        colunas << QStringLiteral("c.") + QLatin1String(coluna).toString().toLower();
    return colunas.join(QStringLiteral(", "));
}

TClientes::TClientes(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TPessoas(owner, database, transaction)
{
    Bind(IBQuery1);
    // Rows are read in the look-up session, which ends once the packet is read; changes are
    // written in the module's transaction, which the caller commits.
    qryDados.SetTransaction(trsConsulta.get());
    // Only reads and the code generator go through the look-up session: read-only, its start
    // does not write the database header, and it still sees what other stations committed.
    trsConsulta->SetParamsText(QStringLiteral("read_committed\nrec_version\nnowait\nread"));
    qryDados.SelectFields = SelectFields();
    qryDados.Table = QStringLiteral("cliente c");
    qryDados.Where = {QStringLiteral("c.acodcliente = :acodcliente")};
    qryDados.BuildSQL();

    dspDados.UpdateTransaction = Transaction();
    dspDados.OnGetTableName = [this](TDataSetProvider&, TDataSet& source, QString& tableName) {
        if (IsClientRow(source))
            tableName = QStringLiteral("CLIENTE");
    };
    dspDados.OnUpdateData = [](TDataSetProvider&, TClientDataSet& data) {
        TField& codigo = data.FieldByName(kCliente);
        codigo.ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
        codigo.Required = false;
    };
    dspDados.OnUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta, TUpdateKind kind) {
        qryDadosUpdateRecord(source, delta, kind);
    };
    dspDados.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet& source, TClientDataSet& delta,
                                        TUpdateKind kind) { dspDadosAfterUpdateRecord(source, delta, kind); };

    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    cdsDados.AfterOpen = [this](TDataSet& dataSet) { cdsDadosAfterOpen(dataSet); };
    cdsDados.OnNewRecord = [this](TDataSet& dataSet) { cdsDadosNewRecord(dataSet); };
    cdsDados.BeforePost = [this](TDataSet& dataSet) { cdsDadosBeforePost(dataSet); };
    cdsDados.OnReconcileError = [this](TClientDataSet& dataSet, const Exception& error, TUpdateKind kind,
                                       TReconcileAction& action) {
        cdsDadosReconcileError(dataSet, error, kind, action);
    };
}

TClientes::~TClientes()
{
    cdsDados.AfterOpen = nullptr;
    cdsDados.Close();
    IBQuery1.Close();
    if (trsConsulta->InTransaction())
        trsConsulta->Rollback();
}

// ---------------------------------------------------------------- opening

// The callers have just built the statement (and set its parameters).
void TClientes::Reopen()
{
    cdsDados.Close();
    cdsDados.Open();
}

void TClientes::SetCompanyCondition()
{
    qryDados.Where = {QStringLiteral("c.acodempresa = :acodempresa")};
}

bool TClientes::OpenByKey(const QVariant& key)
{
    cdsDados.Close();
    SetCompanyCondition();
    // A Null key takes the same prepared statement: a code equal to Null finds no row.
    qryDados.Where << QStringLiteral("c.acodcliente = :acodcliente");
    // The next client's look-up keeps the text built for the last one.
    if (!SQLPorChaveVale()) {
        qryDados.BuildSQL();
        GuardarSQLPorChave();
    }
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    qryDados.ParamByName(QStringLiteral("acodcliente")).SetAsVariant(VarIsClear(key) ? VarNull() : key);
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TClientes::SQLPorChaveVale() const
{
    const TSQLPorChave& s = sqlPorChave_;
    return !s.sql.isEmpty() && qryDados.SQL() == s.sql && qryDados.Where == s.where
           && qryDados.Distinct == s.distinct && qryDados.SelectFields == s.select && qryDados.Table == s.table
           && qryDados.GroupBy == s.groupBy && qryDados.Having == s.having && qryDados.OrderBy == s.orderBy;
}

void TClientes::GuardarSQLPorChave()
{
    sqlPorChave_ = {qryDados.Distinct, qryDados.SelectFields, qryDados.Table, qryDados.GroupBy,
                    qryDados.Having,   qryDados.OrderBy,      qryDados.SQL(), qryDados.Where};
}

bool TClientes::OpenAll(const QString& orderBy, int flags)
{
    cdsDados.Close();
    SetCompanyCondition();
    if (flags != -1 && flags != 7) {
        if (flags & fConvenio)
            qryDados.Where << QStringLiteral("c.tipo_cadastro = 'C'");
        QStringList tipos;
        if (flags & fFisica)
            tipos << QStringLiteral("'F'");
        if (flags & fJuridica)
            tipos << QStringLiteral("'J'");
        if (!tipos.isEmpty())
            qryDados.Where << QStringLiteral("c.atipo in (%1)").arg(tipos.join(QStringLiteral(", ")));
    }
    qryDados.OrderBy = orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TClientes::OpenByCPF(const QString& cpf)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("c.acpf = :acpf")};
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acpf")).SetAsString(cpf);
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TClientes::OpenByCodigoTipos(int codigo, const QString& kinds)
{
    cdsDados.Close();
    SetCompanyCondition();
    qryDados.Where << QStringLiteral("c.acodcliente = :acodcliente");
    if (!kinds.trimmed().isEmpty()) {
        QStringList letras;
        for (const QChar letra : {u'N', u'C', u'Q', u'A'})
            if (kinds.contains(letra))
                letras << QStringLiteral("'%1'").arg(letra);
        // A text that names no kind finds no client.
        qryDados.Where << (letras.isEmpty() ? QStringLiteral("1 = 0")
                                            : QStringLiteral("c.tipo_cadastro in (%1)").arg(letras.join(u',')));
    }
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    qryDados.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(codigo);
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TClientes::Exists(const QVariant& key)
{
    if (VarIsClear(key))
        return false;
    EnsureStarted(Transaction());
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral("select count(*) from cliente where acodcliente = :acodcliente"));
    query.ParamByName(QStringLiteral("acodcliente")).SetAsVariant(key);
    query.ExecQuery();
    const bool found = query.Fields()[0].AsInteger() > 0;
    query.Close();
    return found;
}

bool TClientes::GetNomeConvenio(const QString& codigo, QString& nome)
{
    nome.clear();
    bool numero = false;
    const int valor = codigo.trimmed().toInt(&numero);
    if (!numero)
        return false;
    TIBTransaction* transaction = Connection().GetTransaction();
    EnsureStarted(transaction);
    TIBSQL query(Connection().GetDatabase(), transaction);
    query.SetSQL(QStringLiteral(
        "select anome from cliente where acodcliente = :acodcliente and tipo_cadastro = 'C'"));
    query.ParamByName(QStringLiteral("acodcliente")).SetAsInteger(valor);
    query.ExecQuery();
    const bool found = !query.Eof();
    if (found)
        nome = query.Fields()[0].AsString();
    query.Close();
    return found;
}

// ---------------------------------------------------------------- field events

void TClientes::qryDadosAfterOpen(TDataSet& dataSet)
{
    // Labels, formats and masks stay on the fields an open keeps.
    if (!rotulosDados_.Novos(dataSet))
        return;
    TPessoas::qryDadosAfterOpen(dataSet);
    for (const TRotulo& r : kRotulos) {
        TField& field = dataSet.FieldByName(QLatin1String(r.coluna));
        if (r.rotulo)
            field.DisplayLabel = QString::fromUtf8(r.rotulo);
        if (r.formato)
            field.DisplayFormat = QString::fromUtf8(r.formato);
    }
}

void TClientes::cdsDadosAfterOpen(TDataSet& dataSet)
{
    // Every open brings the columns' own Required again; the validators stay on the fields.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    if (camposDados_.Novos(dataSet))
        PrepararCamposDados(dataSet);
}

void TClientes::PrepararCamposDados(TDataSet& dataSet)
{
    const std::pair<const char*, void (*)(TField&)> validacoes[] = {
        {"ACGF", TValidadorCampos::ValidateDigits},
        {"NNUMERO", TValidadorCampos::ValidateDigits},
        {"NNUMERO2", TValidadorCampos::ValidateDigits},
        {"NDESCCONV", TValidadorCampos::ValidatePercent},
        {"PERC_ACRESCIMO", TValidadorCampos::ValidatePercent},
        {"ACEP", TValidadorCampos::ValidateCEP},
        {"COD_MUNICIPIO", TValidadorCampos::ValidateCodigoMunicipio},
        {"COD_MUNICIPIO2", TValidadorCampos::ValidateCodigoMunicipio},
        {"AFONE", TValidadorCampos::ValidateTelefone},
        {"AFAX", TValidadorCampos::ValidateTelefone},
        {"ACELULAR", TValidadorCampos::ValidateTelefone},
        {"WHATSAPP", TValidadorCampos::ValidateTelefone},
        {"AEMAIL", TValidadorCampos::ValidateEmail},
        {"EMAIL_NFE", TValidadorCampos::ValidateEmail},
        {"ASITE", TValidadorCampos::ValidateURL},
    };
    for (const auto& [coluna, validar] : validacoes)
        dataSet.FieldByName(QLatin1String(coluna)).OnValidate = validar;
}

void TClientes::cdsDadosNewRecord(TDataSet& dataSet)
{
    const std::pair<const char*, QVariant> padroes[] = {
        {"ACODEMPRESA", GetCodEmpresaAtualText()},
        {"ATIPO", QStringLiteral("F")},
        {"IND_IE", QStringLiteral("9")},
        {"TIPO_CADASTRO", QStringLiteral("N")},
        {"CLASSE_ABC", QStringLiteral("C")},
        {"PERC_ACRESCIMO", 0},
        {"LINATIVO", QStringLiteral("F")},
        {"BLOQUEADO", QStringLiteral("F")},
        {"LORGAO_PUB", QStringLiteral("F")},
        {"CRT", QStringLiteral("3")},
        {"SEMPRE_DESTACA_IMPOSTO", QStringLiteral("F")},
        {"NAO_DESTAC_REF_PROD_NFE", QStringLiteral("F")},
        {"LCLIENTE_MATRIZ", QStringLiteral("T")},
        {"DCADASTRO", QDateTime(QDate::currentDate(), QTime(0, 0))},
        {"NNUMERO", 0},
        {"COD_PAIS", QStringLiteral("1058")},
        {"NNUMERO2", 0},
        {"COD_PAIS2", QStringLiteral("1058")},
        {"DIA_PGTO", 10},
        {"TIPO_PARCELAMENTO", QStringLiteral("S")},
        {"NLIMITECREDITO", 0},
        {"NSALDO", 0},
        {"NVALORULTCOMPRA", 0},
        {"QTDE_DIAS_GER_CR_ADM", 0},
        {"ANTECIP_CR_AUTO_ADM", QStringLiteral("F")},
    };
    for (const auto& [coluna, valor] : padroes)
        dataSet.FieldByName(QLatin1String(coluna)).SetValue(valor);
}

void TClientes::cdsDadosBeforePost(TDataSet& dataSet)
{
    TField& numero = dataSet.FieldByName(QStringLiteral("NNUMERO"));
    TField& numero2 = dataSet.FieldByName(QStringLiteral("NNUMERO2"));
    if (numero.IsNull() || numero2.IsNull())
        throw EValidationError(QStringLiteral("O campo número é requerido. Coloque pelo menos um 0(zero)"));
    if (numero.AsInteger() < 0)
        throw EValidationError(QStringLiteral("Número do endereço de faturamento inválido. Caso não tenha número "
                                              "informe 0(zero). Corrija e tente novamente."));
    if (numero2.AsInteger() < 0)
        throw EValidationError(QStringLiteral("Número do endereço de cobrança inválido. Caso não tenha número "
                                              "informe 0(zero). Corrija e tente novamente."));
    const QString cnpj = dataSet.FieldByName(QStringLiteral("ACGC")).AsString();
    if (!cnpj.trimmed().isEmpty() && !TCNPJ::IsValid(cnpj, false))
        throw EValidationError(QStringLiteral("CNPJ inválido. Corrija e tente novamente."));
    const QString cpf = dataSet.FieldByName(QStringLiteral("ACPF")).AsString();
    if (!cpf.trimmed().isEmpty() && !TCPF::IsValid(cpf, false))
        throw EValidationError(QStringLiteral("CPF inválido. Corrija e tente novamente."));

    QString tipo;
    const QVariant vendedor = dataSet.FieldByName(QStringLiteral("VENDEDOR_ID")).Value();
    if (!VarIsClear(vendedor)) {
        if (!LerVendedor(Database(), Transaction(), vendedor, tipo, nullptr))
            throw EValidationError(QStringLiteral("Vendedor não cadastrado. Verifique e tente novamente"));
        if (tipo != QLatin1String("V"))
            throw EValidationError(QStringLiteral(
                "O código informado no campo VENDEDOR corresponde a um corretor. Verifique e tente novamente"));
    }
    const QVariant corretor = dataSet.FieldByName(QStringLiteral("CORRETOR_ID")).Value();
    if (!VarIsClear(corretor)) {
        if (!LerVendedor(Database(), Transaction(), corretor, tipo, nullptr))
            throw EValidationError(QStringLiteral("Corretor não cadastrado. Verifique e tente novamente"));
        if (tipo != QLatin1String("C"))
            throw EValidationError(QStringLiteral(
                "O código informado no campo CORRETOR corresponde a um vendedor. Verifique e tente novamente"));
    }

    TField& cgf = dataSet.FieldByName(QStringLiteral("ACGF"));
    if (!cgf.AsString().trimmed().isEmpty())
        cgf.SetAsString(OnlyDigits(cgf.AsString()));

    TValidadorCampos::ValidateEmail(dataSet.FieldByName(QStringLiteral("AEMAIL")));
    TValidadorCampos::ValidateEmail(dataSet.FieldByName(QStringLiteral("EMAIL_NFE")));
    TValidadorCampos::ValidateURL(dataSet.FieldByName(QStringLiteral("ASITE")));
}

// The database keeps one client per CPF and per CNPJ and IE: when another station saved the same
// document at the same moment, the engine refuses this row naming the document's table (or its
// trigger), and the clerk reads the same text as for a duplicate found before saving.
QString TClientes::TextoErroGravacao(const Exception& error)
{
    const QString texto = error.Message();
    if (texto.contains(QLatin1String("CLIENTE_CPF_UNICO"), Qt::CaseInsensitive))
        return QStringLiteral("Já existe um registro cadastrado com o mesmo CPF");
    if (texto.contains(QLatin1String("CLIENTE_CNPJ_UNICO"), Qt::CaseInsensitive))
        return QStringLiteral("Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente");
    return texto;
}

void TClientes::cdsDadosReconcileError(TClientDataSet&, const Exception& error, TUpdateKind, TReconcileAction& action)
{
    ShowMessageBox({QStringLiteral("Erro aplicando alterações"), TextoErroGravacao(error), QMessageBox::Critical});
    action = TReconcileAction::raAbort;
}

void TClientes::ValidateVendedor(TField& field)
{
    if (field.IsNull())
        return;
    QString tipo;
    QString inativo;
    if (!LerVendedor(Database(), Transaction(), field.Value(), tipo, &inativo))
        throw EValidationError(QStringLiteral("Vendedor não cadastrado e/ou inválido."));
    if (inativo == QLatin1String("T"))
        throw EValidationError(QStringLiteral("Vendedor inativo. Escolha outro e tente novamente."));
    if (tipo != QLatin1String("V"))
        throw EValidationError(
            QStringLiteral("O código informado não corresponde a um vendedor. Verifique e tente novamente."));
}

void TClientes::ValidateCorretor(TField& field)
{
    if (field.IsNull())
        return;
    QString tipo;
    QString inativo;
    if (!LerVendedor(Database(), Transaction(), field.Value(), tipo, &inativo))
        throw EValidationError(QStringLiteral("Corretor não cadastrado e/ou inválido."));
    if (inativo == QLatin1String("T"))
        throw EValidationError(QStringLiteral("Corretor inativo, escolha outro e tente novamente."));
    if (tipo != QLatin1String("C"))
        throw EValidationError(
            QStringLiteral("O código informado não corresponde a um corretor, verifique e tente novamente."));
}

void TClientes::ValidateCNPJField(TField& field)
{
    TCNPJ::Validate(field.AsString(), false);
}

// ---------------------------------------------------------------- writing

int TClientes::CountInConsulta(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params)
{
    EnsureStarted(trsConsulta.get());
    TIBSQL query(Database(), trsConsulta.get());
    query.SetSQL(sql);
    for (const auto& [name, value] : params)
        query.ParamByName(name).SetAsVariant(value);
    query.ExecQuery();
    const int count = query.Fields()[0].AsInteger();
    query.Close();
    return count;
}

void TClientes::CheckDuplicatesOnInsert(TClientDataSet& delta)
{
    const QString cpf = NewText(delta.FieldByName(QStringLiteral("ACPF")));
    if (!cpf.isEmpty()
        && CountInConsulta(QStringLiteral("select count(*) from cliente where acpf = :acpf"), {{"acpf", cpf}}) > 0)
        throw EValidationError(QStringLiteral("Já existe um registro cadastrado com o mesmo CPF"));
    const QString cnpj = NewText(delta.FieldByName(QStringLiteral("ACGC")));
    if (cnpj.isEmpty())
        return;
    const QString ie = NewText(delta.FieldByName(QStringLiteral("ACGF")));
    const int count = ie.isEmpty()
        ? CountInConsulta(QStringLiteral("select count(*) from cliente where acgc = :acgc and acgf is null"),
                          {{"acgc", cnpj}})
        : CountInConsulta(QStringLiteral("select count(*) from cliente where acgc = :acgc and acgf = :acgf"),
                          {{"acgc", cnpj}, {"acgf", ie}});
    if (count > 0)
        throw EValidationError(QStringLiteral("Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente"));
}

void TClientes::CheckDuplicatesOnModify(TClientDataSet& delta)
{
    const QVariant codigo = delta.FieldByName(kCliente).OldValue();
    const TField& cpfField = delta.FieldByName(QStringLiteral("ACPF"));
    if (TSQLResolver::FieldChanged(cpfField)) {
        const QString cpf = NewText(cpfField);
        if (!cpf.isEmpty()
            && CountInConsulta(QStringLiteral("select count(*) from cliente where acpf = :acpf "
                                              "and acodcliente <> :acodcliente"),
                               {{"acpf", cpf}, {"acodcliente", codigo}}) > 0)
            throw EValidationError(QStringLiteral("Já existe um registro cadastrado com o mesmo CPF"));
    }
    const TField& cnpjField = delta.FieldByName(QStringLiteral("ACGC"));
    const TField& ieField = delta.FieldByName(QStringLiteral("ACGF"));
    if (!TSQLResolver::FieldChanged(cnpjField) && !TSQLResolver::FieldChanged(ieField))
        return;
    // As on insert, a client without CNPJ (a person) has nothing to collide with.
    const QString cnpj = Resulting(cnpjField);
    if (cnpj.isEmpty())
        return;
    const QString ie = Resulting(ieField);
    const int count = ie.isEmpty()
        ? CountInConsulta(QStringLiteral("select count(*) from cliente where acodcliente <> :acodcliente "
                                         "and acgc = :acgc and acgf is null"),
                          {{"acodcliente", codigo}, {"acgc", cnpj}})
        : CountInConsulta(QStringLiteral("select count(*) from cliente where acodcliente <> :acodcliente "
                                         "and acgc = :acgc and acgf = :acgf"),
                          {{"acodcliente", codigo}, {"acgc", cnpj}, {"acgf", ie}});
    if (count > 0)
        throw EValidationError(QStringLiteral("Já existe um registro com o mesmo CNPJ e IE. Verifique e tente novamente"));
}

void TClientes::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind, bool& applied)
{
    TPessoas::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    if (!IsClientRow(source))
        return;
    if (kind == TUpdateKind::ukModify) {
        CheckDuplicatesOnModify(delta);
        return;
    }
    if (kind != TUpdateKind::ukInsert)
        return;
    CheckDuplicatesOnInsert(delta);
    TField& codigo = delta.FieldByName(kCliente);
    if (VarIsClear(codigo.NewValue())) {
        EnsureStarted(trsConsulta.get());
        TIBSQL& gen = trsConsulta->KeptStatement(Database(), QStringLiteral("select gen_id(clientes_idgen, 1) from rdb$database"));
        gen.ExecQuery();
        codigo.SetNewValue(gen.Fields()[0].AsInteger());
        gen.Close();
    }
    // The ledger account is written with the client, so it stands or falls with it.
    if (Config().GetCodCliente() == 4)
        TContasContabeis::GetContaCliente(Database(), Transaction(), codigo.NewValue().toInt());
}

void TClientes::qryDadosUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    if (!IsClientRow(source) || kind == TUpdateKind::ukDelete)
        return;
    QString digest;
    CalcMD5(digest);
    delta.FieldByName(QStringLiteral("MD5")).SetNewValue(digest);
}

void TClientes::dspDadosAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind)
{
    if (!IsClientRow(source) || kind != TUpdateKind::ukModify)
        return;
    QStringList sets;
    std::vector<std::pair<QString, QVariant>> values;
    for (const auto& [coluna, colunaFornecedor] : kParesFornecedor) {
        const TField& field = delta.FieldByName(QLatin1String(coluna));
        if (!TSQLResolver::FieldChanged(field))
            continue;
        const QString nome = QLatin1String(colunaFornecedor);
        sets << QStringLiteral("%1 = :%1").arg(nome);
        values.emplace_back(nome, field.NewValue());
    }
    if (sets.isEmpty())
        return;
    TIBSQL update(Database(), dspDados.UpdateTransaction);
    update.SetSQL(QStringLiteral("update fornecedor set %1 where cliente_id = :cliente_id").arg(sets.join(u',')));
    for (const auto& [nome, valor] : values)
        update.ParamByName(nome).SetAsVariant(valor);
    update.ParamByName(QStringLiteral("cliente_id")).SetAsVariant(delta.FieldByName(kCliente).OldValue());
    update.ExecQuery();
    update.Close();
}

// The duplicate checks read trsConsulta through statements, which do not end it by themselves.
void TClientes::dspDadosAfterApplyUpdates()
{
    TPessoas::dspDadosAfterApplyUpdates();
    if (trsConsulta->InTransaction() && TTransactionAutoStop::OpenDataSets(*trsConsulta) == 0)
        trsConsulta->Rollback();
}

void TClientes::CalcMD5(QString& digest)
{
    QString text = GetLocalConfig().GetPrefixoIntegridadeRegistro();
    for (const char* coluna : {"ANOME", "ACGC", "ACGF"})
        text += DigestText(FieldByName(QLatin1String(coluna)));
    digest = TCryptService::MD5(text);
}

// ---------------------------------------------------------------- credit and supplier

bool TClientes::CheckSituacaoCredito(int tipo, int& diasAtraso, int& emAtraso, int& emProtesto, int& emAdvogado,
                                     int& devolvidos, int& slot1, int& slot2, int& slot3, int& slot4, int& slot5)
{
    IBQuery1.Close();
    IBQuery1.SetSQL(tipo == 1 ? QStringLiteral("select * from situacao_emitente_cr (:cliente_id)")
                              : QStringLiteral("select * from situacao_cliente_cr (:cliente_id)"));
    EnsureStarted(Transaction());
    IBQuery1.ParamByName(QStringLiteral("cliente_id")).SetAsInteger(GetCodigo().toInt());
    IBQuery1.ExecQuery();
    auto valor = [this](const char* nome) { return IBQuery1.FieldByName(QLatin1String(nome)).AsInteger(); };
    diasAtraso = valor("Dias_Atraso");
    emAtraso = valor("Em_Atraso");
    emProtesto = valor("Em_Protesto");
    emAdvogado = valor("Em_Advogado");
    devolvidos = valor("Devolvidos");
    slot1 = valor("SLOT1");
    slot2 = valor("SLOT2");
    slot3 = valor("SLOT3");
    slot4 = valor("SLOT4");
    slot5 = valor("SLOT5");
    IBQuery1.Close();
    if (emAtraso != 0 && diasAtraso > Config().GetDiasAtrasoContas())
        return false;
    for (int contagem : {emProtesto, emAdvogado, devolvidos, slot1, slot2, slot3, slot4, slot5})
        if (contagem != 0)
            return false;
    return true;
}

void TClientes::CheckContaCredito(const QVariant& contaId)
{
    if (VarIsClear(contaId))
        return;
    EnsureStarted(Transaction());
    TIBSQL query(Database(), Transaction());
    query.SetSQL(QStringLiteral(
        "select c.acodcliente, c.anome from cliente c where c.conta_credito_id = :conta_credito_id"));
    query.ParamByName(QStringLiteral("conta_credito_id")).SetAsVariant(contaId);
    query.ExecQuery();
    if (query.Eof()) {
        query.Close();
        return;
    }
    const int codigo = query.Fields()[0].AsInteger();
    const QString nome = query.Fields()[1].AsString();
    query.Close();
    const QVariant atual = GetCodigo();
    if (VarIsClear(atual) || atual.toInt() != codigo)
        throw Exception(QStringLiteral("Atenção, esta conta já faz referencia ao cliente: %1-%2").arg(codigo).arg(nome));
}

void TClientes::CriarFornecedor()
{
    QString documento = GetCGC().trimmed();
    if (documento.isEmpty())
        documento = GetCPF().trimmed();
    if (documento.isEmpty())
        throw EOperacaoInvalida(QStringLiteral("Não é possível criar um fornecedor a partir deste cliente. O cliente "
                                               "não está cadastrado ou não tem CNPJ/CPF informado"));
    EnsureStarted(Transaction());
    {
        TIBSQL existente(Database(), Transaction());
        existente.SetSQL(QStringLiteral(
            "select first 1 acodfornecedor, arazaosocial from fornecedor where acodempresa = :acodempresa "
            "and (acgc = :cnpj or acpf = :cpf) order by acodfornecedor"));
        existente.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
        existente.ParamByName(QStringLiteral("cnpj")).SetAsString(documento);
        existente.ParamByName(QStringLiteral("cpf")).SetAsString(documento);
        existente.ExecQuery();
        if (!existente.Eof()) {
            const QString codigo = ZeroPad(existente.Fields()[0].AsInteger(), 5);
            const QString razao = existente.Fields()[1].AsString();
            existente.Close();
            throw EOperacaoInvalida(
                QStringLiteral("Já existe um fornecedor %1 - %2 referente a este cliente.").arg(codigo, razao));
        }
        existente.Close();
    }

    TSaveGuard guard(*Transaction());
    TIBSQL gen(Database(), Transaction());
    gen.SetSQL(QStringLiteral("select gen_id(fornecedores_idgen, 1) from rdb$database"));
    gen.ExecQuery();
    const int codFornecedor = gen.Fields()[0].AsInteger();
    gen.Close();

    QString uf = GetUF().trimmed();
    if (!TValidador::IsValidUF(uf))
        uf = Empresas().GetUF();
    const QString cpf = GetCPF();
    const QString cnpj = GetCGC();
    const QString estrangeiro = GetDocEstrangeiro();

    TIBSQL insert(Database(), Transaction());
    insert.SetSQL(QStringLiteral(
        "insert into fornecedor (acodfornecedor, arazaosocial, afantasia, aendereco, nnumero, abairro, acidade, auf, "
        "acep, afone, atipo, cod_municipio, cod_pais, atipocadastro, prz_entrg, acodempresa, acpf, acgc, arg, acgf, "
        "ind_ie, observacoes, cliente_id, aemail, email_nfe, crt, doc_estrangeiro, whatsapp, instagram, facebook, "
        "twitter, nao_destac_ref_prod_nfe, ncomissao_varejo, ncomissao_atacado) values (:acodfornecedor, "
        ":arazaosocial, :afantasia, :aendereco, :nnumero, :abairro, :acidade, :auf, :acep, :afone, :atipo, "
        ":cod_municipio, :cod_pais, 'F', 0, :acodempresa, :acpf, :acgc, :arg, :acgf, :ind_ie, :observacoes, "
        ":cliente_id, :aemail, :email_nfe, :crt, :doc_estrangeiro, :whatsapp, :instagram, :facebook, :twitter, "
        ":nao_destac_ref_prod_nfe, null, null) returning acodfornecedor"));
    auto param = [&insert](const char* nome, const QVariant& valor) {
        insert.ParamByName(QLatin1String(nome)).SetAsVariant(valor);
    };
    param("acodfornecedor", codFornecedor);
    param("arazaosocial", VariantOf("ANOME"));
    param("afantasia", VariantOf("AAPELIDO"));
    param("aendereco", VariantOf("AENDERECO"));
    param("nnumero", GetNumero());
    param("abairro", VariantOf("ABAIRRO"));
    param("acidade", VariantOf("ACIDADE"));
    param("auf", uf);
    param("acep", VariantOf("ACEP"));
    param("afone", VariantOf("AFONE"));
    param("atipo", VariantOf("ATIPO"));
    param("cod_municipio", VariantOf("COD_MUNICIPIO"));
    param("cod_pais", VariantOf("COD_PAIS"));
    param("acodempresa", GetCodEmpresaAtualText());
    param("acpf", cpf.trimmed().isEmpty() ? VarNull() : QVariant(OnlyDigits(cpf)));
    param("acgc", cnpj.trimmed().isEmpty() ? VarNull() : QVariant(OnlyDigits(cnpj)));
    param("arg", VariantOf("ARG"));
    param("acgf", OnlyDigits(GetCGF()));
    param("ind_ie", VariantOf("IND_IE"));
    param("observacoes", VariantOf("OBSERVACOES"));
    param("cliente_id", GetCodigo());
    param("aemail", VariantOf("AEMAIL"));
    param("email_nfe", VariantOf("EMAIL_NFE"));
    param("crt", VariantOf("CRT"));
    param("doc_estrangeiro", estrangeiro.length() >= 5 ? QVariant(estrangeiro) : VarNull());
    param("whatsapp", VariantOf("WHATSAPP"));
    param("instagram", VariantOf("INSTAGRAM"));
    param("facebook", VariantOf("FACEBOOK"));
    param("twitter", VariantOf("TWITTER"));
    param("nao_destac_ref_prod_nfe", GetNaoDestacRefProdNFe() ? QStringLiteral("T") : QStringLiteral("F"));
    insert.ExecQuery();
    insert.Close();

    if (Config().GetCodCliente() == 4)
        TContasContabeis::GetContaFornecedor(Database(), Transaction(), codFornecedor);
    guard.Commit();
}

// ---------------------------------------------------------------- accessors

QVariant TClientes::VariantOf(const char* column)
{
    return FieldByName(QLatin1String(column)).Value();
}

bool TClientes::Flag(const char* column)
{
    return Text(column).trimmed() == QLatin1String("T");
}

QVariant TClientes::GetCodigo() { return VariantOf("ACODCLIENTE"); }
void TClientes::SetCodigo(const QVariant& value) { FieldByName(kCliente).SetValue(value); }
QString TClientes::GetNome() { return Text("ANOME"); }
void TClientes::SetNome(const QString& value) { SetText("ANOME", value); }
QString TClientes::GetObservacoes() { return Text("OBSERVACOES"); }
void TClientes::SetObservacoes(const QString& value) { SetText("OBSERVACOES", value); }
void TClientes::LoadFoto(QImage&) {}

QString TClientes::GetACelular() { return Text("ACELULAR"); }
void TClientes::SetACelular(const QString& value) { SetText("ACELULAR", value); }
void TClientes::SetNNumero2(const QString& value) { SetText("NNUMERO2", value); }
void TClientes::SetDNascimento(const QDate& value)
{
    FieldByName(QStringLiteral("DNASCIMENTO")).SetAsDateTime(QDateTime(value, QTime(0, 0)));
}
QString TClientes::GetClasseAbc() { return Text("CLASSE_ABC"); }
QVariant TClientes::GetTransportadoraId()
{
    const QVariant value = VariantOf("TRANSPORTADORA_ID");
    return VarIsClear(value) ? VarNull() : value;
}
QVariant TClientes::GetVendedorId()
{
    const QVariant value = VariantOf("VENDEDOR_ID");
    return VarIsClear(value) ? VarNull() : value;
}
bool TClientes::GetLInativo() { return Flag("LINATIVO"); }
QString TClientes::GetEmailNfe() { return Text("EMAIL_NFE"); }
void TClientes::SetEmailNfe(const QString& value) { SetText("EMAIL_NFE", value); }
QString TClientes::GetCRT() { return Text("CRT"); }
QString TClientes::GetDocEstrangeiro() { return Text("DOC_ESTRANGEIRO"); }
QString TClientes::GetIndIE() { return Text("IND_IE"); }
QString TClientes::GetWhatsapp() { return Text("WHATSAPP"); }
QString TClientes::GetFacebook() { return Text("FACEBOOK"); }
QString TClientes::GetInstagram() { return Text("INSTAGRAM"); }
QString TClientes::GetTwitter() { return Text("TWITTER"); }
bool TClientes::GetNaoDestacRefProdNFe() { return Flag("NAO_DESTAC_REF_PROD_NFE"); }
