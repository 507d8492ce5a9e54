#pragma once

#include <QString>

// Order kinds: the column PEDIDOS.TIPO.
struct TTiposPedidos {
    static QString Compra() { return QStringLiteral("C"); }
    static QString Dat() { return QStringLiteral("T"); }
    static QString Dav() { return QStringLiteral("V"); }
    static QString DavOrcamento() { return QStringLiteral("O"); }
    static QString DavOS() { return QStringLiteral("S"); }
    static QString PreVenda() { return QStringLiteral("P"); }
    static QString ServOrcamento() { return QStringLiteral("X"); }  // a quote of this program
    static QString ServOS() { return QStringLiteral("R"); }         // a service order of this program
};
