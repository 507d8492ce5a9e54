#pragma once

// The separation slip of the stock items of one order, for the stock room to pick: complete (every
// stock item) or partial (those added after the order's last slip). Made by
// TImpressorRomaneioSeparacaoFactory; Print once and free.
class TCustomImpressorRomaneioSeparacao {
public:
    // EValidationError "Nenhuma OS foi informada para gerar o relatório de separação." without an order.
    TCustomImpressorRomaneioSeparacao(int pedidoId, bool completo, int tipoOrdem, bool visualizar);
    virtual ~TCustomImpressorRomaneioSeparacao() = default;
    TCustomImpressorRomaneioSeparacao(const TCustomImpressorRomaneioSeparacao&) = delete;
    TCustomImpressorRomaneioSeparacao& operator=(const TCustomImpressorRomaneioSeparacao&) = delete;

    virtual void Finish() {}
    virtual void BeginDoc() {}
    virtual void EndDoc() {}
    virtual void Abort() {}
    virtual void Prepare() {}
    virtual void Render() = 0;
    // With no printer installed, asks until one appears or the clerk gives up; then Prepare, Render,
    // Finish and EndDoc, or Abort and the error passed on.
    void Print();

    int PedidoId() const { return pedidoId_; }
    bool Completo() const { return completo_; }
    // 0 code, 1 description, 2 reference, 3 shelf location, 4 item number; any other keeps no order.
    int TipoOrdem() const { return tipoOrdem_; }
    bool Visualizar() const { return visualizar_; }

private:
    int pedidoId_;
    bool completo_;
    int tipoOrdem_;
    bool visualizar_;
};
