/*
 * Cuts an SQL script into single statements and runs them one after another on a connected
 * database. Split scans the text once, then ExecuteScript drops tool commands and COMMIT and sorts
 * the rest into row changes and possible metadata changes. Each remaining statement gets a
 * transaction of its own, and the first failure ends the run, so what ran before it stays
 * committed. ExecuteFile only supplies the text.
 */
#include "platform/ib/IBScript.h"

#include "platform/ib/IBClient.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBError.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/PreparedCache.h"

#include <ibase.h>

#include <QFile>
#include <QRegularExpression>

namespace {

// One statement without its comments (the engine needs none of them).
struct ScriptStatement {
    QString text;
};

// One pass over the characters, with literals and comments consumed whole before the terminator is
// looked for, so a ";" inside either never ends a statement.
std::vector<ScriptStatement> Split(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<ScriptStatement> statements;
    QString terminator = QStringLiteral(";");
    ScriptStatement current;
    const qsizetype n = script.size();
    auto finish = [&]() {
        const QString text = current.text.trimmed();
        if (!text.isEmpty()) {
            // SET TERM is itself ended by the old terminator: "SET TERM ^ ;" arrives here as "SET
            // TERM ^" and makes "^" the terminator. It is not added to the result.
            const auto match = setTerm.match(text);
            if (match.hasMatch())
                terminator = match.captured(1);
            else
                statements.push_back({text});
        }
        current = ScriptStatement();
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote is an escaped one and stays inside the literal: 'it''s' is
                    // read as one piece.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unclosed literal j stops at n, and the min keeps the length inside the
            // script: "'ab" gives j = 3 and a length of 2 - 0 + 1 = 3.
            const QString literal = script.mid(i, std::min(j, n - 1) - i + 1);
            current.text += literal;
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            // Resumes on the line break, not after it, so the break is copied and still separates
            // the words around the comment.
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            current.text += u' ';
            i = j;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator)) {
            finish();
            i += terminator.size();
            continue;
        }
        current.text += c;
        ++i;
    }
    // The last statement may lack its terminator; blank text is dropped in finish.
    finish();
    return statements;
}

// Commands of the interactive tool that mean nothing to the engine.
bool IsToolCommand(const QString& text)
{
    // Anchored at the start, which works because Split trims its statements. "SET GENERATOR G TO
    // 5" does not match and goes to the engine.
    static const QRegularExpression command(
        QStringLiteral("^(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|ECHO|LIST|STATS|PLAN|BAIL|WARNINGS)\\b|CONNECT\\b|CREATE\\s+DATABASE\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(text).hasMatch();
}

// Statements that change rows only; anything else may change metadata.
bool ChangesRowsOnly(const QString& text)
{
    // A statement that starts otherwise, such as EXECUTE BLOCK or WITH, counts as a possible
    // metadata change, the cautious answer.
    static const QRegularExpression dml(QStringLiteral("^(INSERT|UPDATE|DELETE|MERGE|SELECT)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(text).hasMatch();
}

bool IsCommit(const QString& text)
{
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"), QRegularExpression::CaseInsensitiveOption);
    return commit.match(text).hasMatch();
}

}  // namespace

QStringList TIBScript::SplitStatements(const QString& script)
{
    QStringList result;
    for (const ScriptStatement& statement : Split(script))
        result << statement.text;
    return result;
}

void TIBScript::ExecuteScript(const QString& script)
{
    if (!database_ || !database_->Connected())
        throw EIBClientError(QStringLiteral("O banco de dados não está conectado"));
    Firebird::IAttachment* attachment = database_->Handle();
    for (const ScriptStatement& statement : Split(script)) {
        // Every statement commits on its own, so COMMIT has nothing left to do.
        if (IsToolCommand(statement.text) || IsCommit(statement.text))
            continue;
        const QByteArray text = ib::ToLatin1(statement.text);
        const bool rowsOnly = ChangesRowsOnly(statement.text);
        // Done before the transaction starts, so the compiled statements kept by the connection
        // are let go before metadata may change.
        if (!rowsOnly)
            database_->FreeKeptPrepared();
        ib::Status status;
        // No parameter block is passed, so the transaction has the engine's default settings.
        Firebird::ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
        status.Check();
        attachment->execute(&status, transaction, static_cast<unsigned>(text.size()), text.constData(),
                            static_cast<unsigned>(database_->SQLDialect), nullptr, nullptr, nullptr, nullptr);
        // The commit reuses the same status, so the failure branch below handles a failed execute
        // and a failed commit alike.
        if (!status.Failed())
            transaction->commit(&status);
        if (!status.Failed() && !rowsOnly)
            ib::MetadataChanged();
        if (status.Failed()) {
            ib::Status rollbackStatus;
            transaction->rollback(&rollbackStatus);
            // A successful rollback releases the interface itself; after a failed one the
            // reference is still ours to drop.
            if (rollbackStatus.Failed())
                transaction->release();
            try {
                status.Raise();
            } catch (const EIBError& error) {
                // Raised again with the same codes, plus the first 200 characters of the statement
                // to show where the script stopped.
                throw EIBError(error.Message() + QStringLiteral("\n") + statement.text.left(200),
                               error.SQLCode(), error.IBErrorCode(), error.IBErrorCodes(),
                               error.ConcurrentTransaction());
            }
        }
    }
}

void TIBScript::ExecuteFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EIBClientError(QStringLiteral("Não foi possível abrir o arquivo %1").arg(path));
    // The file is read as UTF-8, but each statement is sent as Latin-1, so characters outside that
    // set reach the engine as "?".
    ExecuteScript(QString::fromUtf8(file.readAll()));
}
