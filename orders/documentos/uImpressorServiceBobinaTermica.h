#pragma once

#include <QString>
#include <QStringList>

#include "core/bundle/IBundle.h"
#include "orders/documentos/uImpressorService.h"

class TImpressoraBobinaConfig;
class TPosText;

// The receipt-printer settings of a roll document: the section's device settings, then the cut, the
// feed and the copies under the names the roll layouts read ("impressao.qtde_vias"...).
IConfigurationPtr MontarDeviceConfigBobina(const TImpressoraBobinaConfig& secao, const IConfigurationPtr& device);

// One receipt line ended by CR LF: all markup, or markup around data printed as written (a "<gui>"
// in a client's record never cuts the paper).
void LinhaBobina(TPosText& texto, const QString& markup);
void LinhaDadosBobina(TPosText& texto, const QString& antes, const QString& dados, const QString& depois = QString());

// Appends the text as receipt lines justified to `width` columns (a leading markup tag counts, as on
// the shop's rolls): the tag stays markup, the rest is data, blank lines are dropped.
void AdicionarTextoJustificado(TPosText& texto, const QString& tag, const QString& conteudo, int width);

// A quote or service order printed as one text on the thermal roll of its document.
class TCustomImpressorServiceBobinaTermica : public TCustomImpressorService {
public:
    using TCustomImpressorService::TCustomImpressorService;
    void BeginDoc() override {}
    void EndDoc() override {}
    void Abort() override {}
    virtual QString GetTitulo() const = 0;
    virtual IConfigurationPtr GetDeviceConfig() const = 0;
    // Always the roll: no preview, no PDF.
    void Render(bool preview, bool exportPdf, const QString& fileName) override;

    // Address, district, city, state and reference point as one text; the postal code is not shown.
    static QString MontarEndereco(const QString& endereco, const QString& bairro, const QString& cidade,
                                  const QString& uf, const QString& cep, const QString& pontoReferencia);

protected:
    struct TContagem {
        int Qtde = 0;
        double Bruto = 0;
        double Desconto = 0;
        double Total = 0;
    };
    // Walks the items by kind and number: a heading where the kind changes, every row counted in its
    // kind, only the issued rows printed. Technical: the workshop's text and numbers line.
    void ImprimirItens(TPosText& texto, bool tecnica, TContagem& pecas, TContagem& servicos);
    // Prints the text as many times as the settings ask.
    static void Enviar(const IConfigurationPtr& config, const TPosText& texto);
};

class TImpressorServiceOrcamentoBobinaTermica : public TCustomImpressorServiceBobinaTermica {
public:
    using TCustomImpressorServiceBobinaTermica::TCustomImpressorServiceBobinaTermica;
    QString GetTitulo() const override;
    IConfigurationPtr GetDeviceConfig() const override;
};

class TImpressorServiceOSBobinaTermica : public TCustomImpressorServiceBobinaTermica {
public:
    using TCustomImpressorServiceBobinaTermica::TCustomImpressorServiceBobinaTermica;
    QString GetTitulo() const override;
    IConfigurationPtr GetDeviceConfig() const override;
};

// The workshop's roll: no prices, totals, address or documents.
class TImpressorServiceOsTecnicaBobinaTermica : public TCustomImpressorServiceBobinaTermica {
public:
    using TCustomImpressorServiceBobinaTermica::TCustomImpressorServiceBobinaTermica;
    QString GetTitulo() const override;
    IConfigurationPtr GetDeviceConfig() const override;
    void Render(bool preview, bool exportPdf, const QString& fileName) override;
};
