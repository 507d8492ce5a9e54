/*
 * Describes product types by pairing a string of one-character codes with an array of texts.
 * GetDescricao finds the code's position and hands it to GetDescricaoByIndex, which checks the
 * range.
 */
#include "core/codes/TiposProduto.h"

#include "core/errors/Errors.h"

#include <array>

namespace {

// The codes in this order form "12345678SAP"; a code's position is its description's index.
const QString kCodigos = QStringLiteral("12345678SAP");

// Must keep the order of kCodigos: "S" is at position 8 there and gives "Produto semi-acabado"
// here.
const std::array<const char16_t*, 11> kDescricoes = {
    u"Mercadoria para Revenda",
    u"Serviço c/ incidência de ICMS",
    u"Serviço s/ incidência de ICMS",
    u"Material de Uso e Consumo",
    u"Ativo Imobilizado",
    u"Outros",
    u"Mercadoria c/ incidência de IPI",
    u"Mercadoria de Informática",
    u"Produto semi-acabado",
    u"Produto Acabado",
    u"Matéria-Prima",
};

} // namespace

QString TTiposProduto::GetDescricao(const QString& code)
{
    // The size test is needed because indexOf looks for substrings: "12" would be found at 0, and
    // so would an empty text.
    const int index = code.size() == 1 ? kCodigos.indexOf(code) : -1;
    if (index < 0)
        throw EValidationError(QStringLiteral("Tipo Produto inexistente"));
    return GetDescricaoByIndex(index);
}

QString TTiposProduto::GetDescricaoByIndex(int index)
{
    const int last = static_cast<int>(kDescricoes.size()) - 1;
    if (index < 0 || index > last)
        throw EValidationError(
            QStringLiteral("TiposProduto: Indice fora da faixa (%1..%2): %3").arg(0).arg(last).arg(index));
    return QString::fromUtf16(kDescricoes[static_cast<size_t>(index)]);
}

bool TTiposProduto::IsServico(const QString& code)
{
    return code == ServicoComICMS() || code == ServicoSemICMS();
}
