/*
 * Applies signed stock deltas to one column of produtos or produtos_estoque, inserts the movement
 * rows of movestoq and picks the strategy object for a set of flags. The writers build their SQL,
 * take a prepared statement from Statement(), bind it and run it through Executar(), which turns a
 * lock conflict into EEstoqueError and gives back the row count. A count of zero makes a writer
 * throw. The balance writers and the movement insert do not call each other, so a caller that
 * wants both must make both calls in the same transaction.
 */
#include "products/estoque/uEstoque.h"

#include "core/logger/Logger.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "products/estoque/uEstrategiaEstoqueExcetoProdutos.h"
#include "products/estoque/uEstrategiaEstoqueFiscalEFisico.h"
#include "products/estoque/uEstrategiaEstoquePadrao.h"

namespace {


// Serves the trace text only: the word NULL made here does not reach the SQL, where the variant
// itself is bound.
QString NullOuTexto(const QVariant& value)
{
    return VarIsClear(value) ? QStringLiteral("NULL") : VarToStr(value);
}

}  // namespace

QString MensagemEstoqueEmUso(const QString& produto)
{
    return Format(QStringLiteral("O estoque do produto %s está sendo alterado por outra estação neste momento. "
                                 "Aguarde a conclusão da outra operação e tente novamente"),
                  {produto});
}

bool TRastreioMetodo::MetodosRastreados()
{
    return GetLogger()->GetMethodTrace();
}

void TRastreioMetodo::Entrar(const QString& chamada)
{
    GetLogger()->EnterMethod(chamada);
}

TRastreioMetodo::~TRastreioMetodo()
{
    // Uses the answer taken at construction, so an exit is written exactly when an enter was, even
    // if tracing is switched during the call.
    if (ativo_)
        GetLogger()->ExitMethod();
}

TEstrategiaEstoque::TEstrategiaEstoque(TIBDatabase* database, TIBTransaction* transaction)
    : database_(database), transaction_(transaction)
{
}

TEstrategiaEstoque::~TEstrategiaEstoque() = default;

QString TEstrategiaEstoque::GetCampoEstoque(int tipo)
{
    // A column name cannot be a statement parameter, so the writers paste this result into their
    // SQL; it must stay one of these fixed names.
    switch (tipo) {
    case kEstoqueReservado:
        return QStringLiteral("nestoqreserv");
    case kEstoqueBloqueado:
        return QStringLiteral("nestoqbloq");
    case kEstoqueInicial:
        return QStringLiteral("nestoqinicial");
    default:
        return QStringLiteral("nestoqatual");
    }
}

TIBSQL& TEstrategiaEstoque::Statement(const QString& sql)
{
    // Kept by the transaction: a strategy made for each call finds the statements already prepared.
    if (transaction_) {
        // The statement is shared by everyone who asks for the same text in this transaction, and
        // it is closed before being handed out. Finish reading a result before asking for that
        // text again, or its cursor is lost.
        TIBSQL& kept = transaction_->KeptStatement(database_, sql);
        kept.Close();
        return kept;
    }
    // The key is the exact SQL text, so texts should vary little: values go in as parameters, and
    // four columns with or without the guard give a balance writer at most eight statements.
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        auto statement = std::make_unique<TIBSQL>(database_, transaction_);
        statement->SetSQL(sql);
        found = statements_.emplace(sql, std::move(statement)).first;
    }
    found->second->Close();
    // The reference stays good while the map grows, because the statement lives on the heap and
    // entries are not removed before the strategy dies.
    return *found->second;
}

int TEstrategiaEstoque::Executar(TIBSQL& statement, const QString& produto)
{
    try {
        statement.ExecQuery();
    } catch (const EIBError& e) {
        // Only a lock conflict is translated; the bare throw passes other database errors on with
        // their own type and details.
        if (e.IsLockConflict())
            throw EEstoqueError(MensagemEstoqueEmUso(produto));
        throw;
    }
    return statement.RowsAffected();
}

