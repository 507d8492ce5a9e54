/*
 * Keeps purchase requests: opens them for listing and editing, reacts to field changes, numbers
 * new rows, and records their history and events. Edits go through cdsDados, whose handlers are
 * attached again at each opening and fill the dependent fields; when changes are applied,
 * dspDadosBeforeUpdateRecord prepares the row and AfterUpdateRecord checks the change and writes
 * the history in the same transaction. Approval and the move to "in process" bypass the dataset
 * and update the table directly, adding their own history. The methods start a transaction where
 * none is running but do not commit it.
 */
#include "products/solicitacoes/dmSolicitacoesCompras.h"

#include <QStringList>

#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/LocalConfig.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "shell/eventlog/uEventos.h"

namespace {

// Ends each entry of a history text, so that one history row can hold several changes on separate
// lines.
const QString kCrLf = QStringLiteral("\r\n");

// Columns of the list query that are not the table's own: never written.
const QStringList kDerivadas = {
    QStringLiteral("solicitacao_compra_id"), QStringLiteral("num_ped_os"),   QStringLiteral("num_pedido_compra"),
    QStringLiteral("nome_usuario"),          QStringLiteral("desc_status"),  QStringLiteral("desc_status_aprov"),
    QStringLiteral("desc_tipo"),             QStringLiteral("desc_origem"),  QStringLiteral("marca_id"),
    QStringLiteral("descr_marca"),           QStringLiteral("grupo_id"),     QStringLiteral("descr_grupo")};

// Falls back to the connection's shared transaction when none is passed, and starts it if needed.
// Ending it is left to whoever owns it, so several calls can form one unit of work.
TIBTransaction* Ativa(TIBTransaction* transaction)
{
    TIBTransaction* t = transaction ? transaction : Connection().GetTransaction();
    if (!t->InTransaction())
        t->StartTransaction();
    return t;
}

// Caso("tipo", kTipos) yields cast(case sc.tipo when 'R' then 'Rotineira' ... end as varchar(30)).
// The texts are placed between single quotes as they are, so they must contain no quote and fit in
// 30 characters. A letter without an entry gives null.
QString Caso(const QString& coluna, const QList<QPair<QString, QString>>& textos)
{
    QString sql = QStringLiteral("case sc.%1").arg(coluna);
    for (const auto& [letra, texto] : textos)
        sql += QStringLiteral(" when '%1' then '%2'").arg(letra, texto);
    return QStringLiteral("cast(%1 end as varchar(30))").arg(sql);
}

// Ignores blanks and case of the searched value, so " r " finds "R"; the keys in the lists must
// therefore be upper case. An unknown value gives an empty text.
QString Procura(const QString& letra, const QList<QPair<QString, QString>>& textos)
{
    const QString chave = letra.trimmed().toUpper();
    for (const auto& [l, texto] : textos)
        if (l == chave)
            return texto;
    return {};
}

// These lists feed the list query through Caso as well as the lookups through Procura, so that a
// row shows the same word when loaded and after an edit.
const QList<QPair<QString, QString>> kStatus = {{"A", "Aberta"}, {"P", "Em processo"}, {"C", "Cancelada"},
                                                {"F", "Finalizada"}};
const QList<QPair<QString, QString>> kStatusAprov = {{"P", "Pendente"}, {"A", "Aprovada"}, {"R", "Recusada"}};
const QList<QPair<QString, QString>> kTipos = {{"R", "Rotineira"}, {"E", "Emergencial"}, {"N", "Nova"}};
// Serves the lookups only; the list query spells out its own case for origem in the constructor,
// so a new origin letter must be added in both places.
const QList<QPair<QString, QString>> kOrigens = {{"L", "Livre"}, {"R", "Ordem de Serviço"}, {"P", "Pedido (DAV)"},
                                                 {"V", "Pedido (Pré-Venda)"}};
const QList<QPair<QString, QString>> kEventos = {
    {"000001", "Data/hora da necessidade alterada"}, {"000002", "Data/Hora limite alterada"},
    {"000003", "Solicitação de compra recusada"},    {"000004", "Solicitação de compra cancelada"},
    {"000005", "Solicitação de compra aprovada"},    {"000006", "Solicitação de compra finalizada"},
    {"000007", "Solicitação de compra estornada"}};

// The trimmed text form of a stored value, as the history lines show it.
QString TextoValor(const QVariant& value)
{
    if (VarIsClear(value))
        return {};
    // Dates and floating-point numbers go through the runtime formatting functions so that history
    // lines show them in the same form before and after a change.
    if (value.typeId() == QMetaType::QDateTime)
        return DateTimeToStr(value.toDateTime());
    if (value.typeId() == QMetaType::Double)
        return FloatToStr(value.toDouble());
    return value.toString().trimmed();
}

// An empty new value means the field was not touched, which is different from a field set to null.
// Going from null to a value, or back, is a change; otherwise the trimmed texts are compared, so
// "ABC" and "ABC  " count as equal.
bool Alterado(TField& field)
{
    const QVariant novo = field.NewValue();
    if (VarIsEmpty(novo))
        return false;
    const QVariant antigo = field.OldValue();
    if (VarIsClear(novo) != VarIsClear(antigo))
        return true;
    return TextoValor(novo) != TextoValor(antigo);
}

// The value the row holds after the change: the new one when changed, else the old one.
QVariant Efetivo(TField& field)
{
    // Needed by checks on an update, where a field the user left alone has no new value at all.
    const QVariant novo = field.NewValue();
    return VarIsEmpty(novo) ? field.OldValue() : novo;
}

// Gives an empty name both when no user is logged in and when the user's code is not found.
QString NomeUsuarioAtual()
{
    const QVariant codigo = GetCodUsuarioAtual();
    if (VarIsClear(codigo))
        return {};
    TIBSQL query(Connection().GetDatabase(), Ativa(nullptr));
    query.SetSQL(QStringLiteral("select anomeusuario from usuarios where acodusuario = :c"));
    query.ParamByName(QStringLiteral("c")).SetAsVariant(codigo);
    query.ExecQuery();
    return query.Eof() ? QString() : query.Fields()[0].AsTrimString();
}

}  // namespace

