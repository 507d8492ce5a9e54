#pragma once

#include <QString>
#include <functional>

class TDataSet;

// The checks run on a client before the register form saves it or turns it into a supplier: the
// name, the two addresses of the client row, the further addresses, the state registration and
// the CPF or CNPJ. "Strict" checks belong to the kind "Normal"; the other kinds are asked instead.
// A refusal raises EValidationError; a question answered No, or an error already shown in a box,
// returns false (a silent stop).
class TValidacaoCliente {
public:
    // The user's access right on a program code, asked without telling the clerk.
    using TTemDireito = std::function<bool(const QString& codigoPrograma)>;

    // The client row and its further addresses (may be null or closed). Settings and rights come
    // from the logged-on station and user unless the setters change them.
    TValidacaoCliente(TDataSet& cliente, TDataSet* enderecos);

    void SetValidarIE(bool value) { validarIE_ = value; }
    void SetCodUsuario(int value) { codUsuario_ = value; }
    void SetTemDireito(TTemDireito value) { temDireito_ = std::move(value); }

    bool ValidarDados();
    bool ValidarEnderecos();
    bool ValidarOutrosEnderecos(bool strict);
    // The postal code must be valid for the state and on file (kinds Normal and Cheque).
    bool CheckCEPCadastrado(const QString& cep, const QString& uf);

    // Caption of the question boxes; the box's answer is Yes.
    static bool Perguntar(const QString& texto, const QString& caption, bool warning = false);

private:
    QString Texto(const QString& campo) const;
    bool Strict() const;
    bool CEPAceito(const QString& cep, const QString& uf) const;
    static bool CidadeExiste(const QString& cidade);
    bool ValidarEnderecoPrincipal(bool strict);

    TDataSet& cliente_;
    TDataSet* enderecos_;
    bool validarIE_;
    int codUsuario_;
    TTemDireito temDireito_;
};
