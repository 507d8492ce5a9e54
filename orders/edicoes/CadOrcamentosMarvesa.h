#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

#include "orders/forms/CadOSController.h"
#include "orders/forms/CustomCadOrcamentosController.h"

class TIBSQL;

// The Marvesa edition's quote: product codes are typed without their leading zeros.
class TCadOrcamentosMarvesaController : public TCustomCadOrcamentosController {
public:
    // The code typed, padded to the shop's digits of a product code (QtdeDigCodProduto).
    QString FormatarCodigoProduto(const QString& codigo) const;
    // An invoice for a registered client without its invoice e-mail wants the e-mail warning.
    bool QuerAvisoEmail(bool notaFiscal);
};

// The Marvesa edition's service order: the save is confirmed first, checks the issue date and
// the technician too, and logs every stored change of an item in MOV_ITENS_OS.
class TCadOSMarvesaController : public TCadOSPolicy<TCadOrcamentosMarvesaController> {
public:
    QStringList GetTextosStatus() const override;
    TCadOSMarvesaController();
    ~TCadOSMarvesaController() override;

    void CheckBeforeSave() override;
    // "Confirma a gravação da Ordem de Serviço?": No ends the save with nothing changed.
    bool SavePedido() override;
    bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada) override;
    // The editions' service orders have no placeholder: every description is the product's.
    bool IsItemCoringa(TBaseProdutos&) const override { return false; }
    void Aprovar(const QString& numeroDigitado) override;

protected:
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind) override;

private:
    void RegistrarMovimento(TClientDataSet& item, TUpdateKind kind);

    // The number of the order being stored (a new order's is known once its header is written).
    QVariant numeroGravando_;
    // The moment of the save under way, stamped on each of its log rows (read once: the clock in
    // local time is dear per row); invalid outside a save.
    QDateTime momentoGravando_;
    // The log insert, prepared once and reused for every item of every save.
    std::unique_ptr<TIBSQL> movimento_;
};