TSolicitacoesCompras::TSolicitacoesCompras(QObject* owner, TIBDatabase* database, TIBTransaction* transaction)
    : TDataSetBizObj(owner, database, transaction)
{
    // The letters stay in the row through sc.* and the desc_ columns add their readable form.
    // Columns added here that do not belong to the table must also go into kDerivadas, or they
    // would be written on update.
    qryDados.SelectFields =
        QStringLiteral("sc.id as solicitacao_compra_id, sc.*, ") + Caso(QStringLiteral("status"), kStatus) +
        QStringLiteral(" as desc_status, ") + Caso(QStringLiteral("status_aprov"), kStatusAprov) +
        QStringLiteral(" as desc_status_aprov, ") + Caso(QStringLiteral("tipo"), kTipos) +
        QStringLiteral(" as desc_tipo, ") +
        QStringLiteral("cast(case sc.origem when 'L' then 'Livre' when 'R' then 'Ordem de serviço' "
                       "when 'P' then 'Pedido (DAV)' when 'V' then 'Pedido (Pré-Venda)' end as varchar(30)) as desc_origem, "
                       "u.anomeusuario as nome_usuario, po.numero as num_ped_os, pc.numero as num_pedido_compra, "
                       "p.marca_id, m.descricao as descr_marca, p.aclasse as grupo_id, c.adescricao as descr_grupo");
    // The product of the request's own company: codes repeat across companies.
    qryDados.Table = QStringLiteral(
        "solicitacoes_compras sc left join usuarios u on u.acodusuario = sc.usuario_id "
        "left join itemspedido_solicitacoes isc on isc.solicitacao_compra_id = sc.id "
        "left join pedidos pc on pc.id = isc.pedido_id left join pedidos po on po.id = sc.pedido_id "
        "left join produtos p on p.acodproduto = sc.codigo_produto and p.acodempresa = sc.acodempresa "
        "left join marcas m on m.id = p.marca_id left join classes c on c.acodclasse = p.aclasse");
    qryDados.OrderBy = QStringLiteral("sc.id");
    // The SQL is put together from the parts set above, so a later change of Where or OrderBy
    // takes effect only after another BuildSQL.
    qryDados.BuildSQL();

    Bind(qryProdutosUnidades);
    // The query joins several tables, so the provider is told which one receives the updates.
    dspDados.OnGetTableName = [](TDataSetProvider&, TDataSet&, QString& tableName) {
        tableName = QStringLiteral("SOLICITACOES_COMPRAS");
    };
    // Runs once the row has been written. An exception raised there still refuses the row and
    // reaches OnReconcileError.
    dspDados.AfterUpdateRecord = [this](TDataSetProvider&, TDataSet&, TClientDataSet& delta, TUpdateKind kind) {
        AfterUpdateRecord(delta, kind);
    };
    // Clears the message of the previous attempt, so that a text found afterwards belongs to the
    // current one.
    dspDados.BeforeApplyUpdates = [this](TDataSetProvider&) { ultimoErro_.clear(); };
    cdsDados.Name = QStringLiteral("cdsDados");
    cdsDados.SetProvider(&dspDados);
    cdsDados.AfterOpen = [this](TDataSet& dataSet) { cdsDadosAfterOpen(dataSet); };
    // The unit list belongs to the product of the open request and is closed together with it.
    cdsDados.AfterClose = [this](TDataSet&) { qryProdutosUnidades.Close(); };
    cdsDados.OnNewRecord = [this](TDataSet& dataSet) { cdsDadosNewRecord(dataSet); };
    // A refused row is kept, as the clerk reads it, for the caller to show; Save then ends silently.
    cdsDados.OnReconcileError = [this](TClientDataSet&, const Exception& error, TUpdateKind,
                                       TReconcileAction& action) {
        ultimoErro_ = UserMessage(error);
        action = TReconcileAction::raAbort;
    };
}

TSolicitacoesCompras::~TSolicitacoesCompras()
{
    // The handler is removed first, because closing cdsDados would otherwise run it on an object
    // already being destroyed.
    cdsDados.AfterClose = nullptr;
    cdsDados.Close();
}

// Opening again runs cdsDadosAfterOpen, which attaches the field handlers to the fields of the new
// opening.
void TSolicitacoesCompras::Reopen()
{
    cdsDados.Close();
    cdsDados.Open();
}

// Replaces the filter left by an earlier opening. The parameter is set after BuildSQL, because
// that call creates the statement the parameter belongs to.
bool TSolicitacoesCompras::OpenByKey(const QVariant& key)
{
    cdsDados.Close();
    // A null key still opens the dataset, with a condition that matches no stored request, so that
    // a new one can be inserted into it.
    qryDados.Where = {VarIsClear(key) ? QStringLiteral("sc.id is null") : QStringLiteral("sc.id = :id")};
    qryDados.BuildSQL();
    if (!VarIsClear(key))
        qryDados.ParamByName(QStringLiteral("id")).SetAsVariant(key);
    Reopen();
    return !cdsDados.IsEmpty();
}

// Lists the requests of the current company. A given orderBy goes into the statement as SQL text,
// such as "sc.dh_limite desc", and stays in force for a later OpenByKey, which does not reset it.
bool TSolicitacoesCompras::OpenAll(const QString& orderBy, int)
{
    cdsDados.Close();
    qryDados.Where = {QStringLiteral("sc.acodempresa = :acodempresa")};
    qryDados.OrderBy = orderBy.isEmpty() ? QStringLiteral("sc.id") : orderBy;
    qryDados.BuildSQL();
    qryDados.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    Reopen();
    return !cdsDados.IsEmpty();
}

