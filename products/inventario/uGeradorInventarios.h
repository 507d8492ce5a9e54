#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "core/connection/ConnectionSession.h"

class TIBSQL;

// The clock the inventory reads "today" from.
using TRelogio = std::function<QDateTime()>;

// Builds the monthly snapshot of the stock of every product of one company: an inventory dated at
// the last moment of the previous month. The yearly agenda of the company says whether the month
// already has one; the month is claimed (a conditional update of its agenda row) in the same
// transaction that builds it, so two stations starting together make one inventory.
class TGeradorInventarios {
public:
    TGeradorInventarios(IConnectionSessionPtr session, const QString& empresa, TRelogio relogio = {});

    // The new inventory's id, or -1 when the month was generated already (or is being generated
    // by another station). Commits the session's transaction keeping it open.
    int Gerar();

    // The last moment (23:59:59.999) of the month before the given day.
    static QDateTime DataReferencia(const QDate& hoje);
    // "INVENT.(AUTO) DE NOV/2024 EM: 01/12/2024 08:15:00" cut to its first 40 characters.
    static QString Descricao(int ano, int mes, const QDateTime& agora);
    static QString AbreviaturaMes(int mes);

    // Runs right after the month was claimed, before the inventory is built (lets a test play the
    // other station at that moment).
    std::function<void()> AoReservarMes;

private:
    void CriarAno(int ano);
    bool ReservarMes(int ano, int mes);
    int CriarInventario(const QString& descricao, const QDateTime& data);
    void Executar(TIBSQL& sql);

    IConnectionSessionPtr session_;
    QString empresa_;
    TRelogio relogio_;
};
