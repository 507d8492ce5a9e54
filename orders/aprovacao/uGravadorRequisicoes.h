#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class IConnectionSession;

// The request rows an approval writes, with exactly the columns and history line the purchase
// requests register writes for a new request, but written together: an approval writes up to one
// request per part of the order, their codes taken from the counter in one step and their history
// lines written by the server.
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

    // Queues the request; `gravada`, when given, is called with its id once it is written.
    void Adicionar(const TNovaRequisicao& requisicao, std::function<void(int id)> gravada = {});

    // Writes the queued requests, in the order queued, and their "created" history lines in the
    // approval's transaction, then calls back for each.
    void Gravar();

private:
    struct TPendente {
        TNovaRequisicao requisicao;
        std::function<void(int)> gravada;
    };

    IConnectionSession& sessao_;
    std::vector<TPendente> pendentes_;
};
