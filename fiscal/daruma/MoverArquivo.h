#pragma once

#include <QString>

#include "platform/rtl/Exception.h"

// An operating-system call that failed, with the system's error number.
class EOSError : public Exception {
public:
    EOSError(const QString& mensagem, int codigo) : Exception(mensagem), codigo_(codigo) {}
    const char* ClassName() const noexcept override { return "EOSError"; }
    int ErrorCode() const { return codigo_; }

private:
    int codigo_ = 0;
};

// Moves a file, replacing the target: a rename, or across file systems a copy written through to
// the disk before the source goes. On failure the system's error number is returned (0: moved) and
// nothing is left half written at the target.
int MoverArquivo(const QString& origem, const QString& destino);

// The system's text for an error number.
QString TextoErroSistema(int codigo);
