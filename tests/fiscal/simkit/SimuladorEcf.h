#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "tests/fiscal/simkit/SimKit.h"

// A test's hold on one simulator library: the file opened with dlopen (the very handle the driver
// loads, since the loader opens a file once) and its control API.
class TSimuladorEcf {
public:
    // Raises when the file cannot be loaded or is no simulator.
    explicit TSimuladorEcf(const QString& arquivo);
    ~TSimuladorEcf();
    TSimuladorEcf(const TSimuladorEcf&) = delete;
    TSimuladorEcf& operator=(const TSimuladorEcf&) = delete;

    const QString& Arquivo() const { return arquivo_; }
    ecfsim::ISimulador& Controle() { return *controle_; }
    ecfsim::ISimulador* operator->() { return controle_; }

    // Queues an answer or sets the default; an entry the simulator lacks raises.
    void Roteirizar(const std::string& entrada, const ecfsim::TResposta& resposta);
    void DefinirPadrao(const std::string& entrada, const ecfsim::TResposta& resposta);
    // The calls of one entry, or of all entries when empty, in order.
    std::vector<ecfsim::TChamada> Chamadas(const std::string& entrada = std::string()) const;
    // The entry names of the calls, in order.
    QStringList Sequencia() const;

    // The control API of a library the caller already holds (a driver's handle).
    static ecfsim::ISimulador& ControleDe(void* handle);
    // Whether the file is loaded in this process, without loading it.
    static bool Carregado(const QString& arquivo);
    // The names the file exports as functions ("nm -D --defined-only").
    static QStringList FuncoesExportadas(const QString& arquivo);

private:
    QString arquivo_;
    void* handle_ = nullptr;
    ecfsim::ISimulador* controle_ = nullptr;
};

// A recorded text or buffer argument read in the code page of the libraries.
QString TextoDoArgumento(const ecfsim::TArgumento& argumento);
