#pragma once

#include <QString>

#include "core/errors/Errors.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "platform/data/DataSet.h"

class IService;
class TBaseProdutos;
class TIBDatabase;
class TIBTransaction;

// A service-order item without stock in the sales sector.
OFICINEX_DECLARE_EXCEPTION(ENaoPodeVenderProduto, EAplicacaoLocalError);

// The steps in which every service-order form differs from a quote, shared by the standard form
// and the customer editions' forms.
namespace OrdemServico {
// The next number of the counter shared by the whole database, raised in the saving transaction.
int NextNumero(TIBDatabase* database, TIBTransaction* transaction);
// With reservar_os_no_salvar on, the order's reservations are released and made again.
void ReservarAposSalvar(TDataSet& pedido, TIBDatabase* database, TIBTransaction* transaction);
// The same, whatever the shop's setting, with the second option of the reservation given.
void RefazerReservas(TDataSet& pedido, TIBDatabase* database, TIBTransaction* transaction, bool segundaOpcao);
// The print through the service-order factory.
void Imprimir(IService& service);
// The conclusion of the order of that number, with the loaded order's number handed on.
void Concluir(bool cabecalhoAberto, const QString& numeroDigitado, TDataSet& pedido, TIBDatabase* database,
              TIBTransaction* transaction);
// The service order's one placeholder: the outsourced-service code, on a service.
bool IsItemCoringa(TBaseProdutos& produtos);
// The stock test of the standard form: ENaoPodeVenderProduto after cancelling the item edit when
// a changed quantity finds no stock.
bool CheckEstoqueItem(TDataSet& items, TBaseProdutos& produtos, bool qtdeInalterada);
// The temporary vehicle's plate is refused (after the message) and the plate left empty; false then.
bool ValidarPlaca(TDataSet& pedido, const QString& placa);
}  // namespace OrdemServico

// The service order over any quote controller: kind "R", its own counter and title, the
// conclusion in place of the approval, the stock test of a launched item, the reservations
// after every save and its own print. Service-order mode from construction and every new record.
template <class Base>
class TCadOSPolicy : public Base {
public:
    TCadOSPolicy() { this->ModoOrcamento = false; }

    QString GetTipoPedido() const override { return QStringLiteral("R"); }
    QString GetTitulo() const override { return QStringLiteral("ORDEM DE SERVICO"); }
    int GetNextNumero() override { return OrdemServico::NextNumero(this->Database(), this->Transaction()); }
    void PedidoNewRecord(TDataSet& dataSet) override
    {
        Base::PedidoNewRecord(dataSet);
        this->ModoOrcamento = false;
        dataSet.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("R"));
    }
    void AfterSave() override { OrdemServico::ReservarAposSalvar(this->Pedido, this->Database(), this->Transaction()); }
    void Imprimir() override { OrdemServico::Imprimir(this->Service()); }
    // The conclusion of the service order on screen.
    void Aprovar(const QString& numeroDigitado) override
    {
        OrdemServico::Concluir(this->CabecalhoAberto(), numeroDigitado, this->Pedido, this->Database(),
                               this->Transaction());
    }
    bool CheckEstoqueItem(TBaseProdutos& produtos, bool qtdeInalterada) override
    {
        return OrdemServico::CheckEstoqueItem(this->Items, produtos, qtdeInalterada);
    }
    bool IsItemCoringa(TBaseProdutos& produtos) const override { return OrdemServico::IsItemCoringa(produtos); }
    bool ValidarPlaca(const QString& placa) { return OrdemServico::ValidarPlaca(this->Pedido, placa); }
};

// The service order of the standard edition.
class TCadOSController : public TCadOSPolicy<TCustomCadOrcamentosController> {};
