/*
 * Loads one purchase request with its history, attachments and events, and collects changes until
 * they are written. Abrir reads the header and opens the three lists; the including and removing
 * methods change the visible list and, beside it, queues of new lines, new files and ids to
 * delete. Gravar writes from those queues, not from the lists, in the transaction it is given. It
 * neither commits nor empties the queues: the caller commits and then calls Abrir, which does.
 * Excluir stands apart and removes a whole request by id.
 */
#include "products/solicitacoes/uSolicitacaoCompraDetalhe.h"

#include <QFile>
#include <QFileInfo>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/Variants.h"
#include "products/solicitacoes/dmSolicitacoesCompras.h"
#include "shell/eventlog/uEventos.h"

namespace {

// The placeholder takes the column to translate. There is no else branch, so an unknown code gives
// null, an empty cell in the grid.
const QString kStatusDetalheSQL = QStringLiteral(
    "cast(case %1 when 'A' then 'Aberta' when 'P' then 'Em processo' when 'C' then 'Cancelada' "
    "when 'F' then 'Finalizada' end as varchar(30))");
const QString kStatusAprovDetalheSQL = QStringLiteral(
    "cast(case %1 when 'P' then 'Pendente' when 'A' then 'Aprovada' when 'R' then 'Recusada' end as varchar(30))");

// Builds the translation of the event type from the same texts the request module uses, so both
// agree. Codes run from 1 to 7 padded to six digits, 1 becoming '000001'. The texts go straight
// into the SQL as literals and so must not contain an apostrophe.
QString TiposEventoSQL()
{
    QString sql = QStringLiteral("cast(case ev.tipo");
    for (int codigo = 1; codigo <= 7; ++codigo) {
        const QString tipo = QStringLiteral("%1").arg(codigo, 6, 10, QLatin1Char('0'));
        sql += QStringLiteral(" when '%1' then '%2'").arg(tipo, TSolicitacoesCompras::DescEvento(tipo));
    }
    return sql + QStringLiteral(" end as varchar(60))");
}

// Picks the given transaction, or the main connection's when null, and starts it if it is idle. It
// never commits, so ending the transaction remains the caller's task.
TIBTransaction* AtivaDetalhe(TIBTransaction* transaction)
{
    TIBTransaction* t = transaction ? transaction : Connection().GetTransaction();
    if (!t->InTransaction())
        t->StartTransaction();
    return t;
}

// The generator's name is part of the statement because SQL takes no parameter there; pass
// constants only. Generators work outside transactions, so a number drawn by a save that is rolled
// back is lost and leaves a gap in the ids.
int ProximoIdDetalhe(TIBDatabase* database, TIBTransaction* transaction, const char* generator)
{
    TIBSQL query(database, transaction);
    query.SetSQL(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QString::fromLatin1(generator)));
    query.ExecQuery();
    return query.Fields()[0].AsInteger();
}

// Gives the name shown in a row not yet written, which the lists' own join cannot supply. A null
// code or an unknown user gives an empty name.
QString NomeUsuarioDetalhe(TIBDatabase* database, TIBTransaction* transaction, const QVariant& codigo)
{
    if (VarIsClear(codigo))
        return {};
    TIBSQL query(database, transaction);
    query.SetSQL(QStringLiteral("select anomeusuario from usuarios where acodusuario = :c"));
    query.ParamByName(QStringLiteral("c")).SetAsVariant(codigo);
    query.ExecQuery();
    return query.Eof() ? QString() : query.Fields()[0].AsTrimString();
}

}  // namespace

