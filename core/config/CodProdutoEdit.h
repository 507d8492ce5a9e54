#pragma once

// What the product-code rules of the parameters need of an edit control. The program's edit
// control implements it; the core only knows this much of it.
class ICodProdutoEdit {
public:
    virtual ~ICodProdutoEdit() = default;

    // Free text: no decimals, the general style, letters, digits and symbols accepted.
    virtual void SetCodigoTexto() = 0;
    // An integer code of `digitos` digits: the integer style, digits only, that many at most.
    virtual void SetCodigoNumerico(int digitos) = 0;
    virtual void SetTamanhoMaximo(int tamanho) = 0;
};
