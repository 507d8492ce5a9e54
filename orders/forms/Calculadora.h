#pragma once

#include <QString>
#include <QStringList>

// The station's calculator: the command its settings give ("Miscelaneas.Calculadora" of
// vd_config.ini), a program followed by its arguments. It is started directly, never through a
// shell, so nothing in the command is expanded or chained.
class TCalculadora {
public:
    // The command of the station's settings; empty when the station has none.
    static QString Comando();
    // The program and its arguments; quotes group words with blanks and are removed.
    static QStringList Partes(const QString& comando);
    // Starts the command on its own, outliving the window; an unusable command raises
    // EOperacaoInvalida with a message for the clerk. Returns the process id.
    static qint64 Iniciar(const QString& comando);
};
