#pragma once

#include <QString>
#include <memory>

class IService;
class TCustomImpressorService;
class TCustomImpressorRomaneioSeparacao;

// The print-model factories: a model number of the settings turns into a new print service that the
// caller owns; a number without a row raises Exception naming the document.

// 0 standard, 1 Teslin, 2 Korvane; else "Modelo de ordem de serviço não suportado".
class TImpressorServiceOSFactory {
public:
    TImpressorServiceOSFactory() = delete;
    static std::unique_ptr<TCustomImpressorService> CreateImpressor(int modelo, IService& service);
};

// 0 standard, 1 Teslin, 2 Korvane; else "Modelo de Orçamento não suportado".
class TImpressorServiceOrcamentoFactory {
public:
    TImpressorServiceOrcamentoFactory() = delete;
    static std::unique_ptr<TCustomImpressorService> CreateImpressor(int modelo, IService& service);
};

// 0 the standard layout without prices; else "Modelo de ordem de serviço técnica não suportado".
class TImpressorServiceOSTecnicaFactory {
public:
    TImpressorServiceOSTecnicaFactory() = delete;
    static std::unique_ptr<TCustomImpressorService> CreateImpressor(int modelo, IService& service);
};

// The separation slip of an order (model 0, the roll); "Modelo de romaneio de separação não suportado" for a model
// without a row.
class TImpressorRomaneioSeparacaoFactory {
public:
    TImpressorRomaneioSeparacaoFactory() = delete;
    static std::unique_ptr<TCustomImpressorRomaneioSeparacao> CreateImpressor(int pedidoId, int modelo, bool completo,
                                                                              int tipoOrdem);
};
