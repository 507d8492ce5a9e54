#pragma once

#include <QString>
#include <memory>

#include "core/bundle/IBundle.h"

// The HTML body of an order's e-mail: the template of its kind (a file of that name beside the
// program, else the built-in copy) with each "<#tag>" replaced by a value of the bundle. Every value
// is HTML-escaped, so a client's name never changes the page.
class TCustomGeradorEmail {
public:
    // EValidationError when no bundle is given.
    explicit TCustomGeradorEmail(IBundlePtr bundle);
    virtual ~TCustomGeradorEmail() = default;

    // The text that replaces one tag (its name in any letter case); empty for an unknown tag.
    virtual QString TagHandler(const QString& tag);
    virtual QString Generate() = 0;

    // The folder searched for template files; empty restores the program's folder. Returns the previous.
    static QString SetPastaModelos(const QString& pasta);

protected:
    // The template file when present, else the built-in copy, with its tags replaced.
    QString Gerar(const QString& arquivoModelo, const QString& modeloInterno);

    IBundlePtr bundle_;
};

class TGeradorEmailDAV : public TCustomGeradorEmail {
public:
    using TCustomGeradorEmail::TCustomGeradorEmail;
    QString Generate() override;
};
class TGeradorEmailPreVenda : public TCustomGeradorEmail {
public:
    using TCustomGeradorEmail::TCustomGeradorEmail;
    QString Generate() override;
};
class TGeradorEmailOrcamentoPedido : public TCustomGeradorEmail {
public:
    using TCustomGeradorEmail::TCustomGeradorEmail;
    QString Generate() override;
};
class TGeradorEmailOrdemServicos : public TCustomGeradorEmail {
public:
    using TCustomGeradorEmail::TCustomGeradorEmail;
    QString Generate() override;
};
class TGeradorEmailOrcamentoServicos : public TCustomGeradorEmail {
public:
    using TCustomGeradorEmail::TCustomGeradorEmail;
    QString Generate() override;
};
class TGeradorEmailPedidoCompra : public TCustomGeradorEmail {
public:
    using TCustomGeradorEmail::TCustomGeradorEmail;
    QString Generate() override;
};

// The generator of an order kind: "V", "P", "O", "R", "X", "C"; any other raises
// "Tipo de pedido (<kind>) não suportado".
class TGeradorEmailFactory {
public:
    TGeradorEmailFactory() = delete;
    static std::unique_ptr<TCustomGeradorEmail> CreateGerador(const QString& tipo, IBundlePtr bundle);
};
