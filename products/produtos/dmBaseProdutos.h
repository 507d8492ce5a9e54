#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
#include "core/bundle/IBundle.h"
#include "core/connection/ConnectionSession.h"
#include "core/criteria/Criteria.h"
#include "products/estoque/uEstoque.h"
#include "products/precos/uTabelaPrecos.h"

// Counts and opens the rows that a criteria selects.
class IFindByCriteriaCount {
public:
    virtual ~IFindByCriteriaCount() = default;
    virtual bool FindByCriteriaCount(const ICriteriaPtr& criteria, int& count) = 0;
};

// The products of the current company (table PRODUTOS) with the manufacturer's name: look-ups by
// code, barcode and reference, typed accessors, a new product's defaults and the row digest kept
// in MD5. Stock changes go through the IEstoque strategy. Nothing is committed here.
class TBaseProdutos : public TDataSetBizObj, public IFindByCriteriaCount {
    Q_OBJECT
public:
    // On the shared connection; the row is read again after every applied change.
    explicit TBaseProdutos(QObject* owner = nullptr);
    // On the given pair (a unit of work); the row is not read again after applying.
    TBaseProdutos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction, bool verificarReserva,
                  quint8 tipoHistorico);
    ~TBaseProdutos() override;

    // The current company's product of that code (trimmed).
    bool OpenByKey(const QVariant& key) override;
    // The current company's products; the filter is not used.
    bool OpenAll(const QString& orderBy, int filter) override;
    // A product of that code in any company.
    bool Exists(const QVariant& key) override;
    bool FindByCodigo(const QString& codigo);
    bool FindByCodBarras(const QString& codBarras);
    // The reference exactly as given: blanks are part of it.
    bool FindByReferencia(const QString& referencia);
    // Counts and opens the current company's products that the criteria selects.
    bool FindByCriteriaCount(const ICriteriaPtr& criteria, int& count) override;

    void SetCodProduto(const QString& value);
    QString GetCodProduto();
    void SetCodBarras(const QString& value);
    QString GetCodBarras();
    void SetDescricao(const QString& value);
    QString GetDescricao();
    void SetUnidade(const QString& value);
    QString GetUnidade();
    void SetTipoProduto(const QString& value);
    QString GetTipoProduto();
    QString GetReferencia();
    QString GetLocalizacao();
    QString GetLegendaAliquota();
    QVariant GetClasse();
    double GetPrecoVenda();
    double GetQtdeAtacado();
    double GetOutros();
    double GetEstoqAtual();
    double GetEstoqReserv();
    double GetEstoqueMin();
    double GetPontoRessup();
    QDateTime GetDEncerramento();
    bool GetInativo();
    bool GetVendaFracionada();
    QString GetClassFiscal();
    QString GetObservacao();
    QString GetMarca();
    QString GetProductId();
    int GetID();

    // The prices of the current product as the price procedure gives them, on the module's pair.
    ITabelaPrecosPtr GetTabelaPrecos();

    // The digest of the row being written: MD5 of the installation's record prefix and the texts of
    // the digest's columns.
    QString CalcularMD5(TDataSet& dataSet);

    // The stock strategy of the module, made on first use (none when stock is not controlled).
    IEstoquePtr GetEstoque();
    // Selling without stock is refused.
    bool GetControla() const { return controla_; }
    QVariant GetSetor() const { return setor_; }
    bool GetVerificarReserva() const { return verificarReserva_; }
    quint8 GetTipoHistorico() const { return tipoHistorico_; }

    void qryDadosAfterOpen(TDataSet& dataSet) override;

    // The next code from the product code generator, with its check digit when comDV.
    QString GetProximoCodigo(bool comDV);

    // Field validators of the tax columns; EValidationError refuses the value.
    static void qryDadosASITUACAOTRIBValidate(TField& field);
    static void qryDadosCST_IPIValidate(TField& field);
    static void ValidarFatorReducao(TField& field);

    // Fills destino with the similar-products tree of codigo in company empresa. Without a
    // session one of its own is used; opcoes may ask for the products on price lists only.
    void CarregarSemelhantes(TDataSet& destino, const QString& codigo, IConnectionSessionPtr sessao,
                             const IBundlePtr& opcoes, const QString& empresa);
    // One level of the tree: the children of codigo, each read once per load.
    void LerSemelhantes(TDataSet& destino, const QString& codigo, IConnectionSession& sessao,
                        const QString& empresa);
    // How many levels the last load queried.
    int GetSemelhantesConsultados() const { return semelhantesConsultados_; }
    // Stock of the current product (dmBaseProdutosEstoque.cpp). Services hold no stock: the readers
    // give 0 and the movements do nothing for them.
    bool ControlaEstoque();
    bool IsServico();
    bool IsTipoVendavel();
    // The same rules for a product type read elsewhere.
    static bool ControlaEstoque(const QString& tipoProduto);
    static bool IsTipoVendavel(const QString& tipoProduto);
    bool ControlaEstoqueNaVenda();
    // The sector argument plays no part: the strategy's default sector is asked.
    bool PodeVender(int setor, double quantidade);
    // Null is refused; a negative sector selects the strategy's default sector.
    void SetSetor(const QVariant& setor);
    double GetEstoqueDisponivel();
    double GetEstoqueReservado();
    double GetEstoqueSetor(const QVariant& setor, int tipo);
    double GetEstoqueReservadoSetor(const QVariant& setor);
    bool IsEstoqueInicializado();

    virtual void BaixaEstoque(double quantidade);
    virtual void BaixarReserv(double quantidade);
    virtual void ValidarInicializacaoEstoque();
    virtual void MovimentarReserva(double quantidade);
    virtual void MovimentarEstoqueFornecedor(const QVariant& numNota, const QVariant& codFornecedor,
                                             const QDateTime& data, double quantidade, const QVariant& devolucaoId,
                                             const QString& observacao);
    virtual void MovimentarEstoqueCliente(const QVariant& numNota, const QVariant& codCliente, const QDateTime& data,
                                          double quantidade, const QString& observacao);
    virtual void MovimentarEstoque(const QString& observacao, bool reservado, const QDateTime& data,
                                   double quantidade);
    virtual void MovimentarEstoqueNota(const QString& observacao, const QVariant& numNota, const QDateTime& data,
                                       double quantidade, bool reservado);
    virtual void Reservar(double quantidade);
    virtual void RecupReserv(double quantidade);
    // The order's reservations; no current product is needed.
    virtual void ReservarPeloPedido(int pedidoId, bool verificar, bool limitar);
    void CancelarReservasDoPedido(int pedidoId);
    virtual void DefinirEstoqueInicial(double quantidade, const QDateTime& data);
    virtual void LancarEntrada(const QVariant& numNota, const QVariant& codFornecedor, const QDateTime& data,
                               double quantidade, const QString& observacao);
    virtual void LancarSaida(const QVariant& numNota, const QVariant& codFornecedor, const QDateTime& data,
                             double quantidade, const QString& observacao);
    virtual void DefinirEstoqueInicialSetor(int setor, double quantidade, const QDateTime& data);
    void InicializarEstoque(const QDateTime& data, double quantidade);

    void CheckProdutoExiste();
    void CheckSetor();
    void CheckBalanco();
    void InicializarEstoqueSeNecessario(const QDateTime& data, double quantidade);
    // A movement may not be dated before the day of the product's last initialisation.
    void CheckDataInicializacao(const QDateTime& data);

