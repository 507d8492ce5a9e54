/*
 * Stops the program from working on a database of an unsuitable version. Check reads three numbers
 * from tabparam over a session of the manager's own, takes the program's three from its executable
 * and hands both to CheckVersions, which either returns or throws EDatabaseWrongVersion.
 * CheckVersions and ProgramVersion need no connection and can be called without a manager.
 */
#include "shell/startup/uDatabaseManager.h"

#include <QCoreApplication>
#include <tuple>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "core/logger/Logger.h"
#include "core/text/FileUtils.h"
#include "platform/rtl/SysUtils.h"

TVDDatabaseManager::TVDDatabaseManager(TConnection& connection)
    : connection_(connection), session_(connection.NewSession(QString()))
{
}

void TVDDatabaseManager::ReadDbVersion(int& major, int& minor, int& build)
{
    session_->StartTransaction();
    TSaveGuard guard(*session_);
    {
        IConsultaPtr query = session_->CreateConsulta();
        query->GetSQL().SetText(QStringLiteral("select ver_major, ver_minor, ver_build from tabparam"));
        query->Open();
        major = query->Fields(0).AsInteger();
        minor = query->Fields(1).AsInteger();
        build = query->Fields(2).AsInteger();
        query->Close();
    }
    guard.Commit();
}

void TVDDatabaseManager::Check(bool admitDifferent)
{
    TVersao database;
    ReadDbVersion(database.Major, database.Minor, database.Build);
    CheckVersions(database, ProgramVersion(), admitDifferent);
}

void TVDDatabaseManager::CheckVersions(const TVersao& d, const TVersao& p, bool admitDifferent)
{
    // The database's numbers first, then the program's: the order that the six %d of each text
    // below expect.
    const QVariantList both = {d.Major, d.Minor, d.Build, p.Major, p.Minor, p.Build};
    GetLogger()->Debug(QStringLiteral("Inicialização: Versão do banco de dados: %d.%d.%d Versão do sistema: %d.%d.%d"),
                       both);
    // In the strict case a difference in a single number is enough to throw.
    if (!admitDifferent) {
        if (d.Major != p.Major || d.Minor != p.Minor || d.Build != p.Build)
            throw Exception::CreateFmt<EDatabaseWrongVersion>(
                QStringLiteral("ATENÇÃO! A versão do seu Banco de Dados é: %d.%d.%d \r\n"
                               "A sua versão é: %d.%d.%d.\r\n"
                               "Para executar o sistema as duas versões precisam ser iguais."),
                both);
        return;
    }
    // Compares major first, then minor, then build: database 3.10.0 passes for program 3.9.7,
    // while database 3.9.7 throws for program 3.10.0.
    if (std::tie(d.Major, d.Minor, d.Build) < std::tie(p.Major, p.Minor, p.Build))
        throw Exception::CreateFmt<EDatabaseWrongVersion>(
            QStringLiteral("ATENÇÃO! A versão do seu Banco de Dados é: %d.%d.%d \r\n"
                           "A versão mínima requerida para executar esta versão é: %d.%d.%d. "),
            both);
    GetLogger()->Warn(QStringLiteral("Sistema com versão diferente da do banco de dados"));
}

TVersao TVDDatabaseManager::ProgramVersion()
{
    quint16 major = 0, minor = 0, release = 0, build = 0;
    GetFileVersionParts(QCoreApplication::applicationFilePath(), major, minor, release, build);
    return {major, minor, build};
}
