#pragma once

// The separation slip of the parts of one order, made by TImpressorRomaneioSeparacaoFactory.
class TCustomImpressorRomaneioSeparacao {
public:
    virtual ~TCustomImpressorRomaneioSeparacao() = default;
    virtual void Print() = 0;
};
