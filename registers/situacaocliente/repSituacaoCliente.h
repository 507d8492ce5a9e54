#pragma once

#include <memory>

#include "reports/base/repCustomRelatorioTextual.h"

// "SITUAÇÃO DO CLIENTE": the printed situation of one client (data, account, titles, financial
// situation, purchase averages and history, purchases by payment form, overdue titles and pending
// orders), with the same rights as the situation dialog.
class TqrSituacaoCliente : public TqrCustomRelatorioTextual {
public:
    TqrSituacaoCliente();
    ~TqrSituacaoCliente() override;

    // Builds the report for the client and previews it; a client that does not exist raises
    // ERecNotFoundError "Cliente não localizado ou não cadastrado." and nothing is shown.
    static void Preview(int codCliente);
    // The report ready to be prepared, on the station's reports printer.
    static std::unique_ptr<TqrSituacaoCliente> Criar(int codCliente);

    void SetCodCliente(int codCliente);
    int CodCliente() const { return codCliente_; }

protected:
    void BuildLines() override;

private:
    void AddDadosCliente();
    void AddDadosConta();
    void AddResumoTitulos();
    void AddSituacaoFinanceira();
    void AddMediaUltimosMeses();
    void AddMediaCompras();
    void AddHistoricoCompras();
    void AddComprasPorFormaPgto();
    void AddTitulosEmAtraso();
    void AddPedidosPendentes();

    int codCliente_ = 0;
    class Dados;
    std::unique_ptr<Dados> dados_;
};

// Makes the situation dialog's "&Imprimir" open this report.
void RegisterRelatorioSituacaoCliente();
