/*
 * Finds a printer maker's library on disk, loads it with dlopen and fills in the function
 * addresses through which a driver calls it. TCargaCompartilhada counts the driver instances and
 * runs its load callback for the first and its free callback for the last. In TBibliotecaEcf,
 * Carregar has to come before Vincular, because without a handle each lookup counts as a missing
 * function. The address variables belong to the caller; the library object only remembers where
 * they are so that Liberar can null them, and they must therefore outlive it. TextoEcf and
 * TBufferEcf carry the texts of a call in and out, in code page 1252.
 */
#include "fiscal/framework/BibliotecaEcf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <dlfcn.h>

#include "core/logger/Logger.h"
#include "core/logger/ProgramFolder.h"
#include "core/settings/LocalConfig.h"
#include "core/text/FileUtils.h"
#include "fiscal/framework/CustomECF.h"
#include "platform/ini/Cp1252.h"
#include "platform/rtl/SysUtils.h"

namespace {

quint64 VersaoComparavel(const QString& arquivo)
{
    // The zeros stand for any part GetFileVersionParts does not fill in; a file with no version at
    // all compares as 0 and loses to any other.
    quint16 maior = 0, menor = 0, release = 0, build = 0;
    GetFileVersionParts(arquivo, maior, menor, release, build);
    return (quint64(maior) << 48) | (quint64(menor) << 32) | (quint64(release) << 16) | build;
}

}  // namespace

// Returns an absolute path in each case, even when no such file exists. Nothing is raised here: a
// wrong setting or an absent library shows up when Carregar tries to open the path.
QString CaminhoBibliotecaEcf(const QString& nomeLogico)
{
    const QDir pasta(ProgramFolder());
    // Until a configuration file is named there is no setting to read, and only the program's
    // folder is searched.
    if (!ConfigFileName.isEmpty()) {
        // The key keeps the extension of the logical name, as in "ECF.Elgin.dll". A blank value
        // counts as not set.
        const QString configurado = Trim(GetLocalConfig().ReadStringDef(QStringLiteral("ECF.") + nomeLogico, QString()));
        if (!configurado.isEmpty())
            return pasta.absoluteFilePath(configurado);
    }
    QString base = nomeLogico;
    // The extension goes in whatever case it is written, but the rest of the name keeps its case,
    // which matters on a case-sensitive file system: "Elgin.dll" becomes "libElgin.so".
    if (base.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    const QString nome = QStringLiteral("lib") + base + QStringLiteral(".so");
    // The plain name wins over the versioned files, even when one of them has a higher version.
    if (QFileInfo::exists(pasta.absoluteFilePath(nome)))
        return pasta.absoluteFilePath(nome);

    // Accepts only numbers parted by dots after "lib<name>.so.", so that a copy such as
    // "libElgin.so.bak" or "libElgin.so.1.old" is never loaded. It is static so that the pattern
    // is built once.
    static const QRegularExpression versao(QStringLiteral("^\\d+(\\.\\d+)*$"));
    QString melhor;
    for (const QString& versionado : pasta.entryList({nome + QStringLiteral(".*")}, QDir::Files, QDir::Name)) {
        // Skips the name and the dot after it: for "libElgin.so.1.2" the 11 characters of
        // "libElgin.so" plus one leave "1.2".
        if (!versao.match(versionado.mid(nome.size() + 1)).hasMatch())
            continue;
        const QString caminho = pasta.absoluteFilePath(versionado);
        // The comparison is strict, so of two files with equal versions the first by name stays.
        if (melhor.isEmpty() || VersaoComparavel(caminho) > VersaoComparavel(melhor))
            melhor = caminho;
    }
    // With nothing found the plain name is still returned, so that the load error in the log shows
    // which file was expected.
    return melhor.isEmpty() ? pasta.absoluteFilePath(nome) : melhor;
}

// Only keeps the name. The file is looked for in Carregar, so the setting that counts is the one
// in force at that moment.
TBibliotecaEcf::TBibliotecaEcf(const QString& nomeLogico) : nomeLogico_(nomeLogico)
{
}

// Liberar writes through the addresses kept by Vincular, so the variables behind them must still
// exist when this object dies.
TBibliotecaEcf::~TBibliotecaEcf()
{
    Liberar();
}

// A call while the library is loaded does nothing. This also keeps one dlopen to one dlclose: a
// second dlopen would raise the system's own count, and Liberar would then leave the file in
// memory.
void TBibliotecaEcf::Carregar()
{
    if (handle_)
        return;
    const QString caminho = CaminhoBibliotecaEcf(nomeLogico_);
    // RTLD_NOW resolves the functions the library needs at once, so a missing dependency fails
    // here and not in the middle of a sale. RTLD_LOCAL keeps its symbols out of the lookups of
    // libraries loaded later.
    handle_ = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // The path and the system's reason go to the log only; the exception below carries just
        // the logical name.
        GetLogger()->Error(QStringLiteral("Falha ao carregar %s (%s): %s"),
                           {nomeLogico_, caminho, QString::fromLocal8Bit(dlerror())});
        throw Exception(Format(QStringLiteral("Impossível carregar DLL: %s"), {nomeLogico_}));
    }
    // Set only after a successful load, so that a failed one leaves Caminho empty.
    caminho_ = caminho;
}

