#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "core/tasks/CustomTask.h"

class TIBSQL;

// A check that counts rows needing the user's attention and keeps one unread notification of the
// logged-on user up to date with the count. It runs on a worker thread over a connection of its
// own; the database and the user are taken when the task is made, on the main thread.
class TVendariaNotificationSimpleTask : public TCustomTask {
public:
    TVendariaNotificationSimpleTask();

protected:
    using TParamBinder = std::function<void(TIBSQL& query)>;
    // The count query's parameters are set by bind; the formats take the count.
    void Check(const QString& countSQL, const TParamBinder& bind, const QString& nomeNotif,
               const QString& assuntoFormat, const QString& conteudoFormat);

private:
    QString databaseName_;
    QStringList databaseParams_;
    int usuario_ = 0;
};

// "TSK_PRD_001": products whose sale price was last updated before the comparison date.
class TChkProdPrecoDesatTask : public TVendariaNotificationSimpleTask {
public:
    // A sale price older than this many days counts as outdated.
    static constexpr int kDiasPrecoDesatualizado = 90;
protected:
    void Execute() override;
};

// "TSK_PRD_002": products in stock without a sale for more than 60 days.
class TChkProdSemSaidaTask : public TVendariaNotificationSimpleTask {
protected:
    void Execute() override;
};

// "TSK_PRD_003": active products below their minimum stock or reorder point.
class TChkProdNoPontoRessupTask : public TVendariaNotificationSimpleTask {
protected:
    void Execute() override;
};

// "TSK_PRD_004": purchase notes waiting for their prices to be marked.
class TChkNFAgMarcPrecoTask : public TVendariaNotificationSimpleTask {
protected:
    void Execute() override;
};

// "TSK_FIN_001": open bills to pay due today.
class TChkTitulosPagarAbertoTask : public TVendariaNotificationSimpleTask {
protected:
    void Execute() override;
};

// Start-up: registers the five checks under their task codes. Nothing here starts them.
void RegisterNotificationTasks();
