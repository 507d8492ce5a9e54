#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

#include "core/connection/ConnectionSession.h"
#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"

class TIBDatabase;
class TIBTransaction;

// Purchases of the last four months: the sums of the months three, two and one back and of the
// current month, and their average.
struct TMediaUltimosMeses {
    QDate Meses[4];  // first day of each month, oldest first
    double Valores[4] = {0, 0, 0, 0};
    double Media = 0;
};

struct TMaiorMenor {
    double Maior = 0;
    double Menor = 0;
    double Media = 0;
    double Total = 0;
};

// Counts and sums of the client's titles: paid on time, paid late, still to fall due.
struct TResumoTitulos {
    int QtdPagosEmDia = 0;
    double VrPagosEmDia = 0;
    int QtdPagosEmAtraso = 0;
    double VrPagosEmAtraso = 0;
    int QtdAVencer = 0;
    double VrAVencer = 0;
};

// The client's current account; Existe false when the client has none.
struct TDadosConta {
    bool Existe = false;
    QString Nome;
    double Limite = 0;
    double Saldo = 0;
    bool ChecaLimite = false;
    bool Bloqueada = false;
    bool PermiteSaldoNegativo = false;
    QString Motivo;
    QDate DataCriacao;
    QDate DataUltMov;
};

// The row of SITUACAO_CLIENTE_CR: days late, overdue, protested, with a lawyer, returned, slots 1-5.
struct TSituacaoFinanceira {
    bool Existe = false;
    QVariant Valores[10];
};

struct THistoricoCompra {
    QString Documento;
    QDateTime Data;
    QString Modelo;
    double Valor = 0;
};

// Everything the client situation reads about one client: the statements of the dialog and of the
// report, each with the client code (and "today" where dates count) as parameters. The grids'
// data sets stay open here; the purchase summary and history run on a private session, each in a
// transaction of its own that is committed when the step ends.
class TdmSituacaoCliente {
public:
    TdmSituacaoCliente();
    ~TdmSituacaoCliente();
    TdmSituacaoCliente(const TdmSituacaoCliente&) = delete;
    TdmSituacaoCliente& operator=(const TdmSituacaoCliente&) = delete;

    // The client whose data the calls read and "today".
    int Cliente = 0;
    QDate Hoje;

    TMediaUltimosMeses MediaUltimosMeses();
    TMaiorMenor MaiorMenor();
    // The latest sale documents, at most `limite`; the report also leaves out status "D".
    std::vector<THistoricoCompra> HistoricoCompras(int limite, bool semDevolvidas);
    TResumoTitulos ResumoTitulos();
    TDadosConta DadosConta();
    TSituacaoFinanceira SituacaoFinanceira();
    // Store credit of the client's CPF, or CNPJ when the CPF is empty; 0 without either.
    double CreditoDisponivel(const QString& cpf, const QString& cnpj);
    // Sales by payment form (form "80" left out), by description.
    std::vector<std::pair<QString, double>> ComprasPorFormaPgto();

    // The grids' data sets; Abrir* (re)opens them for Cliente.
    TIBQuery qryTitulosAtraso;   // overdue titles with TIPODOC, DIASATRASO, VR_JUROS, VR_MULTA, VR_EMABERTO
    TIBQuery qryPedidos;         // pending orders with DESC_TIPO, DESC_STATUS
    TIBQuery qryItensPedido;     // items of the current order with TOTAL
    TIBQuery qryProdutos;        // products bought, summed
    TIBQuery qryDocsProduto;     // the 15 latest documents of the current product
    TDataSource dsTitulosAtraso;
    TDataSource dsPedidos;
    TDataSource dsItensPedido;
    TDataSource dsProdutos;
    TDataSource dsDocsProduto;

    // Opens the overdue titles and walks them once: number of rows and sum of VR_EMABERTO.
    void AbrirTitulosAtraso(int& qtde, double& total);
    void AbrirPedidos();
    void AbrirProdutos();

    // The statement texts (for the benchmark's bare run).
    static QString SqlMediaUltimosMeses();
    static QString SqlMaiorMenor();
    static QString SqlHistorico(bool semDevolvidas);
    static QString SqlResumoTitulos();
    static QString SqlConta();
    static QString SqlSituacaoFinanceira();
    static QString SqlCredito();
    static QString SqlComprasPorFormaPgto();
    static QString SqlTitulosAtraso();
    static QString SqlPedidos();
    static QString SqlItensPedido();
    static QString SqlProdutos();
    static QString SqlDocsProduto();

private:
    IConnectionSessionPtr Sessao();
    IConnectionSessionPtr sessao_;
    double jurosMora_ = 0;
    double percMulta_ = 0;
};
