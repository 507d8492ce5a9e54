/*
 * Lets the password dialog check a salesperson through a TVendedores object: Abrir opens the row,
 * and Nome and ConfereSenha read that same row, so Abrir has to succeed before them.
 */
#include "registers/vendedores/VendedorSenha.h"

#include <memory>

#include "registers/vendedores/dmVendedores.h"
#include "shell/auth/VendedorSenha.h"

namespace {

class TVendedorSenha : public IVendedorSenha {
public:
    bool Abrir(const QVariant& codigo) override { return vendedores_.OpenByKey(codigo); }
    QString Nome() override { return vendedores_.GetNome(); }
    bool ConfereSenha(const QString& senha) override { return vendedores_.CheckSenha(senha); }

private:
    TVendedores vendedores_;
};

}  // namespace

void RegisterVendedorSenha()
{
    SetVendedorSenhaMaker([] { return std::make_unique<TVendedorSenha>(); });
}
