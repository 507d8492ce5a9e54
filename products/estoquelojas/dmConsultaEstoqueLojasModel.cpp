/*
 * Shows a product's stock in this store and in the active remote stores as one grid that fills
 * while the answers arrive. Consultar writes the local row from the database, adds a waiting row
 * per remote store and starts one task for each; TarefaConcluida then turns each answer into its
 * row, the remote total and the counters. A query belongs to the token in live_, and replacing or
 * dropping that token cuts off the tasks of an earlier query. Nothing here locks, so the task
 * callbacks must run on the thread that uses the model.
 */
#include "products/estoquelojas/dmConsultaEstoqueLojasModel.h"

#include "core/codes/StatusServicoRemoto.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "core/errors/Errors.h"
#include "core/tasks/BackgroundTaskRunner.h"
#include "platform/data/DataPacket.h"
#include "platform/rtl/Variants.h"
#include "products/estoquelojas/CarregarEstoqueLojaTask.h"

#include <QJsonObject>
#include <QJsonValue>
#include <vector>

// Stands for one query of a living model. The model holds the shared reference and the task
// callbacks weak ones, so a callback whose query was cleared or whose model is gone fails to lock
// it and does nothing.
class TConsultaEstoqueLojasModel::TLiveToken {
public:
    explicit TLiveToken(TConsultaEstoqueLojasModel* model) : model(model) {}
    TConsultaEstoqueLojasModel* model;
};