// Null arguments fall back to the main connection. The queries are built from database_ and
// transaction_ and the providers from the queries, so the class must declare them in that order.
// Nothing is read here; the lists are opened by Abrir.
TSolicitacaoCompraDetalhe::TSolicitacaoCompraDetalhe(TIBDatabase* database, TIBTransaction* transaction)
    : database_(database ? database : Connection().GetDatabase()),
      transaction_(transaction ? transaction : Connection().GetTransaction()),
      qryHist_(database_, transaction_),
      qryAnexos_(database_, transaction_),
      qryEventos_(database_, transaction_),
      dspHist_(&qryHist_),
      dspAnexos_(&qryAnexos_),
      dspEventos_(&qryEventos_)
{
    Preparar(cdsHist, dspHist_,
             QStringLiteral("select h.id, h.solicitacao_compra_id, h.dh_criacao, h.observacoes, h.status, h.usuario_id, "
                            "u.anomeusuario as nome_usuario, %1 as desc_status "
                            "from solicitacoes_compras_hist h left join usuarios u on u.acodusuario = h.usuario_id "
                            "where h.solicitacao_compra_id = :id order by h.id desc")
                 .arg(kStatusDetalheSQL.arg(QStringLiteral("h.status"))));
    Preparar(cdsAnexos, dspAnexos_,
             QStringLiteral("select a.id, a.solicitacao_compra_id, a.descricao, a.conteudo, a.nome_arquivo, a.dh_criacao, "
                            "a.usuario_id, u.anomeusuario as nome_usuario "
                            "from solicitacoes_compras_anexos a left join usuarios u on u.acodusuario = a.usuario_id "
                            "where a.solicitacao_compra_id = :id order by a.id desc"));
    // The three translations are filled in by one arg call with several arguments, which replaces
    // in a single pass and so leaves any percent sign inside the inserted texts alone.
    Preparar(cdsEventos, dspEventos_,
             QStringLiteral("select ev.id, ev.solicitacao_compra_id, ev.tipo, %1 as desc_tipo, ev.dh_criacao, "
                            "ev.descricao, ev.status, %2 as desc_status, ev.status_aprov, %3 as desc_status_aprov, "
                            "ev.acodempresa, ev.sequencial "
                            "from solicitacoes_compras_eventos ev where ev.solicitacao_compra_id = :id order by ev.id desc")
                 .arg(TiposEventoSQL(), kStatusDetalheSQL.arg(QStringLiteral("ev.status")),
                      kStatusAprovDetalheSQL.arg(QStringLiteral("ev.status_aprov"))));
}

void TSolicitacaoCompraDetalhe::Preparar(TClientDataSet& lista, TDataSetProvider& provider, const QString& sql)
{
    // Lets the provider accept the SQL set on the list, since the query behind it has none of its
    // own.
    provider.Options = poAllowCommandText;
    lista.SetProvider(&provider);
    lista.SetCommandText(sql);
}

bool TSolicitacaoCompraDetalhe::Abrir(int id)
{
    TIBTransaction* transaction = AtivaDetalhe(transaction_);
    TIBSQL query(database_, transaction);
    query.SetSQL(QStringLiteral("select codigo, descricao, codigo_produto, descricao_produto, status, status_aprov "
                                "from solicitacoes_compras where id = :id"));
    query.ParamByName(QStringLiteral("id")).SetAsInteger(id);
    query.ExecQuery();
    const bool existe = !query.Eof();
    // Id 0 marks that no request is loaded: including then refuses and Gravar does nothing. The
    // lists are still opened below with that 0, so that their columns exist for the grids.
    id_ = existe ? id : 0;
    codigo_ = existe ? query.Fields()[0].AsInteger() : 0;
    descricao_ = existe ? query.Fields()[1].AsTrimString() : QString();
    const QString codigoProduto = existe ? query.Fields()[2].AsTrimString() : QString();
    const QString descricaoProduto = existe ? query.Fields()[3].AsTrimString() : QString();
    // Code "123" with description "Parafuso" gives "123 - Parafuso"; without a code the
    // description stands alone, with no dangling dash.
    produto_ = codigoProduto.isEmpty() ? descricaoProduto : codigoProduto + QStringLiteral(" - ") + descricaoProduto;
    status_ = existe ? TSolicitacoesCompras::DescStatus(query.Fields()[4].AsTrimString()) : QString();
    statusAprov_ = existe ? TSolicitacoesCompras::DescStatusAprov(query.Fields()[5].AsTrimString()) : QString();
    query.Close();
    // Opening drops whatever was still pending, even for the same request, so save first if it
    // matters.
    historicosNovos_.clear();
    anexosNovos_.clear();
    anexosExcluidos_.clear();
    AbrirListas();
    return existe;
}

void TSolicitacaoCompraDetalhe::AbrirListas()
{
    AtivaDetalhe(transaction_);
    for (TClientDataSet* lista : {&cdsHist, &cdsAnexos, &cdsEventos}) {
        // The lists must be closed before the id changes, as an open one keeps the rows it has
        // already fetched.
        lista->Close();
        lista->ParamByName(QStringLiteral("id")).SetAsInteger(id_);
        lista->Open();
    }
    Rotular();
}

