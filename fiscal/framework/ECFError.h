#pragma once

#include "platform/rtl/Exception.h"

// Every error a fiscal printer or its maker's library reports; Codigo carries the library's return
// code when the driver has one, 0 otherwise.
class EECFError : public Exception {
public:
    explicit EECFError(const QString& mensagem = QString()) : Exception(mensagem) {}
    EECFError(int codigo, const QString& mensagem) : Exception(mensagem), codigo_(codigo) {}
    const char* ClassName() const noexcept override { return "EECFError"; }

    int Codigo() const { return codigo_; }
    void SetCodigo(int codigo) { codigo_ = codigo; }

private:
    int codigo_ = 0;
};
