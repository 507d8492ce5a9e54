#pragma once

#include "core/tasks/CustomTask.h"

#include <QDateTime>
#include <QString>

// Dates travel in the task's result as date-time numbers: days since 30/12/1899, the time of day
// as the fraction.
double DataHoraParaNumero(const QDateTime& value);
QDateTime NumeroParaDataHora(double value);

// Where a store is and how to log in to its application server.
struct TLojaRemota {
    int Id = 0;
    QString Nome;
    QString EndPoint;
    QString ApiVersion;
    QString Usuario;
    QString Senha;
};

// Asks one store's application server for a product's stock, on a worker thread with a client of
// its own. Data is -1 until it succeeded, then 0. The result holds "id" and "nome_empresa" of the
// store, "nestoqatual", "nprecovenda", "dult_atlz_preco", "dultimacompra" (dates as date-time
// numbers, Null when the store has none) and, after a failure, "cod" and "msg".
class TCarregarEstoqueLojaTask : public TCustomTask {
public:
    TCarregarEstoqueLojaTask(const TLojaRemota& loja, const QString& codigo, const QString& tipo);

    int GetIdLoja() const { return loja_.Id; }

protected:
    void Execute() override;

private:
    TLojaRemota loja_;
    QString codigo_;
    QString tipo_;
};
