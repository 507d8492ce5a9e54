#pragma once

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QTableView>
#include <gtest/gtest.h>

#include "orders/forms/fmCadOrcamentos.h"
#include "shell/controls/kwDBGrid.h"

// The frozen "Nº Item" column of the items grid stands beside its own rows.
inline void ExpectNumeroItemAoLado(TfrmCadOrcamentos& form)
{
    auto* fixa = form.dbgItems->findChild<QTableView*>(QStringLiteral("dbgItems_fixa"));
    ASSERT_NE(fixa, nullptr);
    QCoreApplication::processEvents();
    QAbstractItemModel* modelo = form.dbgItems->model();
    for (int linha = 0; linha < modelo->rowCount(); ++linha) {
        const QModelIndex indice = modelo->index(linha, 0);
        EXPECT_EQ(fixa->visualRect(indice).top(), form.dbgItems->visualRect(indice).top()) << "row " << linha;
    }
}
