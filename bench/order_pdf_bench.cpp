// A 30-item service order with the company's logo written to PDF through the standard page layout
// (TqrOrcamento: its queries, the company header, the layout and the PDF), against the bare
// client running the same statements with the same values and reading every column and blob they
// return, then QPdfWriter drawing the same texts, lines and logo directly at their places. The
// database holds a shop's size around the order: two companies, 3,000 other orders of 6 to 12
// items, 600 products, vehicles and clients. Rounds alternate ours and bare.

#include "bench/Alternating.h"
#include "bench/OrcamentoLoja.h"
#include "bench/BareStatement.h"
#include "core/config/Config.h"
#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/documentos/repOrcamento.h"
#include "orders/documentos/uLayoutOrcamento.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBScript.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "reports/base/UtilitariosImpressao.h"
#include "shell/empresas/dmEmpresas.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 15;
constexpr int kPedido = bench::kPedidoOrcamento;

// Our side: the layout as the print service runs it, to a PDF file.
void Ours(const QString& arquivo)
{
    TqrOrcamento layout;
    layout.PedidoId = kPedido;
    layout.ChildBand2->Enabled = false;
    SetImpressoraRelatorio(layout, QString());
    TUtilitariosImpressao::SaveToPdf(layout, arquivo);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ConfigFileName = dir.filePath(QStringLiteral("vd_config.ini"));
    const QString path = dir.filePath(QStringLiteral("orcamento.fdb"));
    {
        TIBDatabase database;
        database.DatabaseName = path;
        database.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
        database.CreateDatabase();
        TIBScript script(&database);
        const QDir schema(QStringLiteral(OFICINEX_SOURCE_DIR "/db/schema"));
        for (const QString& file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
            script.ExecuteFile(schema.filePath(file));
        script.ExecuteScript(QString::fromUtf8(bench::kOrcamentoLoja));
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        TIBSQL logo(&database, &transaction);
        logo.SetSQL(QStringLiteral("update CADEMP set GLOGOTIPO = :LOGO where ACODEMP = 1"));
        logo.ParamByName(QStringLiteral("LOGO")).SetAsBytes(bench::LogoOficina());
        logo.ExecQuery();
        transaction.Commit();
        database.Close();
    }
    TConnection::SetLoginParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")});
    auto connection = std::make_unique<TConnection>();
    connection->SetDatabaseName(path);
    connection->Open();
    SetGlobalConnection(std::move(connection));
    CreateGlobalConfig();
    SetCodEmpresaAtualProvider([] { return QVariant(QStringLiteral("1")); });
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));

    const QString nosso = dir.filePath(QStringLiteral("nosso.pdf"));
    const QString puro = dir.filePath(QStringLiteral("puro.pdf"));
    TReportDocument modelo;
    {
        TqrOrcamento layout;
        layout.PedidoId = kPedido;
        layout.ChildBand2->Enabled = false;
        modelo = layout.Prepare();
    }
    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = QStringList{QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
    bareDatabase.Open();
    bench::OrcamentoPuro bare(bareDatabase, modelo, kPedido);
    const bench::Sides sides = bench::Alternate(
        kRounds, [&] { Ours(nosso); }, [&] { bare.Run(puro); },
        [&](bool ours) {
            if (ours)
                Connection().IBTransaction1->Commit();
        });
    bareDatabase.Close();
    int paginas = modelo.PageCount();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    if (paginas == 0 || bare.Checksum() == 0 || QFile(nosso).size() == 0 || QFile(puro).size() == 0) {
        std::fprintf(stderr, "order-pdf: a side printed nothing\n");
        return 1;
    }
    bench::PrintSpread("order-pdf", sides);
    bench::PrintRatio("order-pdf", sides);
    return 0;
}
