#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <vector>

#include "fiscal/framework/EntradasEcf.h"

// The file of a maker's library by its logical name ("DarumaFramework.dll"): the station setting
// "ECF.<logical name>" of vd_config.ini when set (a relative path counts from the program's
// folder); otherwise "lib<name without .dll>.so" in the program's folder, or, when only versioned
// files are there, the one with the highest version ("libbemafi32.so.6.1.1.6").
QString CaminhoBibliotecaEcf(const QString& nomeLogico);

// One maker's library loaded with dlopen, and the entries bound from it. Messages name the logical
// name, never the file.
class TBibliotecaEcf {
public:
    explicit TBibliotecaEcf(const QString& nomeLogico);
    ~TBibliotecaEcf();
    TBibliotecaEcf(const TBibliotecaEcf&) = delete;
    TBibliotecaEcf& operator=(const TBibliotecaEcf&) = delete;

    const QString& NomeLogico() const { return nomeLogico_; }
    // The file loaded; empty while nothing is.
    const QString& Caminho() const { return caminho_; }
    void* Handle() const { return handle_; }
    bool Carregada() const { return handle_ != nullptr; }

    // Raises "Impossível carregar DLL: %s" with the logical name when the file cannot be loaded.
    void Carregar();
    // Looks each entry up in order and keeps its address; a missing one raises "Impossivel carregar
    // função %s" and leaves the later entries unbound.
    void Vincular(const std::vector<TEntradaEcf>& entradas);
    // Clears every address bound here and unloads the file.
    void Liberar();

private:
    QString nomeLogico_;
    QString caminho_;
    void* handle_ = nullptr;
    std::vector<void**> vinculadas_;
};

// The libraries of one maker, shared by every driver instance of the process: the first instance
// loads them, the last one frees them. A failed load frees whatever it had loaded and counts no
// instance, so the next construction tries again and no instance runs with an unbound library.
class TCargaCompartilhada {
public:
    TCargaCompartilhada(std::function<void()> carregar, std::function<void()> liberar);

    void Entrar();
    void Sair();
    int Instancias() const { return instancias_; }

private:
    std::function<void()> carregar_;
    std::function<void()> liberar_;
    int instancias_ = 0;
};

// A reply buffer for a library: `tamanho` logical characters filled with `preenchimento` (NUL or
// blank) and then kFolgaRespostaEcf + 1 NUL bytes, so no reply runs past it. The readings take
// only the logical characters.
class TBufferEcf {
public:
    explicit TBufferEcf(int tamanho, char preenchimento = '\0');
    TBufferEcf(const TBufferEcf&) = delete;
    TBufferEcf& operator=(const TBufferEcf&) = delete;

    char* Dados() { return dados_.data(); }
    int Tamanho() const { return tamanho_; }
    int TamanhoFisico() const { return static_cast<int>(dados_.size()); }
    // Fills the logical characters again, for a repeated call.
    void Preencher(char preenchimento);
    // The logical characters as they are, NULs included.
    QByteArray Bytes() const;
    // The logical characters up to the first NUL.
    QString Texto() const;

private:
    // A reply of a few hundred characters, the status reads after every command among them, lives
    // in the buffer itself: no allocation per command.
    static constexpr int kLocal = 512 + kFolgaRespostaEcf + 1;

    int tamanho_;
    QVarLengthArray<char, kLocal> dados_;
};

// A text as the makers' libraries take it: code page 1252, cut to its first `maximo` bytes when
// maximo is not negative.
QByteArray TextoEcf(const QString& texto, int maximo = -1);
