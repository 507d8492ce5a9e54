#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/ui/ScriptedModalSeam.h"
#include "tests/support/TestDatabase.h"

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
    // As another station: one value of the database as text, and a script run and committed.
    QString Valor(const QString& sql) const;
    void Executar(const QString& sql) const;

    TModalSeamScope seam_;
    // What the application's error box showed.
    QStringList erros_;

private:
    std::unique_ptr<TestDatabase> banco_;
};
