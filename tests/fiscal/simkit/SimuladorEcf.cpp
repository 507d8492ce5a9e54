/*
 * Loads a simulator library for a test and steers it through its control object. The constructor
 * opens the library and finds the control, the other members forward to it, and the destructor
 * releases the handle. References from the control are valid only while the library stays loaded.
 */
#include "tests/fiscal/simkit/SimuladorEcf.h"

#include <QFile>
#include <QProcess>
#include <dlfcn.h>
#include <stdexcept>

#include "platform/ini/Cp1252.h"

namespace {

using TControleFn = ecfsim::ISimulador* (*)();

ecfsim::ISimulador& ControleDoHandle(void* handle, const QString& arquivo)
{
    // The lookup is by plain name, which works because the function is exported as extern "C".
    auto controle = reinterpret_cast<TControleFn>(dlsym(handle, "EcfSim_Controle"));
    if (!controle)
        throw std::runtime_error("não é um simulador: " + arquivo.toStdString());
    return *controle();
}

}  // namespace

TSimuladorEcf::TSimuladorEcf(const QString& arquivo) : arquivo_(arquivo)
{
    // RTLD_NOW makes unresolved functions fail here and not in mid-test. RTLD_LOCAL keeps the
    // symbols private, since simulators export the same control name.
    handle_ = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error(std::string("simulador não carregado: ") + dlerror());
    controle_ = &ControleDoHandle(handle_, arquivo);
}

TSimuladorEcf::~TSimuladorEcf()
{
    dlclose(handle_);
}

void TSimuladorEcf::Roteirizar(const std::string& entrada, const ecfsim::TResposta& resposta)
{
    // Turns the control's false into an exception, so a misspelt entry stops the test.
    if (!controle_->Roteirizar(entrada, resposta))
        throw std::invalid_argument("o simulador não tem a entrada " + entrada);
}

void TSimuladorEcf::DefinirPadrao(const std::string& entrada, const ecfsim::TResposta& resposta)
{
    if (!controle_->DefinirPadrao(entrada, resposta))
        throw std::invalid_argument("o simulador não tem a entrada " + entrada);
}

std::vector<ecfsim::TChamada> TSimuladorEcf::Chamadas(const std::string& entrada) const
{
    std::vector<ecfsim::TChamada> chamadas = controle_->Chamadas();
    // An empty name keeps the calls of every entry.
    if (!entrada.empty())
        std::erase_if(chamadas, [&](const ecfsim::TChamada& c) { return c.Entrada != entrada; });
    return chamadas;
}

QStringList TSimuladorEcf::Sequencia() const
{
    QStringList nomes;
    for (const ecfsim::TChamada& chamada : controle_->Chamadas())
        nomes << QString::fromStdString(chamada.Entrada);
    return nomes;
}

ecfsim::ISimulador& TSimuladorEcf::ControleDe(void* handle)
{
    // The handle is borrowed and not closed here; its owner must keep it open.
    return ControleDoHandle(handle, QStringLiteral("(handle)"));
}

bool TSimuladorEcf::Carregado(const QString& arquivo)
{
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which dlclose gives back.
    void* handle = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

QStringList TSimuladorEcf::FuncoesExportadas(const QString& arquivo)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), arquivo});
    if (!nm.waitForFinished() || nm.exitCode() != 0)
        throw std::runtime_error("nm falhou: " + QString::fromLocal8Bit(nm.readAllStandardError()).toStdString());
    QStringList nomes;
    for (const QString& linha : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList partes = linha.split(u' ', Qt::SkipEmptyParts);
        // Defined symbols print as address, type and name; T marks global code, so data symbols
        // are skipped.
        if (partes.size() == 3 && partes[1] == QStringLiteral("T"))
            nomes << partes[2];
    }
    return nomes;
}

QString TextoDoArgumento(const ecfsim::TArgumento& argumento)
{
    // Decodes the bytes held before the call, not those the simulator wrote.
    return Cp1252ToString(QByteArray::fromStdString(argumento.Bytes));
}