void TSolicitacaoCompraDetalhe::Rotular()
{
    const struct {
        const char* campo;
        const char* rotulo;
        const char* formato;
    } rotulos[] = {{"id", "#", "000000"},
                   {"descricao", "Descrição", ""},
                   {"conteudo", "Conteúdo", ""},
                   {"nome_arquivo", "Nome do Arquivo", ""},
                   {"dh_criacao", "Data/Hora Criação", "dd/mm/yyyy hh:nn:ss"},
                   {"usuario_id", "Cód. Usuário", "000"},
                   {"nome_usuario", "Nome Usuário", ""},
                   {"observacoes", "Observações", ""},
                   {"tipo", "Cód. Tipo", ""},
                   {"desc_tipo", "Tipo", ""},
                   {"desc_status", "Status", ""},
                   {"desc_status_aprov", "Status de Aprovação", ""},
                   {"sequencial", "Descrição", "000"}};
    for (TClientDataSet* lista : {&cdsHist, &cdsAnexos, &cdsEventos}) {
        for (int i = 0; i < lista->FieldCount(); ++i) {
            TField& field = lista->Field(i);
            // Rows added on screen are posted without an id, which comes only with the save, so
            // the limits the fields took from the query are lifted.
            field.Required = false;
            field.ReadOnly = false;
            for (const auto& r : rotulos)
                if (field.FieldName.compare(QString::fromLatin1(r.campo), Qt::CaseInsensitive) == 0) {
                    field.DisplayLabel = QString::fromUtf8(r.rotulo);
                    field.DisplayFormat = QString::fromLatin1(r.formato);
                }
        }
        // Hidden columns stay in the lists for the code's use. Not every list has each of them,
        // hence the test on FindField.
        for (const char* oculto : {"solicitacao_compra_id", "status", "status_aprov", "acodempresa", "conteudo"})
            if (TField* field = lista->FindField(QString::fromLatin1(oculto)))
                field->Visible = false;
    }
}

void TSolicitacaoCompraDetalhe::IncluirHistorico(const QString& observacoes)
{
    if (id_ == 0)
        throw EValidationError(QStringLiteral("Solicitação de compra não encontrada"));
    // All refusals come before the Insert, so a refused line leaves the list untouched. Blanks
    // alone count as empty, but an accepted text is kept as typed.
    if (observacoes.trimmed().isEmpty())
        throw EValidationError(QStringLiteral("Informe as observações e tente novamente."));
    const QVariant usuario = GetCodUsuarioAtual();
    cdsHist.First();  // newest first
    cdsHist.Insert();
    cdsHist.FieldByName(QStringLiteral("solicitacao_compra_id")).SetAsInteger(id_);
    // Provisional, for the screen: Gravar stamps the stored row with the time of the save. The
    // status column stays empty until the request is read again.
    cdsHist.FieldByName(QStringLiteral("dh_criacao")).SetAsDateTime(QDateTime::currentDateTime());
    cdsHist.FieldByName(QStringLiteral("observacoes")).SetAsString(observacoes);
    cdsHist.FieldByName(QStringLiteral("usuario_id")).SetAsVariant(usuario);
    cdsHist.FieldByName(QStringLiteral("nome_usuario")).SetAsString(NomeUsuarioDetalhe(database_, AtivaDetalhe(transaction_), usuario));
    cdsHist.Post();
    // Queued after the Post, so a row that fails to post is not written later.
    historicosNovos_.push_back(observacoes);
}

void TSolicitacaoCompraDetalhe::VerificarAnexo(const QString& assunto, const QString& arquivo)
{
    // Outer blanks do not count towards the five characters: " abc " has three and is refused.
    const QString texto = assunto.trimmed();
    if (texto.size() < 5)
        throw EValidationError(QStringLiteral("Informe um assunto/descrição válido e tente novamente."));
    // The subject must be unique within the request, ignoring case and outer blanks. Pending
    // attachments are compared first because the database does not know them yet, and the query is
    // skipped when one already matches.
    bool repetido = false;
    for (const TAnexoNovo& novo : anexosNovos_)
        repetido = repetido || novo.Assunto.trimmed().compare(texto, Qt::CaseInsensitive) == 0;
    if (!repetido) {
        TIBSQL query(database_, AtivaDetalhe(transaction_));
        query.SetSQL(QStringLiteral("select count(*) from solicitacoes_compras_anexos "
                                    "where solicitacao_compra_id = :id and upper(trim(descricao)) = upper(:descricao)"));
        query.ParamByName(QStringLiteral("id")).SetAsInteger(id_);
        query.ParamByName(QStringLiteral("descricao")).SetAsString(texto);
        query.ExecQuery();
        repetido = query.Fields()[0].AsInteger() > 0;
    }
    if (repetido)
        throw EValidationError(QStringLiteral(
            "Já existe um anexo com este mesmo assunto/descrição, informe outro e tente novamente."));
    // QFileInfo::isFile is false for a folder as well as for a path that does not exist.
    if (arquivo.trimmed().isEmpty() || !QFileInfo(arquivo).isFile())
        throw EValidationError(QStringLiteral("O arquivo a ser anexado não foi localizado"));
}

