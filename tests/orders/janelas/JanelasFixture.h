#pragma once

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/ScriptedModalSeam.h"

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The demo shop as after the supervisor's logon at station 1, which types product codes (no bar-code
// reader), with every form, dialog and search of the program registered and Enter moving on as the
// shop's parameters say. Each test works on a fresh copy of the demo database.
class JanelasFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The keys go where the clerk's keys go: to the box that has the focus, through the program's
    // key rules.
    static QWidget* Foco() { return QApplication::focusWidget(); }
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    static void Digitar(const QString& texto);
    // Shown as the main window shows its children on the station's screen.
    static void Mostrar(QWidget& janela);
    // One value and one column of the database, as text.
    static QString Valor(const QString& sql);
    static QStringList Coluna(const QString& sql);
    static void Executar(const QString& sql);

    TModalSeamScope seam_;
    // What the application's error box showed.
    QStringList erros_;

private:
    QTemporaryDir pasta_;
};
