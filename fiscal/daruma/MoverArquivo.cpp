/*
 * Moves files with plain system calls and words their error numbers for display. MoverArquivo
 * tries a rename first and falls back to Copiar only when source and target lie on different file
 * systems. Failures travel as errno values, with 0 for success, and TextoErroSistema turns such a
 * value into text. No state is kept between calls.
 */
#include "fiscal/daruma/MoverArquivo.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Returns 0 or the errno of the first step that failed. The order is what protects the data:
// write, fsync, close, rename, and only then remove the source, so a failure at any earlier step
// leaves the source in place.
int Copiar(const QByteArray& origem, const QByteArray& destino)
{
    const int entrada = ::open(origem.constData(), O_RDONLY | O_CLOEXEC);
    if (entrada < 0)
        return errno;
    // A temporary name beside the target, so a failed copy never leaves a half file under its name.
    const QByteArray temporario = destino + ".tmp";
    // O_TRUNC empties a temporary file left by an earlier interrupted copy, so its old bytes
    // cannot trail behind the new ones.
    const int saida = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (saida < 0) {
        // Saved before close, which may overwrite errno.
        const int erro = errno;
        ::close(entrada);
        return erro;
    }
    // Keeps the first failure; the later steps run, or record their own error, only while it is
    // still 0.
    int erro = 0;
    // Files pass through in blocks of up to 64 KiB: with full reads, 150000 bytes arrive as 65536,
    // 65536 and 18928, and then a read of 0 marks the end. An empty source gives 0 at once and
    // produces an empty target.
    char bloco[65536];
    for (;;) {
        const ssize_t lidos = ::read(entrada, bloco, sizeof bloco);
        if (lidos < 0) {
            // A signal broke in before any byte was read, so repeating the call loses nothing.
            if (errno == EINTR)
                continue;
            erro = errno;
            break;
        }
        if (lidos == 0)
            break;
        // write may accept less than it was given. If 40000 of 65536 bytes go out, the next turn
        // starts at offset 40000 with the remaining 25536.
        for (ssize_t escritos = 0; escritos < lidos;) {
            const ssize_t n = ::write(saida, bloco + escritos, size_t(lidos - escritos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                erro = errno;
                break;
            }
            escritos += n;
        }
        // The break on a write error leaves only the inner loop; without this test the outer one
        // would go on to read the next block and leave a gap in the copy.
        if (erro)
            break;
    }
    // Forces the data to disk before the rename, so that after a power cut the target's name does
    // not stand for contents that were never stored.
    if (!erro && ::fsync(saida) != 0)
        erro = errno;
    // Closed even after an error, so the descriptor is not leaked. close can itself report a
    // delayed write failure, which counts only if nothing failed earlier.
    if (::close(saida) != 0 && !erro)
        erro = errno;
    ::close(entrada);
    // Both names are in the same directory, so this rename does not cross file systems as the
    // first one did, and it replaces an existing target in one step.
    if (!erro && ::rename(temporario.constData(), destino.constData()) != 0)
        erro = errno;
    if (erro) {
        ::unlink(temporario.constData());
        return erro;
    }
    ::unlink(origem.constData());
    return 0;
}

}  // namespace

int MoverArquivo(const QString& origem, const QString& destino)
{
    // Kept in local variables because the pointers from constData are valid only as long as these
    // arrays live.
    const QByteArray de = QFile::encodeName(origem);
    const QByteArray para = QFile::encodeName(destino);
    if (::rename(de.constData(), para.constData()) == 0)
        return 0;
    // errno must be read right after the rename, before any other call can change it. Errors other
    // than EXDEV, such as a missing source or a denied permission, go straight back, since copying
    // is the answer only to crossing file systems.
    if (errno != EXDEV)
        return errno;
    return Copiar(de, para);
}

QString TextoErroSistema(int codigo)
{
    // The errors a file move meets, in the clerk's language; the rare ones as the system words them.
    switch (codigo) {
    case ENOENT:
        return QStringLiteral("Arquivo ou diretório não encontrado");
    case EACCES:
        return QStringLiteral("Permissão negada");
    case EPERM:
        return QStringLiteral("Operação não permitida");
    case ENOSPC:
        return QStringLiteral("Não há espaço disponível no dispositivo");
    case EROFS:
        return QStringLiteral("Sistema de arquivos somente para leitura");
    case EISDIR:
        return QStringLiteral("É um diretório");
    case ENOTDIR:
        return QStringLiteral("Não é um diretório");
    case EIO:
        return QStringLiteral("Erro de entrada/saída");
    // strerror answers in the locale's own encoding, hence fromLocal8Bit; the text is copied into
    // the QString, so a later strerror call cannot change it.
    default:
        return QString::fromLocal8Bit(std::strerror(codigo));
    }
}
