/*
 * Starts the calculator program configured for the station: the setting is read as one line, split
 * into program and arguments, and the program is located before it is launched detached.
 */
#include "orders/forms/Calculadora.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "core/errors/Errors.h"
#include "core/settings/LocalConfig.h"

QString TCalculadora::Comando()
{
    return GetLocalConfig().ReadStringDef(QStringLiteral("Miscelaneas.Calculadora"), QString()).trimmed();
}

QStringList TCalculadora::Partes(const QString& comando)
{
    return QProcess::splitCommand(comando);
}

qint64 TCalculadora::Iniciar(const QString& comando)
{
    QStringList partes = Partes(comando);
    // A blank setting splits into no parts, and takeFirst below needs at least one.
    if (partes.isEmpty())
        throw EOperacaoInvalida(QStringLiteral("Nenhuma calculadora foi configurada nesta estação."));
    const QString programa = partes.takeFirst();
    // A program the station does not have is told here: the detached start cannot say so.
    const QString caminho = programa.contains(u'/') ? (QFileInfo(programa).isExecutable() ? programa : QString())
                                                    : QStandardPaths::findExecutable(programa);
    qint64 pid = 0;
    // A program that was not found and a start that failed end in the same message, which names
    // the program as configured.
    if (caminho.isEmpty() || !QProcess::startDetached(caminho, partes, QString(), &pid))
        throw EOperacaoInvalida(QStringLiteral("Não foi possível abrir a calculadora \"%1\". Verifique a configuração da "
                                               "estação.")
                                    .arg(programa));
    return pid;
}
