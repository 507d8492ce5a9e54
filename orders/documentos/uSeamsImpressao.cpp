#include "orders/documentos/uSeamsImpressao.h"

#include <QDesktopServices>
#include <QPrinterInfo>
#include <QUrl>
#include <utility>

namespace {

TCatalogoImpressoras& Catalogo()
{
    static TCatalogoImpressoras catalogo;
    return catalogo;
}

TAbridorArquivos& Abridor()
{
    static TAbridorArquivos abridor;
    return abridor;
}

}  // namespace

QStringList ImpressorasInstaladas()
{
    if (Catalogo())
        return Catalogo()();
    return QPrinterInfo::availablePrinterNames();
}

TCatalogoImpressoras SetCatalogoImpressoras(TCatalogoImpressoras catalogo)
{
    return std::exchange(Catalogo(), std::move(catalogo));
}

void AbrirArquivo(const QString& fileName)
{
    if (Abridor()) {
        Abridor()(fileName);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

TAbridorArquivos SetAbridorArquivos(TAbridorArquivos abridor)
{
    return std::exchange(Abridor(), std::move(abridor));
}
