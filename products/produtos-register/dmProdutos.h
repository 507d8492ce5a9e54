#pragma once

#include <QVariant>
#include <memory>
#include <vector>

#include "products/produtos/dmBaseProdutos.h"

class TSysEventLogger;

// The product module the rest of the program uses: every field a user changes is audited (rows
// of PRODUTOS_HISTORICO when the shop asks for it, events of the system log always), the
// product's identity and type are guarded by rights, the NCM length and value fields are
// checked as they are typed, and the stock of a product with returns pending is not reset.
class TProdutos : public TBaseProdutos {
    Q_OBJECT
public:
    explicit TProdutos(QObject* owner = nullptr);
    TProdutos(QObject* owner, TIBDatabase* database, TIBTransaction* transaction, bool verificarReserva,
              quint8 tipoHistorico);
    ~TProdutos() override;

    void qryDadosAfterOpen(TDataSet& dataSet) override;

    // Field validators.
    void ValidateCamposIdent(TField& field);
    void ValidarAlteracaoTipoProduto(TField& field);
    static void qryDadosCLASS_FISCALValidate(TField& field);

    // The returns (RMA) stock of the current product; 0 for a service.
    double GetEstoqueRMA();
    // Refuses resetting the stock of a product with units at returns (EOperacaoInvalida).
    void ValidarEstoqueRMA();
    // Resetting the stock is also refused while units wait at returns.
    void ValidarInicializacaoEstoque() override;

    // The code and description of the current product.
    QString GetIdentificacao();
    // The text the audit keeps for a product type.
    static QString GetDescrTipoProdutoHistorico(const QString& tipo);

protected:
    void qryDadosAfterPost(TDataSet& dataSet) override;
    void qryDadosAfterDelete(TDataSet& dataSet) override;
    void qryDadosAfterCancel(TDataSet& dataSet) override;

private:
    void Init();
    void qryDadosBeforeEdit(TDataSet& dataSet);
    void RegistrarAlteracoes(TDataSet& dataSet);
    void InserirHistoricoProduto(const QString& campo, double anterior, const QVariant& observacao);
    void LogAlteracao(const QString& caption, const QString& anterior, const QString& novo);
    void LogEvento(const QString& texto);
    QString ObterDescricaoCadastro(const QString& campo, const QString& tabela, const QString& chave,
                                   const QVariant& valor);

    std::vector<QVariant> snapshot_;
    bool snapshotAtivo_ = false;
    std::unique_ptr<TSysEventLogger> eventos_;
};