void TSolicitacaoCompraDetalhe::IncluirAnexo(const QString& assunto, const QString& arquivo)
{
    if (id_ == 0)
        throw EValidationError(QStringLiteral("Solicitação de compra não encontrada"));
    VerificarAnexo(assunto, arquivo);
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw EValidationError(QStringLiteral("O arquivo a ser anexado não foi localizado"));
    // The whole file is read into memory now, so changing or removing it before the save does not
    // alter what is stored. The list row gets no content; Gravar takes it from this entry.
    TAnexoNovo novo{assunto.trimmed(), arquivo, file.readAll()};
    const QVariant usuario = GetCodUsuarioAtual();
    cdsAnexos.First();
    cdsAnexos.Insert();
    cdsAnexos.FieldByName(QStringLiteral("solicitacao_compra_id")).SetAsInteger(id_);
    cdsAnexos.FieldByName(QStringLiteral("descricao")).SetAsString(novo.Assunto);
    cdsAnexos.FieldByName(QStringLiteral("nome_arquivo")).SetAsString(arquivo);
    cdsAnexos.FieldByName(QStringLiteral("dh_criacao")).SetAsDateTime(QDateTime::currentDateTime());
    cdsAnexos.FieldByName(QStringLiteral("usuario_id")).SetAsVariant(usuario);
    cdsAnexos.FieldByName(QStringLiteral("nome_usuario")).SetAsString(NomeUsuarioDetalhe(database_, AtivaDetalhe(transaction_), usuario));
    cdsAnexos.Post();
    anexosNovos_.push_back(std::move(novo));
}

void TSolicitacaoCompraDetalhe::ExcluirAnexo()
{
    if (!cdsAnexos.Active() || cdsAnexos.IsEmpty())
        return;
    // Read before the Delete below, which moves the list off this row. A null id tells a pending
    // row from a stored one.
    const QVariant id = cdsAnexos.FieldByName(QStringLiteral("id")).Value();
    if (VarIsClear(id)) {
        // Not written yet: it leaves the pending ones.
        const QString assunto = cdsAnexos.FieldByName(QStringLiteral("descricao")).AsString();
        // A pending row has no id, so its queue entry is found by subject, which VerificarAnexo
        // keeps unique. The loop must stop after the erase because the iterator is no longer
        // valid.
        for (auto it = anexosNovos_.begin(); it != anexosNovos_.end(); ++it)
            if (it->Assunto == assunto) {
                anexosNovos_.erase(it);
                break;
            }
    } else {
        // Only noted here; the stored row is deleted when Gravar runs.
        anexosExcluidos_.push_back(id.toInt());
    }
    cdsAnexos.Delete();
}

bool TSolicitacaoCompraDetalhe::HasAlteracoes() const
{
    return !historicosNovos_.empty() || !anexosNovos_.empty() || !anexosExcluidos_.empty();
}

void TSolicitacaoCompraDetalhe::Cancelar()
{
    historicosNovos_.clear();
    anexosNovos_.clear();
    anexosExcluidos_.clear();
    for (TClientDataSet* lista : {&cdsHist, &cdsAnexos, &cdsEventos}) {
        // An edit in progress is cancelled before the posted changes are undone. A closed list is
        // not in browse state either, hence the second test.
        if (lista->State() != TDataSetState::dsBrowse && lista->Active())
            lista->Cancel();
        lista->CancelUpdates();
    }
}

