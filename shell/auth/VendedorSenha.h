#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// The salespeople as the password dialog sees them. Their register (registers/vendedores) hands in
// the maker at start-up with RegisterVendedorSenha.
class IVendedorSenha {
public:
    virtual ~IVendedorSenha() = default;
    // Opens the current company's salesperson of that code (Null: none); false when there is none.
    virtual bool Abrir(const QVariant& codigo) = 0;
    // The open salesperson's name.
    virtual QString Nome() = 0;
    // True when the typed password is the open salesperson's.
    virtual bool ConfereSenha(const QString& senha) = 0;
};

using TVendedorSenhaMaker = std::function<std::unique_ptr<IVendedorSenha>()>;
void SetVendedorSenhaMaker(TVendedorSenhaMaker maker);
// A new one from the maker; raises EInvalidOperation when none was handed in.
std::unique_ptr<IVendedorSenha> CreateVendedorSenha();