protected:
    virtual IEstoquePtr CreateEstoque();
    // Runs first at every post and refuses the row with EValidationError.
    virtual void ValidarDadosFiscais(TDataSet& dataSet);
    // The code of a new product posted without one: the largest numeric code of the company plus
    // one, padded to the configured digits; empty when no digit count is configured.
    virtual QString GerarCodigoProduto();
    // Refuses deleting a product with fiscal items and changing the type of one already used.
    virtual void ValidarGravacao(TDataSet& dataSet, TUpdateKind kind);

    void qryDadosAfterPost(TDataSet& dataSet) override;
    void qryDadosAfterDelete(TDataSet& dataSet) override;
    void qryDadosAfterCancel(TDataSet& dataSet) override;

private:
    void Init();
    void ValidarCodBarras(TDataSet& dataSet);
    QString GerarCodigoMaximoMaisUm();
    QString LocalizarCodigoLivre();
    void LigarValidadoresFiscais(TDataSet& dataSet);
    void GravarRegistro(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
    void qryDadosNewRecord(TDataSet& dataSet);
    void qryDadosBeforePost(TDataSet& dataSet);
    void qryDadosCalcFields(TDataSet& dataSet);
    void qryDadosUpdateRecord(TDataSet& dataSet, TUpdateKind kind, TUpdateAction& action);
    // Closes, puts the company and the one condition given, rebuilds and opens.
    bool Localizar(const QString& condicao, const QString& parametro, const QVariant& valor, bool limparOrdem);
    void ApplyChanges();
    QString FieldText(const char* field);
    double FieldFloat(const char* field);
    bool FieldFlag(const char* field);

    QVariant setor_ = 1;
    bool controla_ = true;
    IEstoquePtr estoque_;
    bool estoqueCriado_ = false;
    bool verificarReserva_ = false;
    quint8 tipoHistorico_ = 0;
    bool semRefresh_ = false;

    // The similar-products walk.
    int semelhantesProfundidade_ = 0;
    QString semelhantesRaiz_;
    bool semelhantesSoListaPrecos_ = false;
    QSet<QString> semelhantesVisitados_;
    int semelhantesConsultados_ = 0;
    // Single reservations carry no order.
    int pedidoId_ = 0;
    // An initial stock set on the row, made once the row is applied.
    bool estoqueInicialPendente_ = false;
    double quantEstoqueInicial_ = 0;
    bool editandoNoPost_ = false;

    void DefinirEstoqueInicialNoSetor(double quantidade, const QDateTime& data);
    void InicializarEstoquePendente();
    QString CodProdutoAtual();
    int SetorAtual() const;
};