QVariant TEstrategiaEstoque::Scalar(TIBSQL& statement, const QString& produto)
{
    Executar(statement, produto);
    // The value is taken out before Close(), since the field belongs to the open row.
    QVariant value = statement.Eof() ? VarNull() : statement.Fields()[0].AsVariant();
    statement.Close();
    return value;
}

// The addition and the balance check happen in a single UPDATE, so no balance read earlier can go
// stale between them. The price is that an unknown product and too little stock both show up as
// zero rows, hence the one message for both.
void TEstrategiaEstoque::_BaixaEstoqueProdutosEstoque(const QString& produto, const QString& empresa, double quant,
                                                      int tipo, bool verificarSaldo)
{
    // Lives until the method ends, so the exit trace is written on a throw as well.
    TRastreioMetodo rastreio([&] { return Format(QStringLiteral("TEstrategiaEstoque._BaixaEstoqueProdutosEstoque('%s', '%s', %g, %d, %s)"),
                                    {produto, empresa, quant, tipo, BoolToStr(verificarSaldo, true)}); });
    const QString campo = GetCampoEstoque(tipo);
    QString sql = QStringLiteral("update produtos set\n  %1 = %1 + :quant\nwhere (acodproduto = :acodproduto)\n"
                                 " and (acodempresa = :acodempresa)").arg(campo);
    // Only real withdrawals are guarded: a delta of -0.00005 lies within the tolerance and passes
    // unchecked, as does an entry.
    const bool guardado = verificarSaldo && quant < -kToleranciaEstoque;
    if (guardado)
        sql += QStringLiteral(" and (%1 >= -:quant)").arg(campo);
    TIBSQL& update = Statement(sql);
    update.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    update.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    update.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    if (Executar(update, produto) == 0)
        throw EOperationError(Format(QStringLiteral("Não foi possível atualizar o estoque do produto %s. "
                                                    "Produto não encontrado ou quantidade insuficiente"),
                                     {produto}));
}

// Changes the sector row only; the totals in produtos are left to the caller. It differs from the
// product overload by one more int, with setor before tipo, and swapping those two still compiles.
void TEstrategiaEstoque::_BaixaEstoqueProdutosEstoque(const QString& produto, const QString& empresa, double quant,
                                                      int setor, int tipo, bool verificarSaldo)
{
    TRastreioMetodo rastreio([&] { return 
        Format(QStringLiteral("TEstrategiaEstoque._BaixaEstoqueProdutosEstoque('%s', '%s', %g, %d, %d, %s)"),
               {produto, empresa, quant, setor, tipo, BoolToStr(verificarSaldo, true)}); });
    const QString campo = GetCampoEstoque(tipo);
    QString sql = QStringLiteral("update produtos_estoque set\n  %1 = %1 + :quant\nwhere (acodproduto = :acodproduto)\n"
                                 " and (acodempresa = :acodempresa)\n and (setor_id = :setor_id)").arg(campo);
    if (verificarSaldo && quant < -kToleranciaEstoque)
        sql += QStringLiteral(" and (%1 >= -:quant)").arg(campo);
    TIBSQL& update = Statement(sql);
    update.ParamByName(QStringLiteral("quant")).SetAsDouble(quant);
    update.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    update.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    update.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    // The update does not create a sector row, so a product without one in this sector fails here
    // even on an entry.
    if (Executar(update, produto) == 0)
        throw EOperationError(Format(QStringLiteral("Não foi possível atualizar o estoque do produto %s. "
                                                    "Produto não encontrado no setor %d ou quantidade insuficiente"),
                                     {produto, setor}));
}

