#include "orders/documentos/uPastaTemporaria.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <memory>

#include "core/text/kwFunc.h"
#include "platform/rtl/Exception.h"

namespace {

// Destroyed at the program's end, which removes the folder and the files in it.
std::unique_ptr<QTemporaryDir>& Pasta()
{
    static std::unique_ptr<QTemporaryDir> pasta;
    return pasta;
}

}  // namespace

QString PastaTemporariaPrivada()
{
    std::unique_ptr<QTemporaryDir>& pasta = Pasta();
    if (!pasta || !pasta->isValid()) {
        // QTemporaryDir makes the folder with the owner's rights only.
        pasta = std::make_unique<QTemporaryDir>(GetTempDir() + QStringLiteral("oficinex-XXXXXX"));
        if (!pasta->isValid())
            throw EFOpenError(QStringLiteral("Não foi possível criar a pasta temporária do programa: %1")
                                  .arg(pasta->errorString()));
    }
    return IncludeBackslash(pasta->path());
}

void RemoverPastaTemporariaPrivada()
{
    Pasta().reset();
}

QString CriarArquivoTemporario(const QString& prefixo, const QString& sufixo)
{
    // Only the prefix's letters, digits, "-" and "_" reach the name, so it stays inside the folder.
    QString limpo;
    for (const QChar c : prefixo)
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            limpo += c;
    QTemporaryFile arquivo(PastaTemporariaPrivada() + limpo + QStringLiteral("XXXXXX") + sufixo);
    arquivo.setAutoRemove(false);
    if (!arquivo.open())
        throw EFOpenError(QStringLiteral("Não foi possível criar o arquivo temporário: %1").arg(arquivo.errorString()));
    const QString nome = arquivo.fileName();
    arquivo.close();
    return nome;
}
