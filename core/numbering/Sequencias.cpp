#include "core/numbering/Sequencias.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

struct TSerieNumeracao {
    QString table;
    QString column;
    QString setFailure;  // raised when setting the number changes no row
};

struct TLoteNumeracao {
    QString nome;
    QString failure;
};

namespace {

// The counters of ultimos_numeros, in the order the new row sets them to 0.
const QStringList& CounterColumns()
{
    static const QStringList columns = {
        QStringLiteral("ult_categoria"), QStringLiteral("ult_classe"), QStringLiteral("ult_cliente"),
        QStringLiteral("ult_estacao"), QStringLiteral("ult_fatura"), QStringLiteral("ult_form_nf"),
        QStringLiteral("ult_fornecedor"), QStringLiteral("ult_nota"), QStringLiteral("ult_pedido_compra"),
        QStringLiteral("ult_pedido_venda"), QStringLiteral("ult_produto"), QStringLiteral("ult_romaneio"),
        QStringLiteral("ult_selo_fiscal"), QStringLiteral("ult_setor"), QStringLiteral("ult_subclasse"),
        QStringLiteral("ult_usuario"), QStringLiteral("ult_vendedor"), QStringLiteral("ult_cupom"),
        QStringLiteral("ult_nfe"), QStringLiteral("ult_num_lote"), QStringLiteral("ult_prop_veiculo"),
        QStringLiteral("ult_veiculo"), QStringLiteral("ult_cond_veiculo"), QStringLiteral("ult_mdfe"),
        QStringLiteral("ult_pedido_os"), QStringLiteral("ult_pedido_orcamento"), QStringLiteral("ult_service_os"),
        QStringLiteral("ult_service_orcamento")};
    return columns;
}

// The column name goes into the statement text, so only a known counter is accepted.
QString CheckedColumn(const QString& coluna)
{
    const QString name = coluna.trimmed().toLower();
    if (!CounterColumns().contains(name))
        throw EArgumentoInvalido(QStringLiteral("Contador de números inválido: %1").arg(coluna));
    return name;
}

// Quotes and service orders are found by kind and number alone, so their counters are one line of
// numbers for the whole database rather than one per company.
bool IsSharedColumn(const QString& name)
{
    return name == QLatin1String("ult_service_os") || name == QLatin1String("ult_service_orcamento");
}

QString CheckedCompanyColumn(const QString& coluna)
{
    const QString name = CheckedColumn(coluna);
    if (IsSharedColumn(name))
        throw EArgumentoInvalido(QStringLiteral("O contador %1 é único para todas as empresas").arg(name));
    return name;
}

const QString kFalhaGerarNumero = QStringLiteral("Falha ao gerar número da nota");

QString EmpresaText(const QVariant& empresa)
{
    return VarIsClear(empresa) ? QStringLiteral("1") : empresa.toString();
}

bool HasParam(const TIBTransaction& transaction, const QString& name)
{
    // An item may hold several names ("read_committed,no_rec_version,wait").
    for (const QString& item : transaction.Params) {
        static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
        for (const QString& part : item.split(separators, Qt::SkipEmptyParts)) {
            if (part.compare(name, Qt::CaseInsensitive) == 0 || part.compare(QStringLiteral("isc_tpb_") + name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Whether a transaction is executing a statement now, as the monitoring tables show it to our login;
// read in a short transaction of its own, whose snapshot of them is fresh. A transaction we met in a
// conflict that is still executing waits on something: on us, a deadlock. One that is only finishing
// its commit has no statement running (the tables may still list it for a moment).
bool TransactionExecuting(TIBDatabase* database, qint64 id)
{
    TIBTransaction look;
    look.SetDefaultDatabase(database);
    look.Params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                   QStringLiteral("read")};
    look.StartTransaction();
    TIBSQL query(database, &look);
    query.SetSQL(QStringLiteral("select count(*) from mon$statements where mon$transaction_id = :id and mon$state = 1"));
    query.ParamByName(QStringLiteral("id")).SetAsInt64(id);
    query.ExecQuery();
    const bool executing = query.Fields()[0].AsInteger() > 0;
    query.Close();
    look.Commit();
    return executing;
}

// Runs a statement that bumps a counter. A read-committed transaction that waits on a locked row
// gets an update conflict from the engine when the holder commits; run again, the statement reads
// the committed number and bumps it, so the waiting session gets the next number as expected.
// Each such conflict follows another station's commit, so the stations as a whole always move on,
// and a waiting station never gets an error for a number. A deadlock is not retried: running again
// would only wait on the same transaction again. The engine reports one with the same codes, so the
// transaction it met tells them apart: still executing a statement (waiting on us), or met a second
// time, it is a deadlock.
void RunBump(TIBDatabase* database, const TIBTransaction& transaction, const std::function<void()>& bump)
{
    // The engine waits on a locked row unless the session says "nowait".
    const bool waits = HasParam(transaction, QStringLiteral("read_committed"))
                       && !HasParam(transaction, QStringLiteral("nowait"));
    qint64 lastMet = 0;
    for (;;) {
        try {
            bump();
            return;
        } catch (const EIBError& error) {
            if (!waits || !error.IsUpdateConflict())
                throw;
            const qint64 met = error.ConcurrentTransaction();
            if (met != 0 && (met == lastMet || TransactionExecuting(database, met)))
                throw;
            lastMet = met;
        }
    }
}

// Bumps a counter row that exists (the callers make it first). On a waiting session the engine can
// end an update that waited on another station's commit without touching the row; run again, it
// reads the committed number and bumps it. Each such miss follows another station's number, so on a
// busy shop a station may miss several times in a row; a row that stays untouched past that is a
// real failure.
void BumpCounter(TIBDatabase* database, const TIBTransaction& transaction, IConsulta& bump)
{
    constexpr int kTentativas = 100;
    const bool waits = HasParam(transaction, QStringLiteral("read_committed"))
                       && !HasParam(transaction, QStringLiteral("nowait"));
    for (int attempt = 1;; ++attempt) {
        RunBump(database, transaction, [&] { bump.Execute(); });
        if (bump.RowsAffected() > 0)
            return;
        if (!waits || attempt >= kTentativas)
            throw Exception(kFalhaGerarNumero);
    }
}

int ModeloNumber(const QString& modelo)
{
    return modelo.trimmed().toInt();
}

} // namespace

TSequencias::TSequencias(TIBDatabase* database, TIBTransaction* transaction)
    : database_(database), transaction_(transaction)
{
}

ISequenciasPtr TSequencias::Create(TIBDatabase* database, TIBTransaction* transaction)
{
    return std::make_shared<TSequencias>(database, transaction);
}

IConsultaPtr TSequencias::NewConsulta(const QString& sql)
{
    IConsultaPtr query = ConsultaFactoryIBX().CreateConsulta(database_, transaction_);
    query->GetSQL().Add(sql);
    return query;
}

// Creates a missing counter row in a short transaction of its own and commits it at once. Inserted
// in the caller's long document transaction instead, the row would hold every other station that
// starts on the same company until that document is saved, and two such stations deadlock. The
// primary key makes a row that another station created meanwhile end this insert, which is fine:
// the row is there either way, and the caller then bumps it as usual. The insert never waits: a
// key another station is creating or already bumping counts as there (waiting on that bump while
// its reader waits on this insert would be a deadlock).
void TSequencias::CreateCounterRow(const QString& sql, const std::function<void(IConsulta&)>& bind)
{
    TIBTransaction own;
    own.SetDefaultDatabase(database_);
    own.Params = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")};
    own.StartTransaction();
    try {
        IConsultaPtr insert = ConsultaFactoryIBX().CreateConsulta(database_, &own);
        insert->GetSQL().Add(sql);
        bind(*insert);
        insert->Execute();
        insert.reset();
        own.Commit();
    } catch (const EIBError& error) {
        own.Rollback();
        if (!error.IsUniqueViolation() && !error.IsLockConflict())
            throw;
    }
}

// --- company counters

void TSequencias::CreateCompanyCounterRow(const QString& empresa)
{
    const QStringList& columns = CounterColumns();
    QStringList zeros;
    for (qsizetype i = 0; i < columns.size(); ++i)
        zeros << QStringLiteral("0");
    CreateCounterRow(QStringLiteral("insert into ultimos_numeros (acodempresa, %1) values (:acodempresa, %2)")
                         .arg(columns.join(QStringLiteral(", ")), zeros.join(QStringLiteral(", "))),
                     [&](IConsulta& insert) { insert.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa); });
}

int TSequencias::NextNumero(const QString& coluna, int n)
{
    const QString column = CheckedCompanyColumn(coluna);
    const QString empresa = GetCodEmpresaAtualText();

    IConsultaPtr count = NewConsulta(QStringLiteral("select count(*) as total from ultimos_numeros where acodempresa = :acodempresa"));
    count->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    count->Open();
    if (count->Fields(0).AsInteger() == 0)
        CreateCompanyCounterRow(empresa);

    if (n > 0) {
        // coalesce: a Null counter would stay Null and hand out 0 again and again.
        IConsultaPtr bump = NewConsulta(QStringLiteral("update ultimos_numeros set %1 = coalesce(%1, 0) + :n where acodempresa = :acodempresa").arg(column));
        bump->ParamByName(QStringLiteral("n")).SetAsInteger(n);
        bump->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
        BumpCounter(database_, *transaction_, *bump);
    }

    IConsultaPtr read = NewConsulta(QStringLiteral("select %1 as numero from ultimos_numeros where acodempresa = :acodempresa").arg(column));
    read->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    read->Open();
    return read->IsEmpty() ? 0 : read->FieldByName(QStringLiteral("numero")).AsInteger();
}

int TSequencias::NextNumeroCompartilhado(const QString& coluna, int n)
{
    const QString column = CheckedColumn(coluna);
    if (!IsSharedColumn(column))
        throw EArgumentoInvalido(QStringLiteral("O contador %1 pertence a cada empresa").arg(column));

    IConsultaPtr count = NewConsulta(QStringLiteral("select count(*) as total from ultimos_numeros"));
    count->Open();
    if (count->Fields(0).AsInteger() == 0)
        CreateCompanyCounterRow(GetCodEmpresaAtualText());

    if (n > 0) {
        // Every row moves together, so whichever row a reader takes holds the same number line.
        IConsultaPtr bump = NewConsulta(QStringLiteral("update ultimos_numeros set %1 = coalesce(%1, 0) + :n").arg(column));
        bump->ParamByName(QStringLiteral("n")).SetAsInteger(n);
        BumpCounter(database_, *transaction_, *bump);
    }

    // The lowest company code, in numeric order for the numeric codes shops use ("2" before "10").
    IConsultaPtr read = NewConsulta(QStringLiteral(
        "select first 1 coalesce(%1, 0) as numero from ultimos_numeros "
        "order by char_length(trim(acodempresa)), acodempresa").arg(column));
    read->Open();
    return read->IsEmpty() ? 0 : read->FieldByName(QStringLiteral("numero")).AsInteger();
}

void TSequencias::ReleaseNumero(const QString& coluna, int value, int expected)
{
    const QString column = CheckedColumn(coluna);
    IConsultaPtr query = NewConsulta(QStringLiteral("update ultimos_numeros set %1 = :valor where acodempresa = :acodempresa and %1 = :esperado").arg(column));
    query->ParamByName(QStringLiteral("valor")).SetAsInteger(value);
    query->ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    query->ParamByName(QStringLiteral("esperado")).SetAsInteger(expected);
    query->Execute();
}

void TSequencias::SetNumero(const QString& coluna, int value)
{
    const QString column = CheckedColumn(coluna);
    IConsultaPtr query = NewConsulta(QStringLiteral("update ultimos_numeros set %1 = :valor where acodempresa = :acodempresa").arg(column));
    query->ParamByName(QStringLiteral("valor")).SetAsInteger(value);
    query->ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    query->Execute();
}

// --- per-series counters

namespace {
const TSerieNumeracao& NFeTable()
{
    static const TSerieNumeracao table{QStringLiteral("ultimos_numeros_nfe"), QStringLiteral("num_nota"),
                                               QStringLiteral("Falha ao atualizar o número do NF-e")};
    return table;
}

const TSerieNumeracao& NFCeTable()
{
    static const TSerieNumeracao table{QStringLiteral("ultimos_numeros_nfce"), QStringLiteral("num_nota"),
                                               QStringLiteral("Falha ao atualizar o número da nota")};
    return table;
}

const TSerieNumeracao& MDFeTable()
{
    static const TSerieNumeracao table{QStringLiteral("ultimos_numeros_mdfe"), QStringLiteral("num_doc"),
                                               QStringLiteral("Falha ao atualizar o número do MDF-e")};
    return table;
}

// Where a document model keeps its last number: a column of ultimos_numeros, or a per-series table.
struct TNumeroDoModelo {
    QString coluna;
    const TSerieNumeracao* series = nullptr;
};

std::optional<TNumeroDoModelo> NumeroDoModelo(const QString& modelo)
{
    const QString code = modelo.trimmed();
    if (code == QStringLiteral("00"))
        return TNumeroDoModelo{QStringLiteral("ult_romaneio")};
    if (code == QStringLiteral("01"))
        return TNumeroDoModelo{QStringLiteral("ult_nota")};
    if (code == QStringLiteral("37"))
        return TNumeroDoModelo{QStringLiteral("ult_cupom")};
    if (code == QStringLiteral("55"))
        return TNumeroDoModelo{QString(), &NFeTable()};
    if (code == QStringLiteral("65"))
        return TNumeroDoModelo{QString(), &NFCeTable()};
    if (code == QStringLiteral("58"))
        return TNumeroDoModelo{QString(), &MDFeTable()};
    return std::nullopt;
}
} // namespace

int TSequencias::NextNumeroSerie(const TSerieNumeracao& table, int serie, int ambiente, int n)
{
    const QString where = QStringLiteral(" where ambiente = :ambiente and num_serie = :num_serie");
    auto bind = [&](IConsultaPtr& query) {
        query->ParamByName(QStringLiteral("ambiente")).SetAsInteger(ambiente);
        query->ParamByName(QStringLiteral("num_serie")).SetAsInteger(serie);
    };

    IConsultaPtr count = NewConsulta(QStringLiteral("select count(*) as total from %1").arg(table.table) + where);
    bind(count);
    count->Open();
    if (count->Fields(0).AsInteger() == 0) {
        CreateCounterRow(QStringLiteral("insert into %1 (ambiente, num_serie, %2) values (:ambiente, :num_serie, 0)")
                             .arg(table.table, table.column),
                         [&](IConsulta& insert) {
                             insert.ParamByName(QStringLiteral("ambiente")).SetAsInteger(ambiente);
                             insert.ParamByName(QStringLiteral("num_serie")).SetAsInteger(serie);
                         });
    }

    if (n > 0) {
        IConsultaPtr bump = NewConsulta(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + :n").arg(table.table, table.column) + where);
        bump->ParamByName(QStringLiteral("n")).SetAsInteger(n);
        bind(bump);
        BumpCounter(database_, *transaction_, *bump);
    }

    IConsultaPtr read = NewConsulta(QStringLiteral("select %1 as numero from %2").arg(table.column, table.table) + where);
    bind(read);
    read->Open();
    return read->IsEmpty() ? 0 : read->FieldByName(QStringLiteral("numero")).AsInteger();
}

void TSequencias::SetNumeroSerie(const TSerieNumeracao& table, int serie, int ambiente, int value)
{
    const QString where = QStringLiteral(" where ambiente = :ambiente and num_serie = :num_serie");
    auto bind = [&](IConsultaPtr& query) {
        query->ParamByName(QStringLiteral("ambiente")).SetAsInteger(ambiente);
        query->ParamByName(QStringLiteral("num_serie")).SetAsInteger(serie);
    };

    IConsultaPtr count = NewConsulta(QStringLiteral("select count(*) as total from %1").arg(table.table) + where);
    bind(count);
    count->Open();
    if (count->Fields(0).AsInteger() == 0) {
        CreateCounterRow(QStringLiteral("insert into %1 (ambiente, num_serie, %2) values (:ambiente, :num_serie, 0)")
                             .arg(table.table, table.column),
                         [&](IConsulta& insert) {
                             insert.ParamByName(QStringLiteral("ambiente")).SetAsInteger(ambiente);
                             insert.ParamByName(QStringLiteral("num_serie")).SetAsInteger(serie);
                         });
    }
    IConsultaPtr update = NewConsulta(QStringLiteral("update %1 set %2 = :valor").arg(table.table, table.column) + where);
    update->ParamByName(QStringLiteral("valor")).SetAsInteger(value);
    bind(update);
    update->Execute();
    if (update->RowsAffected() == 0)
        throw Exception(table.setFailure);
}

int TSequencias::NextNumeroNFe(int serie, int n)
{
    return NextNumeroNFeAmbiente(serie, Config().GetAmbiente(), n);
}

int TSequencias::NextNumeroNFeAmbiente(int serie, int ambiente, int n)
{
    return NextNumeroSerie(NFeTable(), serie, ambiente, n);
}

int TSequencias::NextNumeroNFCe(int serie, int n)
{
    return NextNumeroNFCeAmbiente(serie, Config().GetNFCeConfig().GetAmbiente(), n);
}

int TSequencias::NextNumeroNFCeAmbiente(int serie, int ambiente, int n)
{
    return NextNumeroSerie(NFCeTable(), serie, ambiente, n);
}

// --- by fiscal model

int TSequencias::NextNumeroModelo(const QString& modelo, int serie, int n)
{
    const QString code = modelo.trimmed();
    if (code == QStringLiteral("55"))
        return NextNumeroNFe(serie, n);
    if (code == QStringLiteral("65"))
        return NextNumeroNFCe(serie, n);
    if (code == QStringLiteral("58"))
        return NextNumeroSerie(MDFeTable(), serie, Config().GetAmbiente(), n);
    return NextNumeroModeloAmbiente(modelo, serie, n, 0);
}

int TSequencias::NextNumeroModeloAmbiente(const QString& modelo, int serie, int n, int ambiente)
{
    const std::optional<TNumeroDoModelo> numero = NumeroDoModelo(modelo);
    if (!numero)
        throw EOperacaoInvalida(Format(QStringLiteral("Sequencia p/ o Modelo de NF %.2d não implementado"),
                                       {ModeloNumber(modelo)}));
    if (numero->series)
        return NextNumeroSerie(*numero->series, serie, ambiente, n);
    return NextNumero(numero->coluna, n);
}

void TSequencias::SetNumeroModelo(const QString& modelo, int serie, int value)
{
    const QString code = modelo.trimmed();
    if (code == QStringLiteral("55") || code == QStringLiteral("58"))
        return SetNumeroModeloAmbiente(modelo, serie, value, Config().GetAmbiente());
    if (code == QStringLiteral("65"))
        return SetNumeroModeloAmbiente(modelo, serie, value, Config().GetNFCeConfig().GetAmbiente());
    SetNumeroModeloAmbiente(modelo, serie, value, 0);
}

void TSequencias::SetNumeroModeloAmbiente(const QString& modelo, int serie, int value, int ambiente)
{
    const std::optional<TNumeroDoModelo> numero = NumeroDoModelo(modelo);
    if (!numero)
        throw EOperacaoInvalida(Format(QStringLiteral("Sequencia p/ o Modelo de Documento %.2d não implementado"),
                                       {ModeloNumber(modelo)}));
    if (numero->series)
        return SetNumeroSerie(*numero->series, serie, ambiente, value);
    SetNumero(numero->coluna, value);
}

// --- station receipts

int TSequencias::NextCupomEstacao(int estacao, int n)
{
    if (n > 0) {
        IConsultaPtr bump = NewConsulta(QStringLiteral("update estacoes set ult_cupom_nf = coalesce(ult_cupom_nf, 0) + :n where id = :id"));
        bump->ParamByName(QStringLiteral("n")).SetAsInteger(n);
        bump->ParamByName(QStringLiteral("id")).SetAsInteger(estacao);
        BumpCounter(database_, *transaction_, *bump);
    }
    IConsultaPtr read = NewConsulta(QStringLiteral("select ult_cupom_nf from estacoes where id = :id"));
    read->ParamByName(QStringLiteral("id")).SetAsInteger(estacao);
    read->Open();
    return read->IsEmpty() ? 0 : read->FieldByName(QStringLiteral("ult_cupom_nf")).AsInteger();
}

// --- named sequences

int TSequencias::NextValorSequencia(const QString& nome, const QString& empresa, int n)
{
    // The procedure would insert a missing sequence inside this transaction: create it apart first.
    IConsultaPtr exists = NewConsulta(QStringLiteral("select count(*) from tbl_sequencias where nome = :nome and acodempresa = :acodempresa"));
    exists->ParamByName(QStringLiteral("nome")).SetAsString(nome);
    exists->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    exists->Open();
    if (exists->Fields(0).AsInteger() == 0) {
        CreateCounterRow(QStringLiteral("insert into tbl_sequencias (nome, acodempresa, valor) values (:nome, :acodempresa, 0)"),
                         [&](IConsulta& insert) {
                             insert.ParamByName(QStringLiteral("nome")).SetAsString(nome);
                             insert.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
                         });
    }
    IConsultaPtr query = NewConsulta(QStringLiteral("select valor from obter_valor_sequencia(:acodempresa, :nome, :incremento)"));
    query->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    query->ParamByName(QStringLiteral("nome")).SetAsString(nome);
    query->ParamByName(QStringLiteral("incremento")).SetAsInteger(n);
    RunBump(database_, *transaction_, [&] { query->Open(); });
    return query->IsEmpty() ? 0 : query->FieldByName(QStringLiteral("valor")).AsInteger();
}

namespace {
const TLoteNumeracao kLoteNFe{QStringLiteral("ult_num_lote_nfe"), QStringLiteral("Falha ao gerar número do lote da NF-e")};
const TLoteNumeracao kLoteNFCe{QStringLiteral("ult_num_lote_nfce"), QStringLiteral("Falha ao gerar número do lote da NFC-e")};
const TLoteNumeracao kLoteMDFe{QStringLiteral("ult_num_lote_mdfe"), QStringLiteral("Falha ao gerar número do lote da MDF-e")};
} // namespace

int TSequencias::NextLote(const TLoteNumeracao& lote, const QVariant& empresa, int n)
{
    return NextValorSequencia(lote.nome, EmpresaText(empresa), n);
}

int TSequencias::SetLote(const TLoteNumeracao& lote, const QVariant& empresa, int value)
{
    // Reading first creates the sequence when it is missing.
    const int current = NextLote(lote, empresa, 0);
    const QString company = EmpresaText(empresa);
    if (value > 0) {
        IConsultaPtr update = NewConsulta(QStringLiteral("update tbl_sequencias set valor = :valor where nome = :nome and acodempresa = :acodempresa"));
        update->ParamByName(QStringLiteral("valor")).SetAsInteger(value);
        update->ParamByName(QStringLiteral("nome")).SetAsString(lote.nome);
        update->ParamByName(QStringLiteral("acodempresa")).SetAsString(company);
        update->Execute();
        if (update->RowsAffected() == 0)
            throw Exception(lote.failure);
    }
    IConsultaPtr read = NewConsulta(QStringLiteral("select valor from tbl_sequencias where nome = :nome and acodempresa = :acodempresa"));
    read->ParamByName(QStringLiteral("nome")).SetAsString(lote.nome);
    read->ParamByName(QStringLiteral("acodempresa")).SetAsString(company);
    read->Open();
    if (read->IsEmpty() || VarIsNull(read->GetFieldValue(QStringLiteral("valor"))))
        return current;
    return read->FieldByName(QStringLiteral("valor")).AsInteger();
}

int TSequencias::NextLoteNFe(const QVariant& empresa, int n) { return NextLote(kLoteNFe, empresa, n); }
int TSequencias::NextLoteNFCe(const QVariant& empresa, int n) { return NextLote(kLoteNFCe, empresa, n); }
int TSequencias::NextLoteMDFe(const QVariant& empresa, int n) { return NextLote(kLoteMDFe, empresa, n); }
int TSequencias::SetLoteNFe(const QVariant& empresa, int value) { return SetLote(kLoteNFe, empresa, value); }
int TSequencias::SetLoteNFCe(const QVariant& empresa, int value) { return SetLote(kLoteNFCe, empresa, value); }
int TSequencias::SetLoteMDFe(const QVariant& empresa, int value) { return SetLote(kLoteMDFe, empresa, value); }