// Records the movement without touching a balance. The sign of quant and the letter in tipoMov are
// stored as given and not checked against each other, so the caller must keep them consistent.
void TEstrategiaEstoque::_InsereMovEstoque(const QString& produto, const QString& empresa, int setor,
                                           const QDateTime& data, const QString& tipoMov, double quant,
                                           const QVariant& cliente, const QVariant& numNota,
                                           const QVariant& fornecedor, const QVariant& devolucao,
                                           const QString& observacao, int usuario, bool ajuste)
{
    TRastreioMetodo rastreio([&] { return 
        Format(QStringLiteral("TEstrategiaEstoque._InsereMovEstoque('%s', '%s', %d, '%s', %g, %s, %s, %s, '%s', %d)"),
               {produto, empresa, setor, DateToStr(data.date()), quant, NullOuTexto(cliente), NullOuTexto(numNota),
                NullOuTexto(fornecedor), observacao, usuario}); });
    TIBSQL& insert = Statement(QStringLiteral(
        "/* TEstrategiaEstoque._InsereMovEstoque() */\n"
        "insert into movestoq (dimplantacao, acodempresa, acodproduto, nqtdemov, aobservacao, acodusuario,\n"
        " acodcliente, acodfornecedor, anumnota, atipomov, estoqueatual, setor_id, devolucao_id, ajuste)\n"
        "values (:dimplantacao, :acodempresa, :acodproduto, :nqtdemov, :aobservacao, :acodusuario,\n"
        " :acodcliente, :acodfornecedor, :anumnota, :atipomov, 0, :setor_id, :devolucao_id, :ajuste)"));
    insert.ParamByName(QStringLiteral("dimplantacao")).SetAsDateTime(data);
    insert.ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    insert.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    insert.ParamByName(QStringLiteral("nqtdemov")).SetAsDouble(quant);
    insert.ParamByName(QStringLiteral("aobservacao")).SetAsString(observacao);
    insert.ParamByName(QStringLiteral("acodusuario")).SetAsInteger(usuario);
    // Bound as variants so that a Null reaches the column when the movement has no customer,
    // supplier, invoice or return.
    insert.ParamByName(QStringLiteral("acodcliente")).SetAsVariant(cliente);
    insert.ParamByName(QStringLiteral("acodfornecedor")).SetAsVariant(fornecedor);
    insert.ParamByName(QStringLiteral("anumnota")).SetAsVariant(numNota);
    insert.ParamByName(QStringLiteral("atipomov")).SetAsString(tipoMov);
    insert.ParamByName(QStringLiteral("setor_id")).SetAsInteger(setor);
    insert.ParamByName(QStringLiteral("devolucao_id")).SetAsVariant(devolucao);
    insert.ParamByName(QStringLiteral("ajuste")).SetAsString(ajuste ? QStringLiteral("T") : QStringLiteral("F"));
    if (Executar(insert, produto) == 0)
        throw EOperationError(
            Format(QStringLiteral("Não foi possível gerar movimentação do estoque do produto '%s'"), {produto}));
}

void TEstrategiaEstoque::InicializarEstoqueSeNecessario(const QString& produto, const QString& empresa, int setor,
                                                        const QDateTime& data, double quant, int usuario)
{
    // Once the sector counts as initialized, quant is ignored and repeated calls change nothing.
    // The time is cut to midnight, 14:30 becoming 00:00, so the opening is not dated after
    // movements of the same day.
    if (!IsEstoqueInicializado(produto, empresa, setor))
        _InicializeEstoque(produto, empresa, quant, QDateTime(data.date(), QTime(0, 0)), setor, usuario);
}

IEstoquePtr TEstoqueFactory::CreateEstoque(TIBDatabase* database, TIBTransaction* transaction,
                                           bool controlarEstoque, bool atualizarProdutos, bool fiscalEFisico)
{
    // The three tests exclude one another, so their order is free. The other five combinations
    // give a null pointer, for example fiscalEFisico without atualizarProdutos, and callers must
    // test for it before use.
    if (controlarEstoque && atualizarProdutos && !fiscalEFisico)
        return std::make_shared<TEstrategiaEstoquePadrao>(database, transaction);
    if (controlarEstoque && !atualizarProdutos && !fiscalEFisico)
        return std::make_shared<TEstrategiaEstoqueExcetoProdutos>(database, transaction);
    if (controlarEstoque && atualizarProdutos && fiscalEFisico)
        return std::make_shared<TEstrategiaEstoqueFiscalEFisico>(database, transaction);
    return nullptr;
}
