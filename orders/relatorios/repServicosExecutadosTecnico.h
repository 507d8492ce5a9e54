#pragma once

#include "orders/relatorios/uServicosExecutados.h"
#include "reports/base/qrGenHeader.h"

// "Serviços Executados - Técnico": items of service orders or quotes by the technician of the order
// or of the item, then day, order and product kind, each with its sum.
class TqrServicosExecutados_Tecnico : public TqrGenHeader {
public:
    enum class TStatus { Pendentes = 0, Concluidas = 1, Faturadas = 2, Todas = 3 };
    enum class TTipoPedido { OS = 0, Orcamentos = 1, Ambos = 2 };

    struct TParametros {
        QString Titulo;
        QDate Inicio;
        QDate Fim;
        TStatus Status = TStatus::Todas;
        ServicosExecutados::TTipoTecnico TipoTecnico = ServicosExecutados::TTipoTecnico::Pedido;
        int Tecnico = 0;
        QString Item;
        TTipoPedido TipoPedido = TTipoPedido::OS;
        ServicosExecutados::TTipoProduto TipoProduto = ServicosExecutados::TTipoProduto::Ambos;
    };

    TqrServicosExecutados_Tecnico();

    static void MontarSelecao(TkwIBQuery& query, const TParametros& parametros);
    // The title of the technician kind and order kind.
    static QString TituloPara(ServicosExecutados::TTipoTecnico tipo, TTipoPedido pedido);
    void Montar(const TParametros& parametros);

    double TotalTecnico = 0;
    double TotalDia = 0;
    double TotalOS = 0;
    double SubTotal = 0;
    double TotalGeral = 0;

    void qrGenericoBeforePrint(bool& printReport) override;

private:
    TStatus status_ = TStatus::Todas;
};

// "Tabela de Preços - Serviços": the service products with their sale price.
class TqrTabPrecosServ : public TqrGenHeader {
public:
    TqrTabPrecosServ();
    // Shows the table in the preview.
    static void Visualizar();
};
