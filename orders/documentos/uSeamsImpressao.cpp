/*
 * Keeps the three replaceable functions through which order printing reaches the desktop. Each
 * call uses the installed function if there is one and otherwise falls back on Qt or PrintText.
 * The functions are shared by the whole program and have no lock.
 */
#include "orders/documentos/uSeamsImpressao.h"

#include <QDesktopServices>
#include <QPrinterInfo>
#include <QUrl>
#include <utility>

#include "reports/posprinter/PosText.h"
#include "reports/posprinter/PrintText.h"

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

TEnvioBobina& Envio()
{
    static TEnvioBobina envio;
    return envio;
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
    // The previous function is handed back so that a caller can put it back afterwards.
    return std::exchange(Catalogo(), std::move(catalogo));
}

void AbrirArquivo(const QString& fileName)
{
    if (Abridor()) {
        Abridor()(fileName);
        return;
    }
    // fromLocalFile turns the path into a proper file address; characters such as "#" would
    // otherwise be misread.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

TAbridorArquivos SetAbridorArquivos(TAbridorArquivos abridor)
{
    return std::exchange(Abridor(), std::move(abridor));
}

void EnviarBobina(const IConfigurationPtr& config, const TPosText& texto)
{
    if (Envio()) {
        Envio()(config, texto);
        return;
    }
    PrintText(config, texto);
}

TEnvioBobina SetEnvioBobina(TEnvioBobina envio)
{
    return std::exchange(Envio(), std::move(envio));
}
