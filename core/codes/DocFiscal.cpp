/*
 * Finds the description of a fiscal document model in one fixed table, either by its two-character
 * code or by its position. Both ways raise EValidationError when nothing fits.
 */
#include "core/codes/DocFiscal.h"

#include "core/errors/Errors.h"

#include <array>

namespace {

struct Modelo {
    const char16_t* code;
    const char16_t* descricao;
};

// Positions are visible through GetDescricaoByIndex, so a row put in the middle shifts the index
// of those after it. The size must follow the rows: a larger one would leave null pointers at the
// end.
const std::array<Modelo, 19> kModelos = {{
    {u"00", u"Romaneio"},
    {u"01", u"NF Modelo 1/1A"},
    {u"02", u"NF Consumidor"},
    {u"06", u"Conta de Energia Elétrica"},
    {u"1B", u"NFA"},
    {u"21", u"Serviço de Comunicação"},
    {u"22", u"Serviço de Telecomunicação"},
    {u"37", u"Cupom Fiscal"},
    {u"55", u"NF Eletrônica"},
    {u"57", u"Conhecim. de Transp. Eletrônico"},
    {u"58", u"Manifesto Eletrônico de Doc. Fiscais"},
    {u"59", u"Cupom Fiscal Eletrônico CFe-MFe"},
    {u"65", u"Nota Fiscal ao Consumidor Eletrônica"},
    {u"78", u"Sangria"},
    {u"79", u"Suprimento"},
    {u"80", u"Comp. de Crédito/Débito"},
    {u"81", u"Comp. Não-Fiscal"},
    {u"82", u"Comp. Não-Fiscal Cancelamento"},
    {u"83", u"Relatório Gerencial"},
}};

} // namespace

QString TModelosDocFiscal::GetDescricao(const QString& code)
{
    for (const Modelo& m : kModelos) {
        // The comparison is exact and minds case: "1B" is found, "1b" is not.
        if (code == QStringView(m.code))
            return QString::fromUtf16(m.descricao);
    }
    throw EValidationError(QStringLiteral("Tipo Produto inexistente"));
}

QString TModelosDocFiscal::GetDescricaoByIndex(int index)
{
    const int last = static_cast<int>(kModelos.size()) - 1;
    if (index < 0 || index > last)
        throw EValidationError(
            QStringLiteral("ModelosDocFiscal: Indice fora da faixa (%1..%2): %3").arg(0).arg(last).arg(index));
    return QString::fromUtf16(kModelos[static_cast<size_t>(index)].descricao);
}
