#pragma once

#include <QString>

// States of a query to a remote service (the stock of the group's other stores).
struct TStatusServicoRemoto {
    static constexpr int Parado = 0;
    static constexpr int Inacessivel = 1;
    static constexpr int Consultando = 2;
    static constexpr int Concluido = 3;

    // Raises EArgumentException "Código de status do serviço remoto inválido" outside 0..3.
    static QString GetDescricao(int status);
};
