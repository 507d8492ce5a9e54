#pragma once

#include <QString>
#include <QVariant>

#include "core/bizobj/Pessoas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/IBQuery.h"

// The shop's suppliers, manufacturers, representatives and carriers (FORNECEDOR, told apart by
// ATIPOCADASTRO) with their contacts and supply classes nested in each row. The rows are read on
// the module's read session and written by the provider in the module's transaction; nothing is
// committed here.
class TFornecedores : public TPessoas {
    Q_OBJECT
public:
    explicit TFornecedores(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                           TIBTransaction* transaction = nullptr);
    ~TFornecedores() override;

    // Kind bits of OpenByKey (TiposCadastro).
    enum { tcFornecedor = 1, tcRepresentante = 2, tcFabricante = 4, tcTransportadora = 8, tcTodos = 15 };
    // Bits of OpenAll: kinds, then person types.
    enum {
        faFisica = 1, faJuridica = 2, faRepresentante = 4, faTransportadora = 8, faFabricante = 16,
        faFornecedor = 32, faTodos = 63
    };

    TDataSet& GetDataSet() override { return cdsDados; }

    // The current company's row of that code among the kinds of TiposCadastro; Null finds nothing.
    bool OpenByKey(const QVariant& codigo) override;
    // The current company's rows of the kinds and person types of the mask, ordered by the text.
    bool OpenAll(const QString& orderBy, int mask) override;
    // Any company.
    bool Exists(const QVariant& codigo) override;
    // The current company's rows whose CNPJ or CPF is the document.
    bool OpenByDocumento(const QVariant& documento);
    // The name of the carrier of that code, on the shared connection; false when it is none.
    static bool GetNomeTransportadora(const QString& codigo, QString& nome);

    QVariant GetCodigo() override;
    void SetCodigo(const QVariant& value) override;
    QString GetNome() override;
    void SetNome(const QString& value) override;
    QString GetRazaoSocial() override;
    void SetRazaoSocial(const QString& value) override;
    QString GetFantasia() override;
    void SetFantasia(const QString& value) override;

    virtual void SetRepresentanteId(const QVariant& value);
    virtual QVariant GetRepresentanteId();
    virtual void SetTipoCadastro(const QString& value);
    virtual QString GetTipoCadastro();

    // Null passes; otherwise the code must be a representative's.
    void ValidarRepresentante(TField& field);

    // Kind mask of OpenByKey: 15 (every kind) or -1 for no condition.
    int TiposCadastro = tcTodos;

    TIBQuery qryContatos;
    TIBQuery qryFornecimentos;
    TClientDataSet cdsDados;
    TClientDataSet cdsContatos;
    TClientDataSet cdsFornecimentos;
    TDataSource DSFornecimentos;

protected:
    void qryDadosAfterOpen(TDataSet& dataSet) override;
    void dspDadosBeforeUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind,
                                    bool& applied) override;

private:
    void Reopen();
    void cdsDadosAfterOpen(TDataSet& dataSet);
    void cdsDadosNewRecord(TDataSet& dataSet);
    void cdsDadosBeforePost(TDataSet& dataSet);
    void cdsDadosBeforeDelete(TDataSet& dataSet);
    void cdsContatosAfterOpen(TDataSet& dataSet);
    void cdsFornecimentosAfterOpen(TDataSet& dataSet);
    void DetalheNewRecord(TDataSet& detalhe);
    void DetalheBeforeChange();
    void DSFornecimentosDataChange(TField& field, const QString& tabela, const QString& coluna,
                                   const QString& descricao, const QString& duplicada,
                                   const QString& ausente);
    void AfterUpdateRecord(TDataSet& source, TClientDataSet& delta, TUpdateKind kind);

    void ChecarDuplicados(TClientDataSet& delta, TUpdateKind kind);
    void CopiarParaCliente(TClientDataSet& delta);
    void RegistrarExclusao(TClientDataSet& delta);
    void CriarConta(int codigo);
    int NextId(const char* generator);
    TIBTransaction* Escrita();

    TDataSource dsDados;
    bool excluindo_ = false;
};