namespace {

// Marks the local row in the ID column, so a remote store must not have id 0: GetTotalEstoque and
// Locate tell the rows apart by this column alone.
const int kIdEstaLoja = 0;

// In the grid's column order; the id and the status code stay out of sight.
std::shared_ptr<TDataPacket> PacoteEstoque()
{
    auto packet = std::make_shared<TDataPacket>();
    const auto add = [&](const char* name, TFieldType type, int size, const QString& label, int width,
                         const char* format = "") {
        TFieldDef def;
        def.Name = QString::fromLatin1(name);
        def.DataType = type;
        def.Size = size;
        def.DisplayLabel = label;
        def.DisplayWidth = width;
        // A column without a label is a hidden one.
        def.Visible = !label.isEmpty();
        def.DisplayFormat = QString::fromLatin1(format);
        packet->Fields.push_back(def);
    };
    using T = TFieldType;
    add("ID", T::ftInteger, 0, QString(), 0);
    add("NOME_EMPRESA", T::ftString, 30, QStringLiteral("Loja"), 24);
    add("DESC_STATUS", T::ftString, 30, QStringLiteral("Status"), 14);
    add("NESTOQATUAL", T::ftFloat, 0, QStringLiteral("Qtde"), 10);
    add("NPRECOVENDA", T::ftCurrency, 0, QStringLiteral("Pr. Varejo AP"), 13, "###,###,##0.00");
    add("DULT_ATLZ_PRECO", T::ftDateTime, 0, QStringLiteral("Ult. Atlz. Preço"), 14, "dd/mm/yyyy");
    add("DULTIMACOMPRA", T::ftDateTime, 0, QStringLiteral("Últ. Compra"), 12, "dd/mm/yyyy");
    add("COD_STATUS", T::ftInteger, 0, QString(), 0);
    return packet;
}

// A Null or a missing name is not a number and gives a Null field, so an absent date does not show
// as 30/12/1899.
QVariant DataDoResultado(const QJsonObject& result, const QString& name)
{
    const QJsonValue value = result.value(name);
    return value.isDouble() ? QVariant(NumeroParaDataHora(value.toDouble())) : VarNull();
}

// A missing field, a NULL and a blank text all come back as an empty string, which the endpoint
// and API version checks below rely on.
QString Texto(const IConsultaPtr& query, const QString& field)
{
    TField* f = query->FindField(field);
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

}  // namespace

IConsultaEstoqueLojasModelPtr TConsultaEstoqueLojasModel::Create()
{
    return std::make_shared<TConsultaEstoqueLojasModel>();
}

TConsultaEstoqueLojasModel::TConsultaEstoqueLojasModel()
{
    cdsEstoque.SetData(PacoteEstoque());
}

// Releasing live_ with the model expires the callbacks' references, so tasks still running finish
// without reaching it.
TConsultaEstoqueLojasModel::~TConsultaEstoqueLojasModel() = default;

void TConsultaEstoqueLojasModel::Notificar(const TModelNotifyEvent& handler) const
{
    if (handler)
        handler();
}

void TConsultaEstoqueLojasModel::Limpar()
{
    // Dropped along with the counters, since a late answer from the old query would otherwise
    // lower the new query's pending count and add to its total.
    live_.reset();
    consultando_ = false;
    pendentes_ = 0;
    concluidas_ = 0;
    totalRemoto_ = 0;
    cdsEstoque.SetData(PacoteEstoque());
}

double TConsultaEstoqueLojasModel::GetTotalEstoque() const
{
    // Read row by row without moving the grid's cursor.
    const TField& id = cdsEstoque.FieldByName(QStringLiteral("ID"));
    const TField& estoque = cdsEstoque.FieldByName(QStringLiteral("NESTOQATUAL"));
    // The local quantity is taken from its row and the remote ones from the running sum: 5 here, 3
    // in one store and a failed store give 8. Without a local row the remote sum stands alone.
    for (int row = 0; row < cdsEstoque.RecordCount(); ++row)
        if (cdsEstoque.ValueAt(row, id).toInt() == kIdEstaLoja)
            return totalRemoto_ + cdsEstoque.ValueAt(row, estoque).toDouble();
    return totalRemoto_;
}

int TConsultaEstoqueLojasModel::GetQtdeLojas() const
{
    // Counts the local row too, so three remote stores give 4.
    return cdsEstoque.RecordCount();
}

void TConsultaEstoqueLojasModel::Consultar(const QString& codigo)
{
    Limpar();
    live_ = std::make_shared<TLiveToken>(this);
    consultando_ = true;
    // The local store counts as done from the start; with three remote stores the count runs from
    // 1 to 4, matching GetQtdeLojas.
    concluidas_ = 1;
    codigo_ = codigo;

    const bool romaneio = Config().GetPermiteEmissaoRomaneio();
    const QString empresa = GetCodEmpresaAtualText();
    IConsultaPtr produto = ConsultaFactory()->CreateConsulta();
    produto->SetSQL({QStringLiteral("select adescricao, areferencia, acodbarras, nprecovenda, dult_atlz_preco, dultimacompra"),
                     QStringLiteral("from produtos"),
                     QStringLiteral("where acodproduto = :acodproduto and acodempresa = :acodempresa")});
    produto->ParamByName(QStringLiteral("acodproduto")).SetAsString(codigo);
    produto->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    produto->Open();
    descricao_ = Texto(produto, QStringLiteral("ADESCRICAO"));
    referencia_ = Texto(produto, QStringLiteral("AREFERENCIA"));
    codigoBarras_ = Texto(produto, QStringLiteral("ACODBARRAS"));

    IConsultaPtr estoque = ConsultaFactory()->CreateConsulta();
    estoque->SetSQL({QStringLiteral("select nestoqatual"), QStringLiteral("from produtos_estoque"),
                     QStringLiteral("where acodproduto = :acodproduto and setor_id = :setor_id and acodempresa = :acodempresa")});
    estoque->ParamByName(QStringLiteral("acodproduto")).SetAsString(codigo);
    // The packing list setting picks the sector read here and also the type sent to the remote
    // stores below.
    estoque->ParamByName(QStringLiteral("setor_id")).SetAsInteger(romaneio ? 1001 : 1);
    estoque->ParamByName(QStringLiteral("acodempresa")).SetAsString(empresa);
    estoque->Open();

    cdsEstoque.Append();
    cdsEstoque.FieldByName(QStringLiteral("ID")).SetAsInteger(kIdEstaLoja);
    cdsEstoque.FieldByName(QStringLiteral("NOME_EMPRESA")).SetAsString(QStringLiteral("Esta Loja"));
    cdsEstoque.FieldByName(QStringLiteral("COD_STATUS")).SetAsInteger(TStatusServicoRemoto::Concluido);
    cdsEstoque.FieldByName(QStringLiteral("DESC_STATUS")).SetAsString(TStatusServicoRemoto::GetDescricao(TStatusServicoRemoto::Concluido));
    // A product without a row in the sector shows 0, while an unknown product leaves the price and
    // dates below unset.
    cdsEstoque.FieldByName(QStringLiteral("NESTOQATUAL")).SetAsFloat(estoque->IsEmpty() ? 0.0 : estoque->FieldByName(QStringLiteral("NESTOQATUAL")).AsFloat());
    if (!produto->IsEmpty()) {
        cdsEstoque.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(produto->GetFieldValue(QStringLiteral("NPRECOVENDA")));
        cdsEstoque.FieldByName(QStringLiteral("DULT_ATLZ_PRECO")).SetValue(produto->GetFieldValue(QStringLiteral("DULT_ATLZ_PRECO")));
        cdsEstoque.FieldByName(QStringLiteral("DULTIMACOMPRA")).SetValue(produto->GetFieldValue(QStringLiteral("DULTIMACOMPRA")));
    }
    cdsEstoque.Post();
    // The local figures can be shown before the remote stores are even looked up.
    Notificar(onAlterar_);

    IConsultaPtr lojas = ConsultaFactory()->CreateConsulta();
    lojas->SetSQL({QStringLiteral("select * from empresas_end_remoto where inativo = 'F' order by id")});
    lojas->Open();
    // Gathered in full before any task is created, so one store without an endpoint stops the
    // query with nothing running and nothing to free.
    std::vector<TLojaRemota> remotas;
    for (lojas->First(); !lojas->Eof(); lojas->Next()) {
        TLojaRemota loja;
        loja.Id = lojas->FieldByName(QStringLiteral("ID")).AsInteger();
        loja.Nome = Texto(lojas, QStringLiteral("NOME"));
        loja.EndPoint = Texto(lojas, QStringLiteral("END_POINT"));
        loja.ApiVersion = Texto(lojas, QStringLiteral("API_VERSION"));
        if (loja.ApiVersion.isEmpty())
            loja.ApiVersion = QStringLiteral("v1");
        loja.Usuario = Texto(lojas, QStringLiteral("USUARIO"));
        loja.Senha = Texto(lojas, QStringLiteral("SENHA"));
        if (loja.EndPoint.isEmpty()) {
            // Takes away the local row as well, leaving an empty grid and zeroed counters behind
            // the exception.
            Limpar();
            throw ERecNotFoundError(QStringLiteral(
                "Não existe nenhum endereço remoto cadastrado para realizar a consulta.\r\n"
                "Verifique o cadastro de endereços remotos das empresa e tente novamente."));
        }
        remotas.push_back(loja);
    }

    // With no remote store the query ends here: onConcluir_ fires without an onIniciar_ before it.
    if (remotas.empty()) {
        consultando_ = false;
        Notificar(onAlterar_);
        Notificar(onConcluir_);
        return;
    }

    const QString tipo = romaneio ? QStringLiteral("F") : QString();
    // The callbacks must capture this weak reference; a shared one would keep the token alive
    // after Limpar.
    const std::weak_ptr<TLiveToken> live = live_;
    std::vector<TCustomTask*> tarefas;
    for (const TLojaRemota& loja : remotas) {
        cdsEstoque.Append();
        cdsEstoque.FieldByName(QStringLiteral("ID")).SetAsInteger(loja.Id);
        cdsEstoque.FieldByName(QStringLiteral("NOME_EMPRESA")).SetAsString(loja.Nome);
        cdsEstoque.FieldByName(QStringLiteral("NESTOQATUAL")).SetAsFloat(0);
        cdsEstoque.FieldByName(QStringLiteral("COD_STATUS")).SetAsInteger(TStatusServicoRemoto::Consultando);
        cdsEstoque.FieldByName(QStringLiteral("DESC_STATUS")).SetAsString(TStatusServicoRemoto::GetDescricao(TStatusServicoRemoto::Consultando));
        cdsEstoque.Post();
        auto* tarefa = new TCarregarEstoqueLojaTask(loja, codigo, tipo);
        tarefa->SetOnComplete([live](TCustomTask* done) {
            if (const auto token = live.lock())
                token->model->TarefaConcluida(done);
        });
        // Execute keeps its own errors; anything that still escapes counts as that store failing.
        tarefa->SetOnError([live](TCustomTask* failed, const Exception&) {
            if (const auto token = live.lock())
                token->model->TarefaConcluida(failed);
        });
        tarefas.push_back(tarefa);
        // Every task is counted before the first one starts, otherwise a quick answer could bring
        // the count to zero and announce the end while other stores still wait to be started.
        ++pendentes_;
    }
    cdsEstoque.First();
    Notificar(onIniciar_);
    TBackgroundTaskRunner* runner = GetBackgroundTaskRunner();
    for (size_t i = 0; i < tarefas.size(); ++i) {
        try {
            runner->Run(tarefas[i], true);
        } catch (...) {
            // Tasks from the failing one onward are still owned here and are freed; the earlier
            // ones already belong to the runner. This relies on Run not keeping a task when it
            // throws.
            for (size_t j = i; j < tarefas.size(); ++j)
                delete tarefas[j];
            throw;
        }
    }
}

// Receives both outcomes, normal completion and an escaped error, and must run once per task,
// since each call takes one from the pending count and may add to the total.
void TConsultaEstoqueLojasModel::TarefaConcluida(TCustomTask* task)
{
    auto* tarefa = dynamic_cast<TCarregarEstoqueLojaTask*>(task);
    if (!tarefa)
        return;
    const QJsonObject result = tarefa->GetResult();
    // The state alone is not enough: Execute catches its own errors and returns normally, so a
    // store that could not be reached is told by Data still being -1.
    const bool sucesso = tarefa->GetState() == TTaskState::Done && tarefa->GetData().toInt() == 0 && !result.isEmpty();
    // The row is the store's by id: two stores may share a name.
    const bool achou = cdsEstoque.Locate(QStringLiteral("ID"), tarefa->GetIdLoja());
    if (achou) {
        cdsEstoque.Edit();
    } else {
        // A row that is not found is rebuilt from the task's id and the name in its result, which
        // is empty if the task left no result.
        cdsEstoque.Append();
        cdsEstoque.FieldByName(QStringLiteral("ID")).SetAsInteger(tarefa->GetIdLoja());
        cdsEstoque.FieldByName(QStringLiteral("NOME_EMPRESA")).SetAsString(result.value(QStringLiteral("nome_empresa")).toString());
    }
    if (sucesso) {
        const double quantidade = result.value(QStringLiteral("nestoqatual")).toDouble();
        totalRemoto_ += quantidade;
        cdsEstoque.FieldByName(QStringLiteral("COD_STATUS")).SetAsInteger(TStatusServicoRemoto::Concluido);
        cdsEstoque.FieldByName(QStringLiteral("DESC_STATUS")).SetAsString(TStatusServicoRemoto::GetDescricao(TStatusServicoRemoto::Concluido));
        cdsEstoque.FieldByName(QStringLiteral("NESTOQATUAL")).SetAsFloat(quantidade);
        const QJsonValue preco = result.value(QStringLiteral("nprecovenda"));
        // A store without a price gets a Null here, not a price of zero.
        cdsEstoque.FieldByName(QStringLiteral("NPRECOVENDA")).SetValue(preco.isDouble() ? QVariant(preco.toDouble()) : VarNull());
        cdsEstoque.FieldByName(QStringLiteral("DULT_ATLZ_PRECO")).SetValue(DataDoResultado(result, QStringLiteral("dult_atlz_preco")));
        cdsEstoque.FieldByName(QStringLiteral("DULTIMACOMPRA")).SetValue(DataDoResultado(result, QStringLiteral("dultimacompra")));
    } else {
        // A failed store shows 0 and adds nothing to totalRemoto_, so the total covers just the
        // stores that answered.
        cdsEstoque.FieldByName(QStringLiteral("NESTOQATUAL")).SetAsFloat(0);
        cdsEstoque.FieldByName(QStringLiteral("COD_STATUS")).SetAsInteger(TStatusServicoRemoto::Inacessivel);
        cdsEstoque.FieldByName(QStringLiteral("DESC_STATUS")).SetAsString(TStatusServicoRemoto::GetDescricao(TStatusServicoRemoto::Inacessivel));
    }
    cdsEstoque.Post();
    // Failed or not, the store's step is done.
    --pendentes_;
    ++concluidas_;
    // Settled before the handlers are called, so they read the final counters; the last answer
    // fires onAlterar_ first and then onConcluir_.
    consultando_ = pendentes_ > 0;
    Notificar(onAlterar_);
    if (!consultando_)
        Notificar(onConcluir_);
}
