#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <chrono>
#include <cstdio>
#include <memory>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/settings/LocalConfig.h"
#include "orders/conclusao/fmMovOS.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/eventlog/uEventos.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/users/dmUsuarios.h"
#include "tests/support/TestDatabase.h"

// Two stations of one shop working on the same order at once: the test program is one station,
// a process of its own (tests/support/StationProcess.h) the other, both through the local Firebird
// server with the station's own transaction settings.

// The other station's process before it works: station 4's settings, its connection to the shop's
// database ("server:path" as the test gives it), the parameters, the companies and SUPERVISOR
// logged on. Undone in reverse order.
class TEstacaoServidor {
public:
    explicit TEstacaoServidor(const QString& conexao)
    {
        ConfigFileName = dir_.filePath(QStringLiteral("vd_config.ini"));
        QFile station(ConfigFileName);
        station.open(QIODevice::WriteOnly);
        station.write("[Estacao]\nID=4\n");
        station.close();
        const qsizetype separador = conexao.indexOf(QLatin1Char(':'));
        TConnection::SetLoginParams(TestDatabase::ServerLoginParams());
        DatabaseServer = conexao.left(separador + 1);
        DatabasePath = conexao.mid(separador + 1);
        CreateGlobalConnection();
        CreateGlobalConfig();
        auto empresas = std::make_unique<TEmpresas>();
        empresas->OpenAll();
        SetGlobalEmpresas(std::move(empresas));
        SetGlobalUsuarios(std::make_unique<TUsuarios>());
        Usuarios().OpenByKey(1);
    }

    ~TEstacaoServidor()
    {
        FreeSysEventLogger();
        FreeGlobalUsuarios();
        FreeGlobalEmpresas();
        FreeGlobalConfig();
        FreeGlobalConnection();
    }

    TEstacaoServidor(const TEstacaoServidor&) = delete;
    TEstacaoServidor& operator=(const TEstacaoServidor&) = delete;

private:
    QTemporaryDir dir_;
};

// The engine's number of this process's connection to the shop's database.
inline int ConexaoAtual()
{
    TIBSQL query(Connection().GetDatabase(), Connection().GetTransaction());
    query.SetSQL(QStringLiteral("select current_connection from rdb$database"));
    query.ExecQuery();
    const int conexao = query.Fields()[0].AsInteger();
    query.Close();
    return conexao;
}

// Holds the next line of the orders' journal uncommitted: a station writing a journal line waits
// on it, in the middle of its unit of work, until the hold is let go (rolled back).
class TTravaHistorico {
public:
    explicit TTravaHistorico(const TestDatabase& database) : db_(database.ConnectDirect())
    {
        transaction_.SetDefaultDatabase(db_.get());
        transaction_.SetParamsText(QStringLiteral("read_committed,rec_version,wait"));
        transaction_.StartTransaction();
        TIBSQL insert(db_.get(), &transaction_);
        insert.SetSQL(QStringLiteral("insert into pedidos_hist (row_id, pedido_id, observacoes) "
                                     "values (gen_id(pedidos_hist_idgen, 0) + 1, 2, 'TRAVA')"));
        insert.ExecQuery();
    }

    ~TTravaHistorico() { Soltar(); }
    TTravaHistorico(const TTravaHistorico&) = delete;
    TTravaHistorico& operator=(const TTravaHistorico&) = delete;

    void Soltar()
    {
        if (transaction_.InTransaction())
            transaction_.Rollback();
    }

private:
    std::unique_ptr<TIBDatabase> db_;
    TIBTransaction transaction_;
};

// Waits until a connection of the shop's database is running a statement whose text contains
// `trecho` (it is then waiting for a row another transaction holds); false after a minute. Asks the
// engine's monitoring tables on a connection of its own, so another thread may call it.
inline bool EsperarComando(const TestDatabase& database, int conexao, const QString& trecho)
{
    auto db = database.ConnectDirect();
    TIBTransaction transaction;
    transaction.SetDefaultDatabase(db.get());
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < limite) {
        // Each transaction sees the monitoring tables as they are when it starts.
        transaction.StartTransaction();
        TIBSQL query(db.get(), &transaction);
        query.SetSQL(QStringLiteral("select count(*) from mon$statements where mon$attachment_id = :conexao "
                                    "and mon$state = 1 and mon$sql_text containing :trecho"));
        query.ParamByName(QStringLiteral("conexao")).SetAsInteger(conexao);
        query.ParamByName(QStringLiteral("trecho")).SetAsString(trecho);
        query.ExecQuery();
        const bool achou = query.Fields()[0].AsInteger() > 0;
        query.Close();
        transaction.Commit();
        if (achou)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// A line the other station's process writes for the test.
inline void EscreverParaOTeste(const QString& linha)
{
    // One line whatever the text holds.
    QString texto = linha;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::printf("%s\n", texto.toUtf8().constData());
    std::fflush(stdout);
}

// A routine of the other station (tests/support/StationProcess.h), arguments: the shop's database
// and a service order's number. It concludes the order through its conclusion dialog and says how
// it went: "CONEXAO <n>" first, then "OK" or "ERRO <message>".
inline int ConcluirNaOutraEstacao(const QStringList& argumentos)
{
    TEstacaoServidor estacao(argumentos.value(0));
    TModalSeamScope semTela;
    EscreverParaOTeste(QStringLiteral("CONEXAO %1").arg(ConexaoAtual()));
    TfrmMovOS dialogo;
    dialogo.edtPedido->SetAsInteger(argumentos.value(1).toInt());
    dialogo.edtPedidoExit();
    try {
        dialogo.ConcluirOS(true);
        EscreverParaOTeste(QStringLiteral("OK"));
    } catch (const Exception& e) {
        EscreverParaOTeste(QStringLiteral("ERRO ") + e.Message());
    }
    return 0;
}
