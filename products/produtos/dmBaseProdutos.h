#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/bizobj/DataSetBizObj.h"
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

protected:
    virtual IEstoquePtr CreateEstoque();
    // Runs first at every post and refuses the row with EValidationError.
    virtual void ValidarDadosFiscais(TDataSet& dataSet);
    // The code of a new product posted without one: the largest numeric code of the company plus
    // one, padded to the configured digits; empty when no digit count is configured.
    virtual QString GerarCodigoProduto();

    void qryDadosAfterPost(TDataSet& dataSet) override;
    void qryDadosAfterDelete(TDataSet& dataSet) override;

private:
    void Init();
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
};