// Calls add up: entries bound by an earlier call stay bound and are cleared together with the
// later ones. When a function is missing, those before it keep their addresses until Liberar runs,
// so whoever catches the exception has to call it.
void TBibliotecaEcf::Vincular(const std::vector<TEntradaEcf>& entradas)
{
    for (const TEntradaEcf& entrada : entradas) {
        *entrada.Endereco = handle_ ? dlsym(handle_, entrada.Nome) : nullptr;
        // Kept before the check that may throw, so that Liberar knows each variable written so
        // far.
        vinculadas_.push_back(entrada.Endereco);
        TCustomECF::VerificarFuncao(*entrada.Endereco, QString::fromLatin1(entrada.Nome));
    }
}

// The addresses are cleared before the library is unloaded, so that none is left pointing into
// code that is gone. With nothing loaded, or on a second call, both steps find nothing to do.
void TBibliotecaEcf::Liberar()
{
    for (void** endereco : vinculadas_)
        *endereco = nullptr;
    vinculadas_.clear();
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    caminho_.clear();
}

// Stores the two callbacks and runs neither; loading waits for the first Entrar.
TCargaCompartilhada::TCargaCompartilhada(std::function<void()> carregar, std::function<void()> liberar)
    : carregar_(std::move(carregar)), liberar_(std::move(liberar))
{
}

// Three instances raise the count to 1, 2 and 3 but load once; of their three Sair calls only the
// third frees. Each successful Entrar needs one Sair, while an Entrar that threw must not be
// followed by one.
void TCargaCompartilhada::Entrar()
{
    if (instancias_ > 0) {
        ++instancias_;
        return;
    }
    try {
        carregar_();
    } catch (...) {
        // The free callback also runs after a load that stopped halfway, so it has to cope with
        // libraries that were never opened or are only partly bound.
        liberar_();
        throw;
    }
    // Counted only once the load has succeeded; after an exception the count is still 0.
    instancias_ = 1;
}

void TCargaCompartilhada::Sair()
{
    // An extra Sair is ignored. Otherwise the count would go below zero, and the next Entrar would
    // load again and set it straight to 1.
    if (instancias_ <= 0)
        return;
    if (--instancias_ == 0)
        liberar_();
}

// A negative size counts as 0. The size of dados_ is computed from tamanho_, which works because
// the class declares tamanho_ first and members are initialised in the order of their declaration.
TBufferEcf::TBufferEcf(int tamanho, char preenchimento)
    : tamanho_(qMax(0, tamanho)), dados_(tamanho_ + kFolgaRespostaEcf + 1)
{
    Preencher(preenchimento);
}

// The tail is zeroed again as well: a longer reply from an earlier call may have reached into it,
// and the text has to end in a NUL whatever the fill character is.
void TBufferEcf::Preencher(char preenchimento)
{
    std::fill_n(dados_.data(), tamanho_, preenchimento);
    std::fill_n(dados_.data() + tamanho_, dados_.size() - tamanho_, '\0');
}

QByteArray TBufferEcf::Bytes() const
{
    return QByteArray(dados_.data(), tamanho_);
}

// With a blank fill, 10 characters and the reply "ABC" ended by a NUL, the result is "ABC". If the
// library writes no NUL, the whole 10 characters come back, trailing blanks included.
QString TBufferEcf::Texto() const
{
    const QByteArray logicos = Bytes();
    const qsizetype fim = logicos.indexOf('\0');
    return Cp1252ToString(fim < 0 ? logicos : logicos.left(fim));
}

// The cut is made after the conversion, on bytes; as code page 1252 uses one byte for each
// character, it never splits one. A maximum of 0 gives an empty text.
QByteArray TextoEcf(const QString& texto, int maximo)
{
    // Code page 1252 is Latin-1 but for 0x80..0x9F: such a text needs no table.
    const ushort* c = texto.utf16();
    const qsizetype n = texto.size();
    bool latin1 = true;
    // The scan stops at the first character that needs the table: "é" (0xE9) passes, the euro sign
    // (0x20AC) does not.
    for (qsizetype i = 0; i < n && latin1; ++i)
        latin1 = c[i] < 0x80 || (c[i] >= 0xA0 && c[i] <= 0xFF);
    const QByteArray bytes = latin1 ? texto.toLatin1() : StringToCp1252(texto);
    return maximo < 0 ? bytes : bytes.left(maximo);
}
