#pragma once

#include "platform/data/ClientDataSet.h"

#include <QString>
#include <functional>
#include <memory>

class TCustomTask;

using TModelNotifyEvent = std::function<void()>;

// The stock of one product in this store and in each of the group's other stores, one row per
// store in GetDataSet: ID (0 for this store), NOME_EMPRESA, NESTOQATUAL, COD_STATUS, DESC_STATUS,
// NPRECOVENDA, DULT_ATLZ_PRECO, DULTIMACOMPRA. Every change happens on the main thread.
class IConsultaEstoqueLojasModel {
public:
    virtual ~IConsultaEstoqueLojasModel() = default;
    virtual QString GetCodigoBarras() const = 0;
    virtual QString GetDescricao() const = 0;
    virtual QString GetReferencia() const = 0;
    virtual QString GetCodigo() const = 0;
    virtual bool IsConsultando() const = 0;
    virtual TClientDataSet* GetDataSet() = 0;
    virtual TModelNotifyEvent GetOnConcluir() const = 0;
    // This store's stock plus every remote stock that arrived.
    virtual double GetTotalEstoque() const = 0;
    virtual int GetQtdeLojas() const = 0;
    virtual int GetQtdeConcluidas() const = 0;
    virtual void SetOnConcluir(TModelNotifyEvent handler) = 0;
    virtual TModelNotifyEvent GetOnAlterar() const = 0;
    virtual void SetOnAlterar(TModelNotifyEvent handler) = 0;
    virtual TModelNotifyEvent GetOnIniciar() const = 0;
    virtual void SetOnIniciar(TModelNotifyEvent handler) = 0;
    // Reads this store's row at once and asks every active remote store in a task of its own.
    virtual void Consultar(const QString& codigo) = 0;
    virtual void Limpar() = 0;
};

using IConsultaEstoqueLojasModelPtr = std::shared_ptr<IConsultaEstoqueLojasModel>;

// The tasks run on the process's task runner: freeing the model neither waits for them nor blocks
// the window, and their completions find the model gone and are dropped. A new query (or Limpar)
// drops the completions of the one before.
class TConsultaEstoqueLojasModel : public IConsultaEstoqueLojasModel {
public:
    static IConsultaEstoqueLojasModelPtr Create();
    TConsultaEstoqueLojasModel();
    ~TConsultaEstoqueLojasModel() override;
    TConsultaEstoqueLojasModel(const TConsultaEstoqueLojasModel&) = delete;
    TConsultaEstoqueLojasModel& operator=(const TConsultaEstoqueLojasModel&) = delete;

    QString GetCodigoBarras() const override { return codigoBarras_; }
    QString GetDescricao() const override { return descricao_; }
    QString GetReferencia() const override { return referencia_; }
    QString GetCodigo() const override { return codigo_; }
    bool IsConsultando() const override { return consultando_; }
    TClientDataSet* GetDataSet() override { return &cdsEstoque; }
    TModelNotifyEvent GetOnConcluir() const override { return onConcluir_; }
    double GetTotalEstoque() const override;
    int GetQtdeLojas() const override;
    int GetQtdeConcluidas() const override { return concluidas_; }
    void SetOnConcluir(TModelNotifyEvent handler) override { onConcluir_ = std::move(handler); }
    TModelNotifyEvent GetOnAlterar() const override { return onAlterar_; }
    void SetOnAlterar(TModelNotifyEvent handler) override { onAlterar_ = std::move(handler); }
    TModelNotifyEvent GetOnIniciar() const override { return onIniciar_; }
    void SetOnIniciar(TModelNotifyEvent handler) override { onIniciar_ = std::move(handler); }
    void Consultar(const QString& codigo) override;
    void Limpar() override;

    TClientDataSet cdsEstoque;

private:
    class TLiveToken;
    void TarefaConcluida(TCustomTask* task);
    void Notificar(const TModelNotifyEvent& handler) const;

    QString codigo_;
    QString descricao_;
    QString referencia_;
    QString codigoBarras_;
    bool consultando_ = false;
    int pendentes_ = 0;
    int concluidas_ = 0;
    double totalRemoto_ = 0;
    TModelNotifyEvent onConcluir_;
    TModelNotifyEvent onAlterar_;
    TModelNotifyEvent onIniciar_;
    // Replaced by every query: a task's completion reaches the model only through the token of the
    // query that started it.
    std::shared_ptr<TLiveToken> live_;
};
