#pragma once

#include <QString>

class IService;
class TqrGenHeader;
class TqrOrcamento;

// The print service of one quote or service order: given the order through IService (held, never
// owned), it makes one document and is freed. Callers make it through a factory of the document
// kind, call Print once and free it.
class TCustomImpressorService {
public:
    explicit TCustomImpressorService(IService& service);
    virtual ~TCustomImpressorService();
    TCustomImpressorService(const TCustomImpressorService&) = delete;
    TCustomImpressorService& operator=(const TCustomImpressorService&) = delete;

    // With no printer installed, asks "Não há nenhuma impressora instalada. Deseja tentar
    // novamente?" until one appears (Yes) or the clerk gives up (No: nothing is printed). Then
    // Prepare, Render, ResetPrinter and EndDoc; any error aborts the document and reaches the caller.
    void Print(bool preview = false, bool exportPdf = false, const QString& fileName = QString());

    // The document on the page printer. The page layouts and the roll print their own documents,
    // so every service of the program leaves these three empty.
    virtual void BeginDoc();
    virtual void EndDoc();
    virtual void Abort();
    virtual void Prepare();
    // Makes the document: exported to fileName (and opened when preview is also set), shown in the
    // preview, or printed at once.
    virtual void Render(bool preview, bool exportPdf, const QString& fileName) = 0;
    // ESC P DC2 (10 characters per inch, condensed off) through the printer pass-through.
    virtual void ResetPrinter();
    // The dot-matrix set-up: ESC @, ESC x 0 (draft), ESC 0 or ESC 2 (line spacing), ESC O, ESC P SI
    // or DC2 (condensed), ESC C n (page lines); nothing with noSetup.
    void SetupPrinter(bool noSetup, bool eighthInchLines, bool condensed, int pageLines, bool rascunho);

    IService& Service() const { return service_; }

protected:
    // The printer of the order's kind (quotes' or service orders'), then the output Render asks for.
    void Saida(TqrGenHeader& layout, bool preview, bool exportPdf, const QString& fileName);

private:
    IService& service_;
};

// Preparations the standard and technical services share on TqrOrcamento: the category table off,
// the technician's notes only when there are some, the blank grid of extra services only for open
// orders outside edition 15.
void PrepararOrcamentoPadrao(TqrOrcamento& layout, IService& service);

// The standard page layout (TqrOrcamento) of a quote or service order.
class TImpressorServiceOSPadrao : public TCustomImpressorService {
public:
    using TCustomImpressorService::TCustomImpressorService;
    void BeginDoc() override {}
    void EndDoc() override {}
    void Abort() override {}
    void Render(bool preview, bool exportPdf, const QString& fileName) override;
};

// The Teslin edition's layout.
class TImpressorServiceOSTeslin : public TCustomImpressorService {
public:
    using TCustomImpressorService::TCustomImpressorService;
    void BeginDoc() override {}
    void EndDoc() override {}
    void Abort() override {}
    void Render(bool preview, bool exportPdf, const QString& fileName) override;
};

// The Korvane edition's layout.
class TImpressorServiceOSKorvane : public TCustomImpressorService {
public:
    using TCustomImpressorService::TCustomImpressorService;
    void BeginDoc() override {}
    void EndDoc() override {}
    void Abort() override {}
    void Render(bool preview, bool exportPdf, const QString& fileName) override;
};

// The technical service order for the workshop: the standard layout without any price.
class TImpressorServiceOSTecnicaPadrao : public TCustomImpressorService {
public:
    using TCustomImpressorService::TCustomImpressorService;
    void BeginDoc() override {}
    void EndDoc() override {}
    void Abort() override {}
    void Render(bool preview, bool exportPdf, const QString& fileName) override;
};
