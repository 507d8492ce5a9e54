// Saving a new service order of 50 goods through the order form's controller (the checks of the
// vehicle and client, numbering, header, items, journal rows, warehouse queue rows, commit), against
// the bare client's save with statements of its own, prepared once, in one transaction; the orders
// both sides saved compared by checksum. The shop holds 30,000 orders of two companies with 150,000
// items and 2,000 products whose codes both companies share.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/BareStatement.h"
#include "bench/LojaPedidos.h"
#include "bench/OrdemServicoLoja.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/numbering/Sequencias.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using bench::os::kFill;
using bench::os::kItens;
using bench::os::Preencher;

constexpr int kRounds = 9;

class TOrdemServico : public TCustomCadOrcamentosController {
public:
    QString GetTipoPedido() const override { return QStringLiteral("R"); }
    QString GetTitulo() const override { return QStringLiteral("ORDEM DE SERVIÇO"); }
    int GetNextNumero() override
    {
        return TSequencias(Database(), Transaction()).NextNumeroCompartilhado(QStringLiteral("ult_service_os"), 1);
    }
    void PedidoNewRecord(TDataSet& dataSet) override
    {
        TCustomCadOrcamentosController::PedidoNewRecord(dataSet);
        dataSet.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
        ModoOrcamento = false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    PinProcessTimeZone();  // as the program does at start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pedidos.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(bench::kLojaPedidos), QString::fromUtf8(kFill)});

    // No separation slip after saving: the bench times the save.
    bench::AbrirConexaoGlobal(dir, path, "[Estacao]\nID=1\n[Separacao]\nImprimirRomaneioAoFinalizarOS=2\n");
    CreateGlobalConfig();

    TIBDatabase& database = *Connection().GetDatabase();
    TIBTransaction& transaction = *Connection().IBTransaction1;
    if (!transaction.InTransaction())
        transaction.StartTransaction();

    bench::Sides sides;
    std::uint64_t somaNossa = 0, somaBare = 0;
    try {
        using namespace Firebird;
        ThrowStatusWrapper status(fb_get_master_interface()->getStatus());
        bench::os::GravacaoBare bare(database, transaction, &status);
        TOrdemServico form;
        form.Abrir();
        for (int i = 0; i < kRounds; ++i) {
            Preencher(form);
            sides.ours.push_back(bench::TimeMs([&] {
                if (!form.Salvar()) {
                    std::fprintf(stderr, "order-form-save: the save was refused\n");
                    std::exit(1);
                }
            }));
            const int nosso = bench::Escalar(database, transaction, QStringLiteral("select max(id) from pedidos")).toInt();
            somaNossa = bench::os::SomaDoPedido(database, transaction, nosso);
            bench::os::PedidoSalvo salvo;
            sides.bare.push_back(bench::TimeMs([&] {
                salvo = bare.Salvar();
                transaction.CommitRetaining();
            }));
            somaBare = bench::os::SomaDoPedido(database, transaction, salvo.id);
            if (somaNossa != somaBare)
                break;
        }
    } catch (const Firebird::FbException& e) {
        std::fprintf(stderr, "order-form-save: %s\n", bench::FbErrorText(e).c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "order-form-save: %s\n", e.what());
        return 1;
    }
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (!bench::ConferirSomas("order-form-save", somaNossa, somaBare))
        return 1;

    std::printf("order-form-save: a new service order of %d goods among 30,000 orders and 150,000 items\n", kItens);
    bench::PrintSpread("order-form-save", sides);
    bench::PrintRatio("order-form-save", sides);
    return 0;
}
