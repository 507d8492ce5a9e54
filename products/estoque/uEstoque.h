#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>

#include "core/errors/Errors.h"

class TIBDatabase;
class TIBTransaction;
class TIBSQL;

// A failed stock operation the clerk must see as such (a reservation, a stock row being changed by
// another station).
OFICINEX_DECLARE_EXCEPTION(EEstoqueError, EAplicacaoLocalError);

// A stock quantity within this of zero counts as zero.
constexpr double kToleranciaEstoque = 0.0001;

// Stock column kinds of PRODUTOS_ESTOQUE and PRODUTOS.
enum : int {
    kEstoqueAtual = 0,      // nestoqatual (any kind other than 1, 2, 3 too)
    kEstoqueReservado = 1,  // nestoqreserv
    kEstoqueBloqueado = 2,  // nestoqbloq: received, awaiting price marking
    kEstoqueInicial = 3     // nestoqinicial
};

// Every change of a product's stock. Quantities handed to the writers are signed deltas; a
// strategy works inside the caller's transaction and never commits or rolls back.
// Sector variants: Null for all sectors, one sector, or a QVariantList of sectors.
class IEstoque {
public:
    virtual ~IEstoque() = default;

    virtual void AlterarSaldoInicial(const QString& produto, const QString& empresa, double novoSaldo,
                                     bool verificarProduto, int setor) = 0;
    virtual void AlterarEstoqueAtual(const QString& produto, const QString& empresa, double estoque, int setor) = 0;
    virtual void BaixarEstoquePeloPedido(int pedidoId, bool verificarSaldo, int usuario) = 0;
    virtual void BaixarDisponivel(const QString& produto, const QString& empresa, double quant, int setor,
                                  bool verificarSaldo) = 0;
    virtual void BaixarReservado(const QString& produto, const QString& empresa, double quant, int setor,
                                 int pedidoId) = 0;
    // Discards the counted quantities of the company's running stock count.
    virtual void CancelarBalanco(const QString& empresa) = 0;
    // Returns every reservation of the order to the available stock of the default sector.
    virtual void CancelarReservasDoPedido(const QString& empresa, int pedidoId) = 0;
    virtual void InicializarEstoqueSeNecessario(const QString& produto, const QString& empresa, int setor,
                                                const QDateTime& data, double quant, int usuario) = 0;
    virtual void LancarEntrada(const QString& produto, const QString& empresa, int setor, const QDateTime& data,
                               double quant, const QVariant& numNota, const QVariant& fornecedor,
                               const QString& observacao, int usuario) = 0;
    virtual void LancarSaida(const QString& produto, const QString& empresa, int setor, const QDateTime& data,
                             double quant, const QVariant& numNota, const QVariant& fornecedor,
                             const QString& observacao, int usuario) = 0;
    virtual void DisponibilizarEstoque(const QString& produto, const QString& empresa, double quant, int setor) = 0;
    // Makes the counted quantities the stock, writing the differences as adjustment movements.
    virtual void EncerrarBalanco(const QString& empresa, int usuario) = 0;
    virtual bool IsEstoqueInicializado(const QString& produto, const QString& empresa, const QVariant& setor) = 0;
    virtual double GetEstoqueSetor(const QString& produto, const QString& empresa, const QVariant& setor,
                                   int tipo) = 0;
    virtual double GetEstoqueDoDiaNoSetor(const QString& produto, const QString& empresa, const QVariant& setor,
                                          const QDate& data) = 0;
    virtual double GetEstoqueDisponivel(const QString& produto, const QString& empresa) = 0;
    virtual double GetEstoqueReservado(const QString& produto, const QString& empresa) = 0;
    virtual int GetSetorPadrao() = 0;
    virtual void _InicializeEstoque(const QString& produto, const QString& empresa, double quant,
                                    const QDateTime& data, int setor, int usuario) = 0;
    virtual void MovimentarEstoque(const QString& produto, const QString& empresa, const QDateTime& data,
                                   double quant, int setor, bool verificarSaldo, const QVariant& cliente,
                                   const QVariant& numNota, const QVariant& fornecedor, const QVariant& devolucao,
                                   const QString& observacao, int usuario, bool daReserva, int pedidoId) = 0;
    virtual void AjustarEstoque(const QString& produto, const QString& empresa, const QDateTime& data,
                                double quant, int setor, const QString& observacao, int usuario) = 0;
    // Moves available stock to the reserved one for an order (a requisition when below 0).
    virtual void _Reservar(const QString& produto, const QString& empresa, double quant, int setor, int pedidoId,
                           bool exigirDisponivel) = 0;
    // Reserves the stock items of an order or requisition in the default sector.
    virtual void ReservarPeloPedido(int pedidoId, bool exigirDisponivel, bool limitarAoDisponivel) = 0;
    // Brings an order's reservations to what its items need: the end of CancelarReservasDoPedido
    // followed by ReservarPeloPedido(pedidoId, exigirDisponivel, false), the same refusals too,
    // with only the rows whose quantities change written (and every product row the two write).
    virtual void AcertarReservasDoPedido(const QString& empresa, int pedidoId, bool exigirDisponivel) = 0;
    virtual void SetQuantContada(const QString& produto, const QString& empresa, int setor, const QDateTime& data,
                                 double quant) = 0;
    virtual void TransferirEntreSetores(const QString& produto, const QString& empresa, int origem, int destino,
                                        double quant, int usuario, const QString& observacao, bool daReserva) = 0;
    virtual void SincronizarEstoqueProduto(const QString& produto, const QString& empresa) = 0;
};
using IEstoquePtr = std::shared_ptr<IEstoque>;

