#pragma once

#include <QString>

// Product types: the one-character type column of the product register.
struct TTiposProduto {
    static QString MercadoriaRevenda() { return QStringLiteral("1"); }
    static QString ServicoComICMS() { return QStringLiteral("2"); }
    static QString ServicoSemICMS() { return QStringLiteral("3"); }
    static QString UsoConsumo() { return QStringLiteral("4"); }
    static QString AtivoImobilizado() { return QStringLiteral("5"); }
    static QString Outros() { return QStringLiteral("6"); }
    static QString MercadoriaComIPI() { return QStringLiteral("7"); }
    static QString Informatica() { return QStringLiteral("8"); }
    static QString SemiAcabado() { return QStringLiteral("S"); }
    static QString Acabado() { return QStringLiteral("A"); }
    static QString MateriaPrima() { return QStringLiteral("P"); }

    // Raises EValidationError "Tipo Produto inexistente" for a code that is not a type.
    static QString GetDescricao(const QString& code);
    // Index 0..10 in the order above; any other raises EValidationError.
    static QString GetDescricaoByIndex(int index);
    // The service types are "2" and "3"; every other type is merchandise.
    static bool IsServico(const QString& code);
    static bool IsMercadoria(const QString& code) { return !IsServico(code); }
};
