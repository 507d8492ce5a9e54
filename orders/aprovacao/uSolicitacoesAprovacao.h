#pragma once

#include <QString>
#include <vector>

#include "products/solicitacoes/uGravacaoSolicitacao.h"

class IConnectionSession;
class TGravadorRequisicoes;

// The products that an approval's requests send to the open supplier quotation; they are added
// only after the approval commits, so a rolled-back approval leaves no quotation line behind.
using TItensCotacaoAuto = std::vector<TItemCotacaoAuto>;

// Emergency requests ("E", origin "R") for the regular parts of a new service order whose quantity
// exceeds the stock of the sales sector, in the approval's session. With automatic approval each is
// approved there and its product queued in `cotacao`. The form with a `gravador` only queues the
// requests in it: they are written, approved and queued when the caller calls its Gravar.
void GerarSolicitacoesFaltaEstoque(int pedidoId, IConnectionSession& sessao, TItensCotacaoAuto& cotacao);
void GerarSolicitacoesFaltaEstoque(int pedidoId, IConnectionSession& sessao, TGravadorRequisicoes& gravador,
                                   TItensCotacaoAuto& cotacao);

// Routine requests ("R", origin "L") for the regular parts the order takes to or below their
// minimum stock, in the approval's session. Only a product nobody has on order yet is approved at
// once and queued in `cotacao`. With a `gravador`, as above.
void GerarSolicitacoesEstoqueMinimo(int pedidoId, IConnectionSession& sessao, TItensCotacaoAuto& cotacao);
void GerarSolicitacoesEstoqueMinimo(int pedidoId, IConnectionSession& sessao, TGravadorRequisicoes& gravador,
                                    TItensCotacaoAuto& cotacao);

// How much of the product the current company's open purchase orders bring (quantity in stock
// units) and when: "Sem previsão", "Hoje", "N dia(s)" or "N dia(s) de atraso", from the earliest
// delivery date.
void ConsultarPrevisaoCompra(const QString& codigoProduto, double& quantidade, QString& previsao);

// Adds the queued products to the open supplier quotation, each in a short session of its own; a
// product the quotation refuses is skipped.
void AdicionarItensCotacao(const TItensCotacaoAuto& cotacao);
