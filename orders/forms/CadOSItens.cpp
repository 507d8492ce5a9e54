#include "orders/forms/CadOSItens.h"

#include "orders/forms/CadOSController.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "products/produtos-register/dmProdutos.h"

TCadOSItens::TCadOSItens(TCustomCadOrcamentosController& form) : TCadOrcamentosItens(form) {}

bool TCadOSItens::CheckEstoqueItem(bool& qtdeInalterada)
{
    try {
        return form_.CheckEstoqueItem(Produtos(), qtdeInalterada);
    } catch (const ENaoPodeVenderProduto&) {
        // A good short of stock may still be ordered from the buyers before the clerk gives up.
        form_.OfferSolicitacaoCompra(Produtos(), Linha.Qtde);
        throw;
    }
}

void TCadOSItens::OfferSolicitacaoCompra(TProdutos& produtos, double qtde)
{
    form_.OfferSolicitacaoCompra(produtos, qtde);
}
