#pragma once

#include <QString>

// Fiscal movement types.
struct TTiposDocFiscal {
    static QString Venda() { return QStringLiteral("01"); }
    static QString Compra() { return QStringLiteral("02"); }
};

// States of a fiscal document, one letter each.
struct TStatusDocFiscal {
    static QString Regular() { return QStringLiteral("E"); }
    static QString RegularExtemporaneo() { return QStringLiteral("T"); }
    static QString Cancelado() { return QStringLiteral("C"); }
    static QString CanceladoExtemporaneo() { return QStringLiteral("M"); }
    static QString Denegado() { return QStringLiteral("D"); }
    static QString Pendente() { return QStringLiteral("P"); }
};

// Fiscal document models, two characters each.
struct TModelosDocFiscal {
    static QString Romaneio() { return QStringLiteral("00"); }
    static QString NF1() { return QStringLiteral("01"); }
    static QString NFC() { return QStringLiteral("02"); }
    static QString CupomFiscal() { return QStringLiteral("37"); }
    static QString NFe() { return QStringLiteral("55"); }
    static QString MDFe() { return QStringLiteral("58"); }
    static QString CFe() { return QStringLiteral("59"); }
    static QString NFCe() { return QStringLiteral("65"); }

    // The model whose code equals the given one exactly; else EValidationError "Tipo Produto inexistente"
    // (the text the family's programs show for an unknown model too).
    static QString GetDescricao(const QString& code);
    // Index 0..18 in table order; any other raises EValidationError.
    static QString GetDescricaoByIndex(int index);
};