// The base of the strategies: the two column writers and the movement record over the database
// and transaction given at creation (neither owned). It keeps no business state; its prepared
// statements are reused from call to call.
class TEstrategiaEstoque : public IEstoque {
public:
    TEstrategiaEstoque(TIBDatabase* database, TIBTransaction* transaction);
    ~TEstrategiaEstoque() override;

    void InicializarEstoqueSeNecessario(const QString& produto, const QString& empresa, int setor,
                                        const QDateTime& data, double quant, int usuario) override;

    // Kind to column name.
    static QString GetCampoEstoque(int tipo);

protected:
    // Brings a change of a sector column into the product's totals.
    virtual void _AtualizarProduto(const QString& produto, const QString& empresa, double quant, int setor,
                                   int tipo) = 0;
    // Brings a change of reserved stock into the product's totals.
    virtual void _AtualizarReservaProduto(const QString& produto, const QString& empresa, double quant,
                                          int setor, int pedidoId) = 0;

    // The PRODUTOS column of the kind by the delta; with the guard an exit may not take it below zero.
    void _BaixaEstoqueProdutosEstoque(const QString& produto, const QString& empresa, double quant, int tipo,
                                      bool verificarSaldo);
    // The same on the sector's PRODUTOS_ESTOQUE row.
    void _BaixaEstoqueProdutosEstoque(const QString& produto, const QString& empresa, double quant, int setor,
                                      int tipo, bool verificarSaldo);
    void _InsereMovEstoque(const QString& produto, const QString& empresa, int setor, const QDateTime& data,
                           const QString& tipoMov, double quant, const QVariant& cliente, const QVariant& numNota,
                           const QVariant& fornecedor, const QVariant& devolucao, const QString& observacao,
                           int usuario, bool ajuste);

    // The prepared statement of that text on the strategy's pair, made once per transaction.
    TIBSQL& Statement(const QString& sql);
    // Runs it; the rows changed. Another station's uncommitted change of the same row becomes
    // EEstoqueError naming the product: nothing waits for it and nothing retries.
    int Executar(TIBSQL& statement, const QString& produto);
    // Runs a query and gives its first column (Null without a row).
    QVariant Scalar(TIBSQL& statement, const QString& produto);

    TIBDatabase* Database() const { return database_; }
    TIBTransaction* Transaction() const { return transaction_; }

private:
    TIBDatabase* database_;
    TIBTransaction* transaction_;
    std::map<QString, std::unique_ptr<TIBSQL>> statements_;  // without a transaction of its own
};

// The message of a stock row held by another station's unfinished work.
QString MensagemEstoqueEmUso(const QString& produto);

// Writes an enter and an exit trace of one call; the call's text is made only while the logger
// traces methods.
class TRastreioMetodo {
public:
    template <class Texto>
    explicit TRastreioMetodo(Texto&& chamada) : ativo_(MetodosRastreados())
    {
        if (ativo_)
            Entrar(chamada());
    }
    ~TRastreioMetodo();
    TRastreioMetodo(const TRastreioMetodo&) = delete;
    TRastreioMetodo& operator=(const TRastreioMetodo&) = delete;

private:
    static bool MetodosRastreados();
    static void Entrar(const QString& chamada);
    bool ativo_;
};

class TEstoqueFactory {
public:
    TEstoqueFactory() = delete;
    // The strategy of the combination; none (no stock control) for any other.
    static IEstoquePtr CreateEstoque(TIBDatabase* database, TIBTransaction* transaction, bool controlarEstoque,
                                     bool atualizarProdutos, bool fiscalEFisico);
};
