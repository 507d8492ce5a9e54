#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "core/connection/Consulta.h"

class TIBDatabase;
class TIBTransaction;
struct TSerieNumeracao;  // a per-series counter table
struct TLoteNumeracao;   // a named batch sequence

// Document numbers taken from counter rows inside the caller's transaction: a number becomes final
// when the caller commits the document that uses it and is given back by a rollback. Two
// transactions on one counter row serialize on it (the second waits or meets a lock conflict), so a
// number is never handed out twice. An increment of 0 or less only reads. A missing counter row is
// created and committed at once in a short transaction of its own, so it never holds other stations.
class ISequencias {
public:
    virtual ~ISequencias() = default;

    virtual int NextNumeroNFe(int serie, int n) = 0;
    virtual int NextNumeroNFeAmbiente(int serie, int ambiente, int n) = 0;
    virtual int NextNumeroNFCe(int serie, int n) = 0;
    virtual int NextNumeroNFCeAmbiente(int serie, int ambiente, int n) = 0;
    // An ultimos_numeros column (ult_nota, ult_romaneio...) of the current company. The order
    // counters shared by every company are refused here.
    virtual int NextNumero(const QString& coluna, int n) = 0;
    // The quote and service-order counters (ult_service_orcamento, ult_service_os): one number line
    // for the whole database, whatever the company. Every row is raised and the row of the lowest
    // company code is read; a Null counts as 0; with no row one is made for the current company.
    virtual int NextNumeroCompartilhado(const QString& coluna, int n) = 0;
    // Sets the column back to value only while it still holds expected.
    virtual void ReleaseNumero(const QString& coluna, int value, int expected) = 0;
    virtual void SetNumero(const QString& coluna, int value) = 0;
    // The named sequence of a company (tbl_sequencias).
    virtual int NextValorSequencia(const QString& nome, const QString& empresa, int n) = 0;
    virtual int NextNumeroColuna(const QString& coluna, int n) = 0;
    // By fiscal model: "00", "01", "37" company counters; "55", "65", "58" per series.
    virtual int NextNumeroModelo(const QString& modelo, int serie, int n) = 0;
    virtual int NextNumeroModeloAmbiente(const QString& modelo, int serie, int n, int ambiente) = 0;
    virtual void SetNumeroModelo(const QString& modelo, int serie, int value) = 0;
    virtual void SetNumeroModeloAmbiente(const QString& modelo, int serie, int value, int ambiente) = 0;
    // The last receipt number of a station (estacoes.ult_cupom_nf).
    virtual int NextCupomEstacao(int estacao, int n) = 0;
    // Batch numbers of electronic documents; a Null or unassigned company is company "1".
    virtual int NextLoteNFe(const QVariant& empresa, int n) = 0;
    virtual int NextLoteNFCe(const QVariant& empresa, int n) = 0;
    virtual int NextLoteMDFe(const QVariant& empresa, int n) = 0;
    virtual int SetLoteNFe(const QVariant& empresa, int value) = 0;
    virtual int SetLoteNFCe(const QVariant& empresa, int value) = 0;
    virtual int SetLoteMDFe(const QVariant& empresa, int value) = 0;
};

using ISequenciasPtr = std::shared_ptr<ISequencias>;

// Runs every statement on the given database and transaction; never starts, commits or rolls back.
class TSequencias : public ISequencias {
public:
    TSequencias(TIBDatabase* database, TIBTransaction* transaction);
    static ISequenciasPtr Create(TIBDatabase* database, TIBTransaction* transaction);

    int NextNumeroNFe(int serie, int n) override;
    int NextNumeroNFeAmbiente(int serie, int ambiente, int n) override;
    int NextNumeroNFCe(int serie, int n) override;
    int NextNumeroNFCeAmbiente(int serie, int ambiente, int n) override;
    int NextNumero(const QString& coluna, int n) override;
    int NextNumeroCompartilhado(const QString& coluna, int n) override;
    void ReleaseNumero(const QString& coluna, int value, int expected) override;
    void SetNumero(const QString& coluna, int value) override;
    int NextValorSequencia(const QString& nome, const QString& empresa, int n) override;
    int NextNumeroColuna(const QString& coluna, int n) override { return NextNumero(coluna, n); }
    int NextNumeroModelo(const QString& modelo, int serie, int n) override;
    int NextNumeroModeloAmbiente(const QString& modelo, int serie, int n, int ambiente) override;
    void SetNumeroModelo(const QString& modelo, int serie, int value) override;
    void SetNumeroModeloAmbiente(const QString& modelo, int serie, int value, int ambiente) override;
    int NextCupomEstacao(int estacao, int n) override;
    int NextLoteNFe(const QVariant& empresa, int n) override;
    int NextLoteNFCe(const QVariant& empresa, int n) override;
    int NextLoteMDFe(const QVariant& empresa, int n) override;
    int SetLoteNFe(const QVariant& empresa, int value) override;
    int SetLoteNFCe(const QVariant& empresa, int value) override;
    int SetLoteMDFe(const QVariant& empresa, int value) override;

private:
    IConsultaPtr NewConsulta(const QString& sql);
    void CreateCounterRow(const QString& sql, const std::function<void(IConsulta&)>& bind);
    void CreateCompanyCounterRow(const QString& empresa);
    int NextNumeroSerie(const TSerieNumeracao& table, int serie, int ambiente, int n);
    void SetNumeroSerie(const TSerieNumeracao& table, int serie, int ambiente, int value);
    int NextLote(const TLoteNumeracao& lote, const QVariant& empresa, int n);
    int SetLote(const TLoteNumeracao& lote, const QVariant& empresa, int value);

    TIBDatabase* database_;
    TIBTransaction* transaction_;
};
