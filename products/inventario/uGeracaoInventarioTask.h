#pragma once

#include <QString>

#include "core/tasks/CustomTask.h"
#include "products/inventario/uGeradorInventarios.h"

// Runs the monthly inventory on a connection of its own. Result: "cod_res" "000" (made), "002"
// (made before) or "001" (failed) and "msg"; Data 0 after success, 1 after failure.
class TGeracaoInventarioTask : public TCustomTask {
public:
    // The database and company are read on the caller's thread, before the task starts.
    TGeracaoInventarioTask(const QString& databaseName, const QString& empresa, TRelogio relogio = {});

protected:
    void Execute() override;

private:
    QString databaseName_;
    QString empresa_;
    TRelogio relogio_;
};

// The outcome for the user: "NTF_INV_002" for a new inventory, "NTF_INV_001" for a failure; nothing
// when the month had its inventory already. Written for user id 0.
void NotificarGeracaoInventario(TCustomTask* task);

// The start-up task of the current company on the program's database, with its notifications.
TCustomTask* CreateGeracaoInventarioTask(TRelogio relogio = {});