// Writes new lines, then new attachments, then removals, all in one transaction, so the caller can
// keep or undo them together. An exception stops it midway and the caller must then roll back; the
// queues remain filled for another try.
void TSolicitacaoCompraDetalhe::Gravar(TIBTransaction* transaction)
{
    if (id_ == 0 || !HasAlteracoes())
        return;
    TIBTransaction* t = AtivaDetalhe(transaction);
    const QVariant usuario = GetCodUsuarioAtual();
    for (const QString& observacoes : historicosNovos_) {
        TIBSQL insert(database_, t);
        // Selecting from the request itself copies the status it has at this moment into the
        // history line. If the request has been deleted meanwhile, the select finds no row,
        // nothing is inserted, and the row count below turns that into an error.
        insert.SetSQL(QStringLiteral("insert into solicitacoes_compras_hist "
                                     "(id, solicitacao_compra_id, dh_criacao, observacoes, status, usuario_id) "
                                     "select :novo, id, :dh, :observacoes, status, :usuario "
                                     "from solicitacoes_compras where id = :id"));
        insert.ParamByName(QStringLiteral("novo")).SetAsInteger(ProximoIdDetalhe(database_, t, "gen_solicit_compras_hist_id"));
        insert.ParamByName(QStringLiteral("dh")).SetAsDateTime(QDateTime::currentDateTime());
        insert.ParamByName(QStringLiteral("observacoes")).SetAsString(observacoes);
        insert.ParamByName(QStringLiteral("usuario")).SetAsVariant(usuario);
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(id_);
        insert.ExecQuery();
        if (insert.RowsAffected() == 0)
            throw ERecNotFoundError(QStringLiteral("Solicitação de compra não encontrada"));
    }
    for (const TAnexoNovo& anexo : anexosNovos_) {
        TIBSQL insert(database_, t);
        insert.SetSQL(QStringLiteral("insert into solicitacoes_compras_anexos "
                                     "(id, solicitacao_compra_id, descricao, conteudo, nome_arquivo, dh_criacao, usuario_id) "
                                     "values (:novo, :id, :descricao, :conteudo, :arquivo, :dh, :usuario)"));
        insert.ParamByName(QStringLiteral("novo")).SetAsInteger(ProximoIdDetalhe(database_, t, "gen_solicit_compras_anexos_id"));
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(id_);
        insert.ParamByName(QStringLiteral("descricao")).SetAsString(anexo.Assunto);
        insert.ParamByName(QStringLiteral("conteudo")).SetAsBytes(anexo.Conteudo);
        insert.ParamByName(QStringLiteral("arquivo")).SetAsString(anexo.Arquivo);
        insert.ParamByName(QStringLiteral("dh")).SetAsDateTime(QDateTime::currentDateTime());
        insert.ParamByName(QStringLiteral("usuario")).SetAsVariant(usuario);
        insert.ExecQuery();
        // Each attachment also leaves a history line, written in the same transaction so that
        // neither is stored without the other.
        TSolicitacoesCompras::AddHistorico(
            id_, QStringLiteral("Inclusão de anexo realizada: %1").arg(anexo.Assunto) + QStringLiteral("\r\n"),
            QString(), -1, t);
    }
    for (int anexo : anexosExcluidos_) {
        TIBSQL remove(database_, t);
        remove.SetSQL(QStringLiteral("delete from solicitacoes_compras_anexos where id = :id"));
        remove.ParamByName(QStringLiteral("id")).SetAsInteger(anexo);
        remove.ExecQuery();
        TSysEventLogger(database_, t).LogCurrentUser(3, QStringLiteral("Anexo excluído. %1").arg(descricao_));
    }
}

// The dependent rows go first and the request last, all in the caller's transaction. A null
// transaction means the main connection's, and committing is left to the caller in both cases.
void TSolicitacaoCompraDetalhe::Excluir(int id, TIBTransaction* transaction)
{
    TIBTransaction* t = AtivaDetalhe(transaction);
    for (const char* tabela : {"solicitacoes_compras_anexos", "solicitacoes_compras_hist", "solicitacoes_compras_eventos"}) {
        TIBSQL remove(t->DefaultDatabase(), t);
        remove.SetSQL(QStringLiteral("delete from %1 where solicitacao_compra_id = :id").arg(QString::fromLatin1(tabela)));
        remove.ParamByName(QStringLiteral("id")).SetAsInteger(id);
        remove.ExecQuery();
    }
    // The module writes the request's deletion event.
    TSolicitacoesCompras solicitacao(nullptr, t->DefaultDatabase(), t);
    // The check comes after the deletes above, so on this error the caller must roll back to
    // restore any rows already removed.
    if (!solicitacao.OpenByKey(id))
        throw ERecNotFoundError(QStringLiteral("Solicitação de compra não encontrada"));
    // Delete only marks the removal in the module's data set; Save applies it.
    solicitacao.GetDataSet().Delete();
    solicitacao.Save();
}
