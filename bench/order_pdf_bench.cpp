// A 30-item service order with the company's logo written to PDF through the standard page layout
// (TqrOrcamento: its queries, the company header, the layout and the PDF), against the bare side
// reading the order with three statements of its own and laying out and drawing the same page(s)
// with QPdfWriter (bench/OrcamentoPuro.h). Both PDFs are read back: their pages and words must be
// the same. The database holds a shop's size around the order: two companies, 3,000 other orders
// of 6 to 12 items, 600 products, vehicles and clients. Rounds alternate ours and bare.

#include "bench/Alternating.h"
#include "bench/BancoLoja.h"
#include "bench/Conferencia.h"
#include "bench/OrcamentoLoja.h"
#include "bench/OrcamentoPuro.h"
#include "bench/SomaPdf.h"
#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/text/FileUtils.h"
#include "orders/documentos/repOrcamento.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"
#include "platform/rtl/ProcessTimeZone.h"
#include "reports/base/UtilitariosImpressao.h"
#include "shell/empresas/dmEmpresas.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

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
    PinProcessTimeZone();  // as the program does at start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orcamento.fdb"));
    bench::CriarBancoDoEsquema(path, {QString::fromUtf8(bench::kOrcamentoLoja)});
    bench::GravarLogo(path, bench::ParametrosBanco());
    bench::AbrirConexaoGlobal(dir, path, QByteArray());
    CreateGlobalConfig();
    auto empresas = std::make_unique<TEmpresas>();
    empresas->OpenAll();
    SetGlobalEmpresas(std::move(empresas));

    const QString nosso = dir.filePath(QStringLiteral("nosso.pdf"));
    const QString puro = dir.filePath(QStringLiteral("puro.pdf"));
    TIBDatabase bareDatabase;
    bareDatabase.DatabaseName = path;
    bareDatabase.Params = bench::ParametrosBanco();
    bareDatabase.Open();
    bool iguais = true;
    bench::TextoPdf textoNosso, textoPuro;
    bench::Sides sides;
    {
        bench::OrcamentoPuro bare(bareDatabase, kPedido, 1, GetFileVersionStr(QCoreApplication::applicationFilePath()));
        sides = bench::Alternate(
            kRounds, [&] { Ours(nosso); }, [&] { iguais = bare.Run(puro) && iguais; },
            [&](bool ours) {
                if (ours)
                    Connection().IBTransaction1->Commit();
                (ours ? textoNosso : textoPuro) = bench::LerTextoPdf(ours ? nosso : puro);
                iguais = iguais && (ours || textoNosso.Soma == textoPuro.Soma);
            });
    }
    bareDatabase.Close();
    FreeGlobalEmpresas();
    FreeGlobalConfig();
    FreeGlobalConnection();
    std::printf("order-pdf: ours %d pages %d words %lld KB, bare %d pages %d words %lld KB\n", textoNosso.Paginas,
                textoNosso.Palavras, static_cast<long long>(QFile(nosso).size() / 1024), textoPuro.Paginas,
                textoPuro.Palavras, static_cast<long long>(QFile(puro).size() / 1024));
    iguais = bench::ConferirSomas("order-pdf", textoNosso.Soma, textoPuro.Soma) && iguais && textoNosso.Palavras > 0;
    bench::PrintSpread("order-pdf", sides);
    bench::PrintRatio("order-pdf", sides);
    return iguais ? 0 : 1;
}
