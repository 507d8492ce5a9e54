#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/bizobj/Pessoas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ib/IBSQL.h"
#include "registers/clientes/CamposPreparados.h"

// The clients of table CLIENTE, of every company (the company column restricts the lists, not the
// key). The rows are kept in cdsDados and written by dspDados in the module's transaction: every new
// client takes its code from CLIENTES_IDGEN there, duplicate CPF and CNPJ + IE are refused, and
// every written row gets its digest. The rows are read through trsConsulta, which ends as soon as
// the packet is read. The client's card number and expiry are never read.
class TClientes : public TPessoas {
    Q_OBJECT
public:
    explicit TClientes(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                       TIBTransaction* transaction = nullptr);
    ~TClientes() override;

    // OpenAll flag bits; -1 and 7 give every client of the company.
    enum { fFisica = 1, fJuridica = 2, fConvenio = 4 };

    TDataSet& GetDataSet() override { return cdsDados; }
    // The current company's client of that code; a Null key opens empty, ready for a new row.
    bool OpenByKey(const QVariant& key) override;
    // The current company's clients filtered by the bits above, in the given order.
    bool OpenAll(const QString& orderBy, int flags = -1) override;
    // A client of that code in any company.
    bool Exists(const QVariant& key) override;

    QVariant GetCodigo() override;
    void SetCodigo(const QVariant& value) override;
    QString GetNome() override;
    void SetNome(const QString& value) override;
    QString GetObservacoes() override;
    void SetObservacoes(const QString& value) override;
    // Clients carry no photo.
    void LoadFoto(QImage& bitmap) override;

    // Field-validation handlers of VENDEDOR_ID and CORRETOR_ID (attached by the client form's module).
    virtual void ValidateVendedor(TField& field);
    virtual void ValidateCorretor(TField& field);

    // The clients with that CPF, in any company.
    bool OpenByCPF(const QString& cpf);
    // The current company's client of that code, when its registration kind is one of the letters
    // N, C, Q, A named in kinds (blank: any kind).
    bool OpenByCodigoTipos(int codigo, const QString& kinds);
    // The name of the agreement client (kind "C") of that code; the name is cleared first.
    static bool GetNomeConvenio(const QString& codigo, QString& nome);

    // The credit situation of the current client: kind 0 as client, 1 as issuer of cheques. False
    // with titles overdue beyond the tolerance days, or with anything protested, with a lawyer,
    // returned or in one of the five cheque situations.
    bool CheckSituacaoCredito(int tipo, int& diasAtraso, int& emAtraso, int& emProtesto, int& emAdvogado,
                              int& devolvidos, int& slot1, int& slot2, int& slot3, int& slot4, int& slot5);
    // Refuses a credit account that another client already names.
    void CheckContaCredito(const QVariant& contaId);
    // Makes a supplier of the current company from the current client and commits the module's
    // transaction (retaining); on any error rolls it back and raises again.
    void CriarFornecedor();
    // The digest of the current row: MD5 of the installation prefix, ANOME, ACGC and ACGF.
    void CalcMD5(QString& digest);
    // Field-validation handler of a CNPJ that may be left blank.
    static void ValidateCNPJField(TField& field);

    QString GetACelular();
    void SetACelular(const QString& value);
    void SetNNumero2(const QString& value);
    void SetDNascimento(const QDate& value);
    QString GetClasseAbc();
    QVariant GetTransportadoraId();
    QVariant GetVendedorId();
    bool GetLInativo();
    QString GetEmailNfe();
    void SetEmailNfe(const QString& value);
    QString GetCRT();
    QString GetDocEstrangeiro();
    QString GetIndIE();
    QString GetWhatsapp();
    QString GetFacebook();
    QString GetInstagram();
    QString GetTwitter();
    bool GetNaoDestacRefProdNFe();

    TClientDataSet cdsDados;
    // The credit situation's one-way query.
    TIBSQL IBQuery1;

    // Every column of CLIENTE that the module reads: all but the card number and its expiry.
    static QString SelectFields();

protected:
    void qryDadosAfterOpen(TDataSet& dataSet) override;
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override;
    void dspDadosAfterApplyUpdates() override;
    virtual void qryDadosUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    virtual void dspDadosAfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);
    virtual void cdsDadosAfterOpen(TDataSet& dataSet);
    // The validators of the client row's fields, given once to the fields an open keeps.
    virtual void PrepararCamposDados(TDataSet& dataSet);
    virtual void cdsDadosNewRecord(TDataSet& dataSet);
    virtual void cdsDadosBeforePost(TDataSet& dataSet);
    virtual void cdsDadosReconcileError(TClientDataSet& dataSet, const Exception& error, TUpdateKind kind,
                                        TReconcileAction& action);
    // The client row of an apply (not a detail row of a descendant).
    bool IsClientRow(const TDataSet& source) const { return &source == &qryDados; }

private:
    void Reopen();
    void SetCompanyCondition();
    void CheckDuplicatesOnInsert(TClientDataSet& delta);
    void CheckDuplicatesOnModify(TClientDataSet& delta);
    static QString TextoErroGravacao(const Exception& error);
    int CountInConsulta(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
    QVariant VariantOf(const char* column);
    bool Flag(const char* column);

    // True when the statement still is the one OpenByKey built from the query's parts as they
    // stand now (no other open or caller changed them since).
    bool SQLPorChaveVale() const;
    void GuardarSQLPorChave();

    TCamposPreparados rotulosDados_;
    TCamposPreparados camposDados_;
    // The parts and text of the statement OpenByKey last built.
    struct TSQLPorChave {
        bool distinct = false;
        QString select, table, groupBy, having, orderBy, sql;
        QStringList where;
    };
    TSQLPorChave sqlPorChave_;
};
