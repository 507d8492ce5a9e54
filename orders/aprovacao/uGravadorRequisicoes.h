#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

class IConnectionSession;
class TIBSQL;

// The request rows an approval writes, with exactly the columns and history line the purchase
// requests register writes for a new request, but its statements prepared once for the whole
// approval: an approval writes up to one request per part of the order.
struct TNovaRequisicao {
    QString CodigoProduto;
    QString Descricao;
    QString Tipo;
    QString Origem;
    QDateTime DhNecessidade;
    QDateTime DhLimite;
    QString NomeSolicitador;
    double Qtde = 0;
    QString UnidadeProduto;
    QString ReferenciaProduto;
    QString CodBarrasProduto;
    QString DescricaoProduto;
    QVariant PedidoId;
};

class TGravadorRequisicoes {
public:
    explicit TGravadorRequisicoes(IConnectionSession& sessao);
    ~TGravadorRequisicoes();

    // Writes the request and its "created" history line in the approval's transaction; answers
    // its id.
    int Gravar(const TNovaRequisicao& requisicao);

private:
    void Preparar();

    IConnectionSession& sessao_;
    QString empresa_;
    QVariant usuario_;
    std::unique_ptr<TIBSQL> id_;
    std::unique_ptr<TIBSQL> codigo_;
    std::unique_ptr<TIBSQL> insercao_;
    std::unique_ptr<TIBSQL> historico_;
};