bool TSolicitacoesCompras::Exists(const QVariant& key)
{
    TIBSQL query(Database(), Ativa(Transaction()));
    query.SetSQL(QStringLiteral("select count(*) from solicitacoes_compras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsVariant(key);
    query.ExecQuery();
    return query.Fields()[0].AsInteger() > 0;
}

void TSolicitacoesCompras::cdsDadosAfterOpen(TDataSet& dataSet)
{
    // The key and the number are filled in when the row is written, so the dataset must accept a
    // new row without them.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Field(i).Required = false;
    // Names, labels and display formats of the visible columns; an empty format leaves the field's
    // own. The labels are read as UTF-8 because of their accents. Each name listed must exist in
    // the query, since the fields are fetched by FieldByName.
    const struct {
        const char* campo;
        const char* rotulo;
        const char* formato;
    } rotulos[] = {{"id", "#", ""},
                   {"codigo", "Código", "000000"},
                   {"codigo_produto", "Código", ""},
                   {"descricao", "Descrição", ""},
                   {"descricao_produto", "Descrição", ""},
                   {"dh_criacao", "Data/Hora Criação", "dd/mm/yyyy hh:nn"},
                   {"dh_necessidade", "Data/Hora Necessidade", "dd/mm/yyyy hh:nn"},
                   {"dh_limite", "Data/Hora Limite", "dd/mm/yyyy hh:nn"},
                   {"desc_tipo", "Tipo", ""},
                   {"desc_origem", "Origem", ""},
                   {"desc_status", "Status", ""},
                   {"desc_status_aprov", "Status de Aprovação", ""},
                   {"observacoes", "Observações", ""},
                   {"cod_barras_produto", "Cód. Barras", ""},
                   {"referencia_produto", "Referência", ""},
                   {"detalhes_produto", "Detalhes", ""},
                   {"unidade_produto", "Und", ""},
                   {"qtde", "Qtde", ""},
                   {"num_ped_os", "Nº Pedido/OS", "00000000000"},
                   {"num_pedido_compra", "Nº Pedido Compra", "000000"},
                   {"usuario_id", "Cód. Usuário", "000"},
                   {"nome_usuario", "Nome Usuário", ""},
                   {"marca_id", "Cód. Marca", "00000"},
                   {"descr_marca", "Nome Marca", ""},
                   {"grupo_id", "Cód. Grupo", "00000"},
                   {"descr_grupo", "Nome Grupo", ""}};
    for (const auto& r : rotulos) {
        TField& field = dataSet.FieldByName(QString::fromLatin1(r.campo));
        field.DisplayLabel = QString::fromUtf8(r.rotulo);
        if (*r.formato)
            field.DisplayFormat = QString::fromLatin1(r.formato);
    }
    // The stored letters and ids are hidden from the user, who sees the desc_ columns and the
    // order numbers instead.
    for (const char* oculto : {"tipo", "origem", "status", "status_aprov", "pedido_id", "pedido_compra_id"})
        dataSet.FieldByName(QString::fromLatin1(oculto)).Visible = false;

    // The three handlers work in a fixed order for a typed code: OnSetText brings it to its stored
    // form, OnValidate checks that form against the product table, and OnChange then copies the
    // product's data.
    TField& codigoProduto = dataSet.FieldByName(QStringLiteral("codigo_produto"));
    codigoProduto.OnSetText = [this](TField& field, const QString& text) { CodigoProdutoSetText(field, text); };
    codigoProduto.OnValidate = [this](TField& field) {
        const QString codigo = field.AsString().trimmed();
        // An empty code is let through so that the product can be removed from a request.
        if (codigo.isEmpty())
            return;
        // The company is left out of this search, so a code known to another company is accepted
        // too; CodigoProdutoChange follows the same rule.
        TIBSQL query(Database(), Ativa(Transaction()));
        query.SetSQL(QStringLiteral("select count(*) from produtos where acodproduto = :codigo"));
        query.ParamByName(QStringLiteral("codigo")).SetAsString(codigo);
        query.ExecQuery();
        if (query.Fields()[0].AsInteger() == 0)
            throw EValidationError(QStringLiteral("Produto não cadastrado"));
    };
    codigoProduto.OnChange = [this](TField& field) { CodigoProdutoChange(field); };

    // Builds a handler that keeps a description column in step with its letter. It holds a
    // reference to the dataset, which is cdsDados and lives as long as its fields, and a pointer
    // to a string literal.
    auto descricao = [&dataSet](const char* letra, const char* desc, QString (*texto)(const QString&)) {
        dataSet.FieldByName(QString::fromLatin1(letra)).OnChange = [&dataSet, desc, texto](TField& field) {
            TField& alvo = dataSet.FieldByName(QString::fromLatin1(desc));
            if (field.IsNull())
                alvo.Clear();
            else
                alvo.SetAsString(texto(field.AsString()));
        };
    };
    descricao("status", "desc_status", &DescStatus);
    descricao("status_aprov", "desc_status_aprov", &DescStatusAprov);
    descricao("origem", "desc_origem", &DescOrigem);
    dataSet.FieldByName(QStringLiteral("tipo")).OnChange = [this, &dataSet](TField& field) {
        TField& alvo = dataSet.FieldByName(QStringLiteral("desc_tipo"));
        if (field.IsNull()) {
            alvo.Clear();
            return;
        }
        alvo.SetAsString(DescTipo(field.AsString()));
        // A new item without a product code has no units of its own, so the full table of units is
        // offered for the choice.
        if (field.AsString().trimmed() == QLatin1String("N") &&
            dataSet.FieldByName(QStringLiteral("codigo_produto")).AsString().trimmed().isEmpty())
            AbrirTodasUnidades();
    };

    // The field checks: a value that names nothing valid is refused where it is typed.
    dataSet.FieldByName(QStringLiteral("usuario_id")).OnValidate = [this](TField& field) {
        if (field.IsNull())
            return;
        TIBSQL query(Database(), Ativa(Transaction()));
        query.SetSQL(QStringLiteral("select acodusuario, inativo, tipo from usuarios where acodusuario = :acodusuario"));
        query.ParamByName(QStringLiteral("acodusuario")).SetAsVariant(field.Value());
        query.ExecQuery();
        if (query.Eof())
            throw EValidationError(QStringLiteral("Usuário não cadastrado e/ou inválido."));
        if (query.Fields()[1].AsTrimString() == QLatin1String("T"))
            throw EValidationError(QStringLiteral("Usuário inativo. Escolha outro e tente novamente."));
        if (query.Fields()[2].AsTrimString() != QLatin1String("U"))
            throw EValidationError(
                QStringLiteral("O código informado não corresponde a um usuário. Verifique e tente novamente."));
    };
    dataSet.FieldByName(QStringLiteral("usuario_id")).OnChange = [this, &dataSet](TField& field) {
        TField& nome = dataSet.FieldByName(QStringLiteral("nome_usuario"));
        // Cleared before the search, so that the name of the previous user cannot remain beside a
        // code that is not found.
        nome.Clear();
        if (field.IsNull())
            return;
        TIBSQL query(Database(), Ativa(Transaction()));
        query.SetSQL(QStringLiteral("select anomeusuario from usuarios where acodusuario = :c"));
        query.ParamByName(QStringLiteral("c")).SetAsVariant(field.Value());
        query.ExecQuery();
        if (!query.Eof())
            nome.SetAsString(query.Fields()[0].AsTrimString());
    };
    // Describes the two order-number fields that share the handlers below: which id field the
    // number resolves to, whether it is a purchase order, and the messages for an unknown and a
    // cancelled order.
    const struct {
        const char* campo;
        const char* destino;
        bool compra;
        const char* naoCadastrado;
        const char* cancelado;
    } pedidos[] = {{"num_ped_os", "pedido_id", false, "Pedido não cadastrado e/ou inválido.",
                    "Pedido cancelado. Escolha outro e tente novamente."},
                   {"num_pedido_compra", "pedido_compra_id", true, "Pedido de compra não cadastrado e/ou inválido.",
                    "Pedido de compra cancelado. Escolha outro e tente novamente."}};
    for (const auto& p : pedidos) {
        TField& field = dataSet.FieldByName(QString::fromLatin1(p.campo));
        // The entry p is captured by copy, since the handler outlives both the loop and the local
        // table. The dataset may be held by reference because it outlives its fields.
        field.OnValidate = [this, &dataSet, p](TField& f) {
            if (f.IsNull())
                return;
            TIBSQL query(Database(), Ativa(Transaction()));
            // The type is part of the search because order numbers are looked up within a type:
            // "C" for purchase orders, otherwise the letter in the request's origem, which must
            // therefore be filled in before the number.
            query.SetSQL(QStringLiteral("select id, status from pedidos where numero = :numero and tipo = :tipo"));
            query.ParamByName(QStringLiteral("numero")).SetAsVariant(f.Value());
            query.ParamByName(QStringLiteral("tipo"))
                .SetAsString(p.compra ? QStringLiteral("C") : dataSet.FieldByName(QStringLiteral("origem")).AsString());
            query.ExecQuery();
            if (query.Eof())
                throw EValidationError(QString::fromUtf8(p.naoCadastrado));
            if (query.Fields()[1].AsTrimString() == QLatin1String("C"))
                throw EValidationError(QString::fromUtf8(p.cancelado));
        };
        field.OnChange = [this, &dataSet, p](TField& f) {
            TField& destino = dataSet.FieldByName(QString::fromLatin1(p.destino));
            if (f.IsNull()) {
                destino.Clear();
                return;
            }
            TIBSQL query(Database(), Ativa(Transaction()));
            query.SetSQL(QStringLiteral("select id from pedidos where numero = :numero and tipo = :tipo"));
            query.ParamByName(QStringLiteral("numero")).SetAsVariant(f.Value());
            query.ParamByName(QStringLiteral("tipo"))
                .SetAsString(p.compra ? QStringLiteral("C")
                                      : dataSet.FieldByName(QStringLiteral("tipo_pedido")).AsString());
            query.ExecQuery();
            if (query.Eof())
                destino.Clear();
            else
                destino.SetAsInteger(query.Fields()[0].AsInteger());
        };
    }

    // Loading a stored request does not run the change handlers, so the unit list of its product
    // is opened here.
    const QString codigo = dataSet.FieldByName(QStringLiteral("codigo_produto")).AsString().trimmed();
    if (!codigo.isEmpty())
        AbrirUnidades(codigo);
}

// The handlers are already attached at this point, so setting a letter also fills its description:
// "R" in tipo puts "Rotineira" into desc_tipo.
void TSolicitacoesCompras::cdsDadosNewRecord(TDataSet& dataSet)
{
    // One clock reading serves the three dates, so creation and need coincide exactly and the
    // limit falls exactly one day later. The creation time is replaced when the row is written.
    const QDateTime agora = QDateTime::currentDateTime();
    dataSet.FieldByName(QStringLiteral("tipo")).SetAsString(QStringLiteral("R"));
    dataSet.FieldByName(QStringLiteral("dh_criacao")).SetAsDateTime(agora);
    dataSet.FieldByName(QStringLiteral("dh_necessidade")).SetAsDateTime(agora);
    dataSet.FieldByName(QStringLiteral("dh_limite")).SetAsDateTime(agora.addDays(1));
    dataSet.FieldByName(QStringLiteral("origem")).SetAsString(QStringLiteral("L"));
    dataSet.FieldByName(QStringLiteral("status")).SetAsString(QStringLiteral("A"));
    dataSet.FieldByName(QStringLiteral("status_aprov")).SetAsString(QStringLiteral("P"));
    dataSet.FieldByName(QStringLiteral("qtde")).SetAsFloat(1);
    dataSet.FieldByName(QStringLiteral("usuario_id")).SetAsVariant(GetCodUsuarioAtual());
    dataSet.FieldByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    dataSet.FieldByName(QStringLiteral("nome_solicitador")).SetAsString(NomeUsuarioAtual());
}

void TSolicitacoesCompras::CodigoProdutoSetText(TField& field, const QString& text)
{
    const int digitos = Config().GetQtdeDigCodProduto();
    // When a reference or bar code may be typed in this field, or no code length is configured,
    // the text is kept as typed, because padding would change it.
    if (Config().GetReferenciaOuCodigo() || GetLocalConfig().GetUsarCodBarras() || digitos < 1) {
        field.SetAsString(text);
        return;
    }
    bool ok = false;
    const qlonglong numero = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    // With six digits, "42" becomes "000042". A number already longer than the configured length
    // is not cut.
    field.SetAsString(QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')));
}

// Copies the chosen product's data into the request. Products can exist in several companies: the
// row of the current company is preferred, and another company's row is used when there is none.
void TSolicitacoesCompras::CodigoProdutoChange(TField& field)
{
    if (alterandoProduto_)
        return;
    // Clearing the fields below includes codigo_produto itself, which would call this handler
    // again; the flag stops that second call, and the guard lowers it on each way out, exceptions
    // included.
    alterandoProduto_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{alterandoProduto_};
    TDataSet& dataSet = cdsDados;
    // Removing the code also removes what was copied from the product, so no description or unit
    // of the old one remains.
    if (field.IsNull()) {
        for (const char* nome : {"referencia_produto", "cod_barras_produto", "codigo_produto", "descricao_produto",
                                 "unidade_produto", "marca_id", "descr_marca", "grupo_id", "descr_grupo"})
            dataSet.FieldByName(QString::fromLatin1(nome)).Clear();
        return;
    }
    TIBSQL query(Database(), Ativa(Transaction()));
    // The unit proposed is the one with the lowest id among the product's units. The order by puts
    // the current company's row at the front, and "first 1" takes it.
    query.SetSQL(QStringLiteral(
        "select first 1 p.acodproduto, p.adescricao, p.areferencia, p.acodbarras, p.marca_id, m.descricao, "
        "p.aclasse, c.adescricao, pu.unidade "
        "from produtos p left join marcas m on m.id = p.marca_id left join classes c on c.acodclasse = p.aclasse "
        "left join produtos_unidades pu on pu.id = (select min(u.id) from produtos_unidades u "
        "where u.acodproduto = p.acodproduto) "
        "where p.acodproduto = :codigo order by case when p.acodempresa = :empresa then 0 else 1 end"));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(field.AsString().trimmed());
    query.ParamByName(QStringLiteral("empresa")).SetAsString(GetCodEmpresaAtualText());
    query.ExecQuery();
    if (query.Eof())
        return;
    // The handler may run while the dataset is only browsing, and a row must be in edit or insert
    // state before its fields can be set.
    if (!(dataSet.State() == TDataSetState::dsEdit || dataSet.State() == TDataSetState::dsInsert))
        dataSet.Edit();
    // Pairs each target field with its column position in the select above, so the two must be
    // changed together. Column 0 is the code itself and column 8 the unit, which is handled
    // separately.
    const struct {
        const char* campo;
        int coluna;
    } copias[] = {{"descricao_produto", 1}, {"referencia_produto", 2}, {"cod_barras_produto", 3}, {"marca_id", 4},
                  {"descr_marca", 5},       {"grupo_id", 6},           {"descr_grupo", 7}};
    for (const auto& c : copias)
        dataSet.FieldByName(QString::fromLatin1(c.campo)).SetAsVariant(query.Fields()[c.coluna].AsVariant());
    // Taken out before the query is closed, since its row is gone afterwards.
    const QString unidade = query.Fields()[8].AsTrimString();
    query.Close();
    AbrirUnidades(field.AsString().trimmed());
    dataSet.FieldByName(QStringLiteral("unidade_produto")).SetAsString(unidade);
}

// Uses the same query object as AbrirTodasUnidades, so opening one list replaces the other. The
// statement is set again here because the previous one may have been the other list's.
void TSolicitacoesCompras::AbrirUnidades(const QString& codigoProduto)
{
    qryProdutosUnidades.Close();
    qryProdutosUnidades.SetSQL(QStringLiteral(
        "select * from produtos_unidades pu where pu.acodproduto = :codigo_produto order by pu.id"));
    qryProdutosUnidades.ParamByName(QStringLiteral("codigo_produto")).SetAsString(codigoProduto);
    qryProdutosUnidades.Open();
}

void TSolicitacoesCompras::AbrirTodasUnidades()
{
    qryProdutosUnidades.Close();
    qryProdutosUnidades.SetSQL(QStringLiteral("select um.* from unidades_medida um order by um.unidade "));
    qryProdutosUnidades.Open();
}

// Prepares a changed row before it is written. The base class runs first, so that the flags set
// here are the ones that remain.
void TSolicitacoesCompras::dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                                      bool& applied)
{
    TDataSetBizObj::dspDadosBeforeUpdateRecord(source, delta, kind, applied);
    // Flags of zero keep a column out of both the written values and the search condition; these
    // columns come from joins and expressions and do not exist in the table.
    for (const QString& nome : kDerivadas)
        delta.FieldByName(nome).ProviderFlags = 0;
    TField& id = delta.FieldByName(QStringLiteral("id"));
    // The id alone is marked as the key that finds the row on update and delete.
    id.ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
    if (kind != TUpdateKind::ukInsert)
        return;
    // Replaces the time at which the form was opened with the time of writing, which may be much
    // later.
    delta.FieldByName(QStringLiteral("dh_criacao")).SetNewValue(QDateTime::currentDateTime());
    // A caller that has already set the id keeps it. The method then leaves before drawing a
    // number, so such a caller must supply codigo as well.
    if (!VarIsClear(id.Value()) && !id.AsString().trimmed().isEmpty())
        return;
    TIBTransaction* transaction = Ativa(Transaction());
    TIBSQL query(Database(), transaction);
    // The id comes from a generator and is unique across companies, while codigo, the number shown
    // to users, is drawn from a sequence asked for with the current company.
    query.SetSQL(QStringLiteral("select gen_id(gen_solicitacoes_compras_id, 1) from rdb$database"));
    query.ExecQuery();
    const int novo = query.Fields()[0].AsInteger();
    query.Close();
    id.SetNewValue(novo);
    // This column repeats the id under another name in the list query, so the copy is kept equal.
    delta.FieldByName(QStringLiteral("solicitacao_compra_id")).SetNewValue(novo);
    const int codigo = TSequencias(Database(), transaction)
                           .NextValorSequencia(QStringLiteral("SOLICITACOES_COMPRAS"), GetCodEmpresaAtualText(), 1);
    delta.FieldByName(QStringLiteral("codigo")).SetNewValue(codigo);
}

// Runs after the write but within its transaction, so an exception here refuses a change already
// sent to the database. Inserts and updates leave a history row; a deletion goes to the system
// event log, since the request it would belong to is gone.
void TSolicitacoesCompras::AfterUpdateRecord(TClientDataSet& delta, TUpdateKind kind)
{
    TIBTransaction* transaction = Ativa(Transaction());
    auto campo = [&delta](const char* nome) -> TField& { return delta.FieldByName(QString::fromLatin1(nome)); };
    if (kind == TUpdateKind::ukInsert) {
        const QString texto = QStringLiteral("Solicitação criada. Tipo: %1").arg(DescTipo(campo("tipo").AsString())) + kCrLf;
        // AddHistorico looks the request up first, so it must use the transaction that has just
        // inserted the row. The -1 stands for the current user.
        AddHistorico(campo("id").AsInteger(), texto, campo("status").AsString().trimmed(), -1, transaction);
        return;
    }
    if (kind == TUpdateKind::ukDelete) {
        // A deleted row has no new values, so the text is built from the old ones.
        TSysEventLogger(Database(), transaction)
            .LogCurrentUser(3, Format(QStringLiteral("Solicitação de compra excluída: %.9d-%s, Produto: %s-%s"),
                                      {campo("codigo").OldValue().toInt(), TextoValor(campo("descricao").OldValue()),
                                       TextoValor(campo("codigo_produto").OldValue()),
                                       TextoValor(campo("descricao_produto").OldValue())}));
        return;
    }
    const int idAntigo = campo("id").OldValue().toInt();
    TField& codigoProduto = campo("codigo_produto");
    // Moving an existing request to another product is refused if a different request for that
    // product is still open. The row's own id is excluded because the change is already written
    // and it would otherwise find itself.
    if (Alterado(codigoProduto)) {
        TIBSQL query(Database(), transaction);
        query.SetSQL(QStringLiteral("select first 1 codigo from solicitacoes_compras where status = 'A' and "
                                    "codigo_produto = :codigo and id <> :id"));
        query.ParamByName(QStringLiteral("codigo")).SetAsVariant(codigoProduto.NewValue());
        query.ParamByName(QStringLiteral("id")).SetAsInteger(idAntigo);
        query.ExecQuery();
        if (!query.Eof())
            throw EValidationError(
                Format(QStringLiteral("Já existe uma solicitação de compra em andamento pra este produto. Código: %.9d"),
                       {query.Fields()[0].AsInteger()}));
    }
    // The quantity is judged by the status after the change: 5 to 8 is refused on a request in
    // "P", but accepted if the same update sets the status back to "A".
    const QString statusEfetivo = TextoValor(Efetivo(campo("status")));
    if (Alterado(campo("qtde")) && statusEfetivo != QLatin1String("A"))
        throw EValidationError(
            QStringLiteral("Não é possível alterar a quantidade de uma solicitação de compra que não esteja em aberto"));

    QString texto;
    if (Alterado(campo("descricao")))
        texto += QStringLiteral("Descrição alterada: Valor anterior %1").arg(TextoValor(campo("descricao").OldValue())) + kCrLf;
    // Each entry gives a field and its history sentence; those stored as letters also name the
    // function that turns them into words. A change of tipo from "R" to "E" gives "Tipo alterado:
    // De Rotineira para Emergencial".
    const struct {
        const char* nome;
        const char* linha;
        QString (*desc)(const QString&);
    } linhas[] = {{"dh_necessidade", "Data da necessidade alterada: De %1 para %2", nullptr},
                  {"dh_limite", "Data limite alterada: De %1 para %2", nullptr},
                  {"tipo", "Tipo alterado: De %1 para %2", &DescTipo},
                  {"origem", "Origem alterado: De %1 para %2", &DescOrigem},
                  {"status", "Status alterado: De %1 para %2", &DescStatus},
                  {"status_aprov", "Status de aprovação alterado: De %1 para %2", &DescStatusAprov},
                  {"num_ped_os", "Número pedido/os alterado: De %1 para %2", nullptr},
                  {"num_pedido_compra", "Número pedido compra alterado: De %1 para %2", nullptr},
                  {"codigo_produto", "Código do produto alterado: De %1 para %2", nullptr},
                  {"unidade_produto", "Unidade do produto alterada: De %1 para %2", nullptr},
                  {"qtde", "Quantidade do produto alterada: De %1 para %2", nullptr}};
    for (const auto& l : linhas) {
        TField& field = campo(l.nome);
        if (!Alterado(field))
            continue;
        QString antes = TextoValor(field.OldValue());
        QString depois = TextoValor(field.NewValue());
        if (l.desc) {
            antes = l.desc(antes);
            depois = l.desc(depois);
        }
        // Both values are filled in by one arg call, so a percent sign in the old value cannot be
        // taken for the place of the new one.
        texto += QString::fromUtf8(l.linha).arg(antes, depois) + kCrLf;
    }
    // An update that touched none of the listed fields adds no empty history row.
    if (!texto.isEmpty())
        AddHistorico(idAntigo, texto, statusEfetivo, -1, transaction);
}

// The getters and setters work on the current row of cdsDados, so a request must be open, and the
// row must be in edit or insert state before a setter is called. Nothing reaches the database
// until the dataset's changes are applied.
int TSolicitacoesCompras::GetId() { return cdsDados.FieldByName(QStringLiteral("id")).AsInteger(); }
QString TSolicitacoesCompras::GetTipo() { return cdsDados.FieldByName(QStringLiteral("tipo")).AsString(); }
QString TSolicitacoesCompras::GetStatus() { return cdsDados.FieldByName(QStringLiteral("status")).AsString(); }
QString TSolicitacoesCompras::GetStatusAprov() { return cdsDados.FieldByName(QStringLiteral("status_aprov")).AsString(); }
QString TSolicitacoesCompras::GetObservacoes() { return cdsDados.FieldByName(QStringLiteral("observacoes")).AsString(); }
QString TSolicitacoesCompras::GetCodigoProduto() { return cdsDados.FieldByName(QStringLiteral("codigo_produto")).AsString(); }
double TSolicitacoesCompras::GetQtde() { return cdsDados.FieldByName(QStringLiteral("qtde")).AsFloat(); }
QString TSolicitacoesCompras::GetNomeSolicitador() { return cdsDados.FieldByName(QStringLiteral("nome_solicitador")).AsString(); }
void TSolicitacoesCompras::SetDescricao(const QString& v) { cdsDados.FieldByName(QStringLiteral("descricao")).SetAsString(v); }
// Goes through the field, so the change handler also updates desc_tipo and may open the full unit
// list.
void TSolicitacoesCompras::SetTipo(const QString& v) { cdsDados.FieldByName(QStringLiteral("tipo")).SetAsString(v); }
void TSolicitacoesCompras::SetDhNecessidade(const QDateTime& v) { cdsDados.FieldByName(QStringLiteral("dh_necessidade")).SetAsDateTime(v); }
void TSolicitacoesCompras::SetDhLimite(const QDateTime& v) { cdsDados.FieldByName(QStringLiteral("dh_limite")).SetAsDateTime(v); }
void TSolicitacoesCompras::SetOrigem(const QString& v) { cdsDados.FieldByName(QStringLiteral("origem")).SetAsString(v); }
// Changes the row being edited; its history line is written when the update is applied, unlike in
// Aprovar and SetEmProcesso, which write theirs at once.
void TSolicitacoesCompras::SetStatus(const QString& v) { cdsDados.FieldByName(QStringLiteral("status")).SetAsString(v); }
void TSolicitacoesCompras::SetObservacoes(const QString& v) { cdsDados.FieldByName(QStringLiteral("observacoes")).SetAsString(v); }
// Sets the value directly and so skips the padding done for typed text: the code must come in its
// stored form, "000042" and not "42". The existence check and the copying of product data still
// run.
void TSolicitacoesCompras::SetCodigoProduto(const QString& v) { cdsDados.FieldByName(QStringLiteral("codigo_produto")).SetAsString(v); }
void TSolicitacoesCompras::SetReferenciaProduto(const QString& v) { cdsDados.FieldByName(QStringLiteral("referencia_produto")).SetAsString(v); }
void TSolicitacoesCompras::SetCodBarrasProduto(const QString& v) { cdsDados.FieldByName(QStringLiteral("cod_barras_produto")).SetAsString(v); }
void TSolicitacoesCompras::SetDescricaoProduto(const QString& v) { cdsDados.FieldByName(QStringLiteral("descricao_produto")).SetAsString(v); }
void TSolicitacoesCompras::SetDetalhesProduto(const QString& v) { cdsDados.FieldByName(QStringLiteral("detalhes_produto")).SetAsString(v); }
// Sets the id without touching num_ped_os, the number shown beside it.
void TSolicitacoesCompras::SetPedidoId(int v) { cdsDados.FieldByName(QStringLiteral("pedido_id")).SetAsInteger(v); }
void TSolicitacoesCompras::SetUnidadeProduto(const QString& v) { cdsDados.FieldByName(QStringLiteral("unidade_produto")).SetAsString(v); }
void TSolicitacoesCompras::SetQtde(double v) { cdsDados.FieldByName(QStringLiteral("qtde")).SetAsFloat(v); }
void TSolicitacoesCompras::SetNomeSolicitador(const QString& v) { cdsDados.FieldByName(QStringLiteral("nome_solicitador")).SetAsString(v); }

bool TSolicitacoesCompras::HasSolicitacaoAberta(const QString& codigoProduto)
{
    // Asked once per part of an approval: the statement stays prepared on the shared transaction.
    TIBSQL& query = Ativa(nullptr)->KeptStatement(
        Connection().GetDatabase(),
        QStringLiteral("select count(*) from solicitacoes_compras where codigo_produto = :codigo and status = 'A'"));
    query.ParamByName(QStringLiteral("codigo")).SetAsString(codigoProduto);
    query.ExecQuery();
    const bool aberta = query.Fields()[0].AsInteger() > 0;
    // The statement is kept for the next call, so its cursor has to be closed here before it can
    // be executed again.
    query.Close();
    return aberta;
}

// Returns the open query, with the purchase order linked to each request. The left joins keep
// requests that have no order yet, with a null pedido_id. Status exists on both sides, hence the
// alias ped_status for that of the order.
IConsultaPtr TSolicitacoesCompras::GetSolicitacoesEmProcesso(const QString& codigoProduto)
{
    IConsultaPtr consulta = Connection().GetDefaultSession()->NewConsulta();
    consulta->SetSQL({QStringLiteral("select sc.id, isc.pedido_id, p.status as ped_status, sc.status"),
                      QStringLiteral("from solicitacoes_compras sc"),
                      QStringLiteral("left join itemspedido_solicitacoes isc on isc.solicitacao_compra_id = sc.id"),
                      QStringLiteral("left join pedidos p on p.id = isc.pedido_id"),
                      QStringLiteral("where sc.codigo_produto = :codigo_produto and sc.status in ('P')")});
    consulta->Params().ParamByName(QStringLiteral("codigo_produto")).SetAsString(codigoProduto);
    consulta->Open();
    return consulta;
}

bool TSolicitacoesCompras::HasSolicitacaoEmProcesso(const QString& codigoProduto)
{
    return !GetSolicitacoesEmProcesso(codigoProduto)->IsEmpty();
}

// Adds a history row after making sure that the request exists. It relies on being given the
// transaction in which the request was last changed, or it could miss an uncommitted row or read
// its former status.
void TSolicitacoesCompras::AddHistorico(int id, const QString& observacoes, const QString& status, int usuarioId,
                                        TIBTransaction* transaction)
{
    TIBTransaction* t = Ativa(transaction);
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(QStringLiteral("select status from solicitacoes_compras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    if (query.Eof())
        throw ERecNotFoundError(QStringLiteral("Solicitação de compra não encontrada"));
    // An empty status means "use the stored one". SetEmProcesso relies on this and records the new
    // "P", while Aprovar passes the status that held before the approval.
    const QString statusGravado = status.trimmed().isEmpty() ? query.Fields()[0].AsTrimString() : status;
    // The same query object is used for the insert, so the reading cursor is closed before its SQL
    // is replaced.
    query.Close();
    query.SetSQL(QStringLiteral(
        "insert into solicitacoes_compras_hist (solicitacao_compra_id, dh_criacao, observacoes, status, usuario_id) "
        "values (:solicitacao_compra_id, :dh_criacao, :observacoes, :status, :usuario_id)"));
    query.ParamByName(QStringLiteral("solicitacao_compra_id")).SetAsInteger(id);
    query.ParamByName(QStringLiteral("dh_criacao")).SetAsDateTime(QDateTime::currentDateTime());
    query.ParamByName(QStringLiteral("observacoes")).SetAsString(observacoes);
    query.ParamByName(QStringLiteral("status")).SetAsString(statusGravado);
    query.ParamByName(QStringLiteral("usuario_id"))
        .SetAsVariant(usuarioId == -1 ? GetCodUsuarioAtual() : QVariant(usuarioId));
    query.ExecQuery();
}

// Records an event together with the two status values stored at that moment, so a caller that
// changes the status must do so before adding the event.
void TSolicitacoesCompras::AddEvento(int id, const QString& tipo, const QString& descricao,
                                     TIBTransaction* transaction)
{
    TIBTransaction* t = Ativa(transaction);
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(QStringLiteral("select status, status_aprov from solicitacoes_compras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    if (query.Eof())
        throw ERecNotFoundError(QStringLiteral("Solicitação de compra não encontrada"));
    const QString status = query.Fields()[0].AsTrimString();
    const QString statusAprov = query.Fields()[1].AsTrimString();
    query.Close();
    // Events are numbered within their request: the first gets 1, and after 1 and 2 comes 3. The
    // coalesce covers the request without events, for which max is null.
    query.SetSQL(QStringLiteral(
        "select coalesce(max(sequencial) + 1, 1) from solicitacoes_compras_eventos where solicitacao_compra_id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    const int sequencial = query.Fields()[0].AsInteger();
    query.Close();
    query.SetSQL(QStringLiteral(
        "insert into solicitacoes_compras_eventos (solicitacao_compra_id, tipo, dh_criacao, descricao, status, "
        "status_aprov, acodempresa, sequencial) values (:id, :tipo, :dh, :descricao, :status, :status_aprov, "
        ":acodempresa, :sequencial)"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
    query.ParamByName(QStringLiteral("dh")).SetAsDateTime(QDateTime::currentDateTime());
    query.ParamByName(QStringLiteral("descricao")).SetAsString(descricao);
    query.ParamByName(QStringLiteral("status")).SetAsString(status);
    query.ParamByName(QStringLiteral("status_aprov")).SetAsString(statusAprov);
    query.ParamByName(QStringLiteral("acodempresa")).SetAsString(GetCodEmpresaAtualText());
    query.ParamByName(QStringLiteral("sequencial")).SetAsInteger(sequencial);
    query.ExecQuery();
}

// Returns normally when the request may be approved and raises an exception otherwise. What passes
// is a request neither refused nor approved, neither finalised nor cancelled, and whose product
// exists.
void TSolicitacoesCompras::CheckPodeAprovar(int id, TIBTransaction* transaction)
{
    TIBTransaction* t = Ativa(transaction);
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(QStringLiteral("select status, status_aprov, codigo, codigo_produto, descricao_produto, qtde "
                                "from solicitacoes_compras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    if (query.Eof())
        throw ERecNotFoundError(Format(QStringLiteral("Solicitação de compra Id: %d, não encontrada"), {id}));
    const QString status = query.Fields()[0].AsTrimString();
    const QString statusAprov = query.Fields()[1].AsTrimString();
    const int codigo = query.Fields()[2].AsInteger();
    const QString produto = query.Fields()[3].AsTrimString();
    const QString descricao = query.Fields()[4].AsTrimString();
    query.Close();
    // Ends by throwing, so the tests below need no else. The reason becomes part of the format
    // pattern and must contain no percent sign. The number is shown with nine digits, 42 as
    // 000000042.
    auto recusa = [&](const QString& motivo) {
        throw ERecNotFoundError(Format(QStringLiteral("A solicitação de compra No.: %.9d, ") + motivo, {codigo}) +
                                QStringLiteral("\n") +
                                Format(QStringLiteral("Produto: %s-%s"), {produto, descricao}));
    };
    // The approval status is tested before the request status, so a request both approved and
    // finalised is reported as already approved.
    if (statusAprov == QLatin1String("R"))
        recusa(QStringLiteral("já foi recusada"));
    if (statusAprov == QLatin1String("A"))
        recusa(QStringLiteral("já foi aprovada"));
    if (status == QLatin1String("F"))
        recusa(QStringLiteral("já foi finalizada"));
    if (status == QLatin1String("C"))
        recusa(QStringLiteral("encontra-se cancelada"));
    // A request whose code matches no product stops here, such as one for a new item that has not
    // been registered yet.
    query.SetSQL(QStringLiteral("select count(*) from produtos where acodproduto = :acodproduto"));
    query.ParamByName(QStringLiteral("acodproduto")).SetAsString(produto);
    query.ExecQuery();
    if (query.Fields()[0].AsInteger() == 0)
        throw ERecNotFoundError(
            Format(QStringLiteral("Produto: %s, não informado e/ou é inválido. Verifique e tente novamente"), {produto}));
}

// Checks, updates, then records the event and the history, all in one transaction, so a rollback
// by its owner undoes the approval together with its traces.
void TSolicitacoesCompras::Aprovar(int id, const QString& motivo, TIBTransaction* transaction)
{
    CheckPodeAprovar(id, transaction);
    TIBTransaction* t = Ativa(transaction);
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(QStringLiteral("select status, status_aprov from solicitacoes_compras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    if (query.Eof())
        throw ERecNotFoundError(Format(QStringLiteral("Solicitação de compra Id: %d, não encontrada"), {id}));
    // Read before the update, because the history row is to show the status the request had until
    // now.
    const QString statusAnterior = query.Fields()[0].AsTrimString();
    query.Close();
    query.SetSQL(QStringLiteral(
        "update solicitacoes_compras set status = :status, status_aprov = :status_aprov where id = :id"));
    // Approval also sets the request status to "A", so a request in "P" whose approval was pending
    // becomes open again.
    query.ParamByName(QStringLiteral("status")).SetAsString(QStringLiteral("A"));
    query.ParamByName(QStringLiteral("status_aprov")).SetAsString(QStringLiteral("A"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    // Comes after the update, so the event stores the new "A" for both status values.
    AddEvento(id, QStringLiteral("000005"), QStringLiteral("Solicitação de compra aprovada"), t);
    const QString texto = motivo.trimmed().isEmpty()
                              ? QStringLiteral("Solicitação de compra aprovada")
                              : QStringLiteral("Solicitação de compra aprovada: %1").arg(motivo);
    AddHistorico(id, texto, statusAnterior, -1, t);
}

// Changes the request status alone and leaves the approval status as it is.
void TSolicitacoesCompras::SetEmProcesso(int id, const QString& motivo, TIBTransaction* transaction)
{
    TIBTransaction* t = Ativa(transaction);
    TIBSQL query(Connection().GetDatabase(), t);
    query.SetSQL(QStringLiteral("update solicitacoes_compras set status = :status where id = :id"));
    query.ParamByName(QStringLiteral("status")).SetAsString(QStringLiteral("P"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    // An id that matches no request ends quietly here, whereas AddHistorico would raise an
    // exception for it.
    if (query.RowsAffected() > 0)
        AddHistorico(id, QStringLiteral("Solicitação de compra em processo: Motivo: %1").arg(motivo), QString(), -1, t);
}

QString TSolicitacoesCompras::DescStatus(const QString& letra) { return Procura(letra, kStatus); }
QString TSolicitacoesCompras::DescStatusAprov(const QString& letra) { return Procura(letra, kStatusAprov); }
QString TSolicitacoesCompras::DescTipo(const QString& letra) { return Procura(letra, kTipos); }
QString TSolicitacoesCompras::DescOrigem(const QString& letra) { return Procura(letra, kOrigens); }

// "000005" gives "000005 - Solicitação de compra aprovada". An unknown code gives an empty text
// rather than the bare code.
QString TSolicitacoesCompras::DescEvento(const QString& codigo)
{
    const QString texto = Procura(codigo, kEventos);
    return texto.isEmpty() ? QString() : codigo.trimmed() + QStringLiteral(" - ") + texto;
}
