#pragma once

#include <functional>
#include <memory>

#include "core/bizobj/Pessoas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"

class TConfig;

// The companies of CADEMP with their economic activities (CNAE). One instance, opened on every row
// at start-up, is the current company of the whole run.
class TEmpresas : public TPessoas {
    Q_OBJECT
public:
    explicit TEmpresas(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                       TIBTransaction* transaction = nullptr);
    ~TEmpresas() override;

    TDataSet& GetDataSet() override { return cdsDados; }

    bool OpenByKey(const QVariant& key) override;
    bool OpenAll(const QString& orderBy = QString(), int filter = -1) override;
    bool Exists(const QVariant& key) override;

    QVariant GetCodigo() override;
    QString GetNome() override;
    void SetCodigo(const QVariant& value) override;
    void SetNome(const QString& value) override;
    QString GetFantasia() override;
    void SetFantasia(const QString& value) override;
    QString GetSite() override;
    void SetSite(const QString& value) override;
    void LoadFoto(QImage& bitmap) override;

    virtual QString GetIM();
    virtual void SetIM(const QString& value);
    QString GetCRT();
    bool GetEquiparadaIndustria();
    QString GetSigla();

    TConfig& Config() { return *config_; }
    bool Excluindo() const { return excluindo_; }

    // After a scroll to a row with a code.
    std::function<void(TEmpresas&)> OnChange;

    TIBQuery qryCnae;
    TClientDataSet cdsDados;
    TClientDataSet cdsCnae;

private:
    void Reopen();
    void cdsDadosAfterOpen(TDataSet& dataSet);
    void cdsDadosBeforeDelete(TDataSet& dataSet);
    void cdsDadosReconcileError(TClientDataSet& dataSet, const Exception& error, TUpdateKind kind,
                                TReconcileAction& action);
    void cdsCnaeAfterOpen(TDataSet& dataSet);
    void cdsCnaeCodigoChange(TField& field);
    void qryCnaeAfterOpen(TDataSet& dataSet);
    void ProviderBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    void ProviderAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);

    TDataSource dsDados;
    std::unique_ptr<TConfig> config_;
    bool excluindo_ = false;
};

// The current company, made and opened at start-up; Empresas raises EInvalidOperation before.
TEmpresas& Empresas();
bool EmpresasAssigned();
// Makes the given module the current company (freeing a previous one) and points the core's
// company-code hook at it.
void SetGlobalEmpresas(std::unique_ptr<TEmpresas> empresas);
void FreeGlobalEmpresas();
