#pragma once

#include "core/bundle/IBundle.h"
#include "orders/documentos/uImpressorRomaneioSeparacao.h"

// The slip on the stock room's thermal roll, printed directly.
class TRomaneioSeparacaoBobinaTermica : public TCustomImpressorRomaneioSeparacao {
public:
    using TCustomImpressorRomaneioSeparacao::TCustomImpressorRomaneioSeparacao;
    // ERecNotFoundError when the order has no stock item to pick (or nothing new on a partial slip).
    void Render() override;
    IConfigurationPtr GetDeviceConfig() const;
};
