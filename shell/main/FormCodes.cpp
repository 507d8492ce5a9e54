/*
 * Maps form codes to the form classes and captions the main window uses, and picks the codes that
 * suit a customer number. FindFormCode turns a code into its table entry; QuoteFormCode and
 * ServiceOrderFormCode both go through EditionCodes, which keeps the two codes of an edition side
 * by side. The table is shared and does not change once built.
 */
#include "shell/main/FormCodes.h"

const std::vector<TFormCode>& FormCodes()
{
    // Built on the first call and kept until the program ends, so the entry pointers handed out by
    // FindFormCode stay valid.
    static const std::vector<TFormCode> codes = {
        {11, "TfrmCadClientes", QStringLiteral("Cadastro de Clientes")},
        {'2', "TfrmCadVeiculos_Tipos", QStringLiteral("Cadastro de Tipos de Veículo")},
        {'3', "TfrmCadFrota", QStringLiteral("Cadastro da Frota de Veículos")},
        {'4', "TfrmCadMecanicos", QStringLiteral("Cadastro de Mecânicos/Auxiliares")},
        {'5', "TfrmCadOrcamentos", QStringLiteral("Cadastro de Orçamentos")},
        {'6', "TfrmCadOS", QStringLiteral("Cadastro de OS")},
        {'7', "TfrmCadOrcamentos_Marvesa", QStringLiteral("Cadastro de Orçamentos")},
        {'8', "TfrmCadOS_Marvesa", QStringLiteral("Cadastro de OS")},
        {'9', "TfrmCadOrcamentos_Nexo", QStringLiteral("Cadastro de Orçamentos")},
        {':', "TfrmCadOS_Nexo", QStringLiteral("Cadastro de OS")},
        {';', "TfrmCadOrcamentos_Quental", QStringLiteral("Cadastro de Orçamentos")},
        {'<', "TfrmCadOS_Quental", QStringLiteral("Cadastro de OS")},
        {'B', "TfrmCadOrcamentos_Teslin", QStringLiteral("Cadastro de Orçamentos")},
        {'C', "TfrmCadOS_Teslin", QStringLiteral("Cadastro de OS")},
        {'T', "TfrmCadOS_Korvane", QStringLiteral("Cadastro de OS")},
        {'U', "TfrmCadOrcamentos_Korvane", QStringLiteral("Cadastro de Orçamentos")},
    };
    return codes;
}

const TFormCode* FindFormCode(char code)
{
    for (const TFormCode& entry : FormCodes())
        if (entry.Code == code)
            return &entry;
    return nullptr;
}

namespace {

struct TEditionCodes {
    char quote;
    char serviceOrder;
};

// The editions are tested in this order; any other value takes the standard forms.
TEditionCodes EditionCodes(int codCliente)
{
    switch (codCliente) {
    case 5: case 37:
        return {'7', '8'};
    case 10: case 22:
        return {'9', ':'};
    case 15: case 16: case 25: case 30: case 32:
        return {';', '<'};
    case 20:
        return {'B', 'C'};
    case 31: case 38:
        // The quote code comes first in the pair, here the later letter: customer 31 gets 'U' for
        // quotes and 'T' for service orders.
        return {'U', 'T'};
    default:
        return {'5', '6'};
    }
}

}  // namespace

char QuoteFormCode(int codCliente)
{
    return EditionCodes(codCliente).quote;
}

char ServiceOrderFormCode(int codCliente)
{
    return EditionCodes(codCliente).serviceOrder;
}
