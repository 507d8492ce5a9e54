/*
 * Asks the warehouse server about each checking that an order's items wait for and closes the
 * finished ones. The ids are gathered first, then each is passed to FinishInboundItem, and a yes
 * leads to the update through the same session. Because the services are created with commitSteps
 * false, the single commit at the end covers their writes and these updates alike.
 */
#include "orders/conferencia/uConferenciasEntrada.h"

#include <QString>
#include <vector>

#include "core/connection/Connection.h"
#include "orders/conferencia/WmsConferenciaMercadoriasServicos.h"
#include "platform/ib/IBTransaction.h"

bool ProcessarConferenciasEntrada(int pedidoId, int& sucessos, int& falhas)
{
    sucessos = 0;
    falhas = 0;
    IConnectionSessionPtr sessao =
        Connection().NewSession(QStringLiteral("read_committed\nrec_version\nnowait"));
    if (!sessao->GetTransaction()->InTransaction())
        sessao->StartTransaction();
    // The services work in this call's own session and commit nothing: one transaction for the whole
    // call, undone as a whole on error.
    IWmsConferenciaMercadoriasServicosPtr servicos = TWmsConferenciaMercadoriasServicos::Create(
        sessao, TWmsConferenciaMercadoriasServicos::ConfiguracaoDoSistema(), false);
    try {
        IConsultaPtr itens = sessao->CreateConsulta();
        itens->GetSQL().Add(QStringLiteral(
            "select pedido_id, item_id, conferencia_id_ent_wms from itemspedido where pedido_id = :pedido_id "
            "and status = 'F'"));
        itens->ParamByName(QStringLiteral("pedido_id")).SetAsInteger(pedidoId);
        itens->Open();
        // The ids are copied out and the query closed before the first server call, so the updates
        // of itemspedido below do not run under an open cursor on that table.
        std::vector<QString> conferencias;
        for (; !itens->Eof(); itens->Next())
            conferencias.push_back(itens->FieldByName(QStringLiteral("conferencia_id_ent_wms")).AsString());
        itens->Close();
        for (const QString& conferencia : conferencias) {
            if (servicos->FinishInboundItem(conferencia)) {
                IConsultaPtr fecha = sessao->CreateConsulta();
                fecha->GetSQL().Add(QStringLiteral(
                    "update itemspedido i set i.status = 'C' where i.conferencia_id_ent_wms = :conferencia_id_ent_wms"));
                fecha->ParamByName(QStringLiteral("conferencia_id_ent_wms")).SetAsString(conferencia);
                fecha->Execute();
                ++sucessos;
            } else {
                ++falhas;
            }
        }
        sessao->CommitRetaining();
    } catch (...) {
        // The rollback undoes items already closed in this call, even if only the last one failed.
        sessao->RollbackRetaining();
        throw;
    }
    return sucessos > 0 || falhas > 0;
}
