#pragma once

#include <QString>

// The product the photo code works on: who it is for the photo server and what a viewer shows.
struct TProductImageData {
    QString Codigo;
    QString Descricao;
    QString Referencia;
    QString CodBarras;
    double Preco = 0;
    QString Aplicacao;
    int TipoIdentificacao = 0;  // which of the codes the photo server knows the product by
    QString ProductId;
};
