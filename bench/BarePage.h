#pragma once

// A select prepared once on the bare client; each Read opens it in a read-only transaction of its
// own, fetches up to a page of rows and turns every column into text, as a grid would show them.

#include "bench/BenchSupport.h"
#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QByteArray>
#include <QLatin1Char>
#include <QString>

#include <optional>
#include <vector>

namespace bench {

class BarePage {
public:
    BarePage(TIBDatabase& database, const QByteArray& sql)
        : database_(database), master_(Firebird::fb_get_master_interface()), status_(master_->getStatus())
    {
        using namespace Firebird;
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database);
        transaction.StartTransaction();
        statement_ = database.Handle()->prepare(&status_, transaction.Handle(), 0, sql.constData(), 3,
                                                IStatement::PREPARE_PREFETCH_METADATA);
        transaction.Commit();
        meta_ = statement_->getOutputMetadata(&status_);
        layout_.emplace(meta_, status_);
        buffer_.resize(meta_->getMessageLength(&status_));
        shown_.resize(layout_->offsets.size());
    }
    ~BarePage()
    {
        meta_->release();
        statement_->free(&status_);
        status_.dispose();
    }
    BarePage(const BarePage&) = delete;
    BarePage& operator=(const BarePage&) = delete;

    // Calls onRow(texts) for each of the first `rows` rows; `toTheEnd`: the result ends there, and
    // the reader asks once more to learn it, as a grid showing the whole result does.
    template <class OnRow>
    void Read(int rows, OnRow onRow, bool toTheEnd = false)
    {
        using namespace Firebird;
        TIBTransaction transaction;
        transaction.SetDefaultDatabase(&database_);
        transaction.SetParamsText(QStringLiteral("read_committed,rec_version,nowait,read"));
        transaction.StartTransaction();
        IResultSet* cursor = statement_->openCursor(&status_, transaction.Handle(), nullptr, nullptr, meta_, 0);
        int row = 0;
        for (; row < rows && cursor->fetchNext(&status_, buffer_.data()) == IStatus::RESULT_OK; ++row) {
            for (unsigned i = 0; i < shown_.size(); ++i)
                Decode(i);
            onRow(static_cast<const std::vector<QString>&>(shown_));
        }
        if (toTheEnd && row == rows && cursor->fetchNext(&status_, buffer_.data()) == IStatus::RESULT_OK)
            onRow(static_cast<const std::vector<QString>&>(shown_));  // a row the other side did not show
        cursor->close(&status_);
        transaction.Commit();
    }

private:
    void Decode(unsigned i)
    {
        const MessageLayout& layout = *layout_;
        const unsigned char* at = buffer_.data() + layout.offsets[i];
        const unsigned type = layout.types[i];
        QString& text = shown_[i];
        if (*reinterpret_cast<const short*>(buffer_.data() + layout.nulls[i]))
            text.clear();
        else if (type == SQL_LONG)
            text = QString::number(*reinterpret_cast<const qint32*>(at));
        else if (type == SQL_INT64)
            text = QString::number(*reinterpret_cast<const qint64*>(at));
        else if (type == SQL_DOUBLE)
            text = QString::number(*reinterpret_cast<const double*>(at), 'f', 2);
        else if (type == SQL_VARYING)
            text = QString::fromLatin1(reinterpret_cast<const char*>(at) + 2, *reinterpret_cast<const quint16*>(at));
        else if (type == SQL_TEXT)
            text = QString::fromLatin1(reinterpret_cast<const char*>(at), layout.lengths[i]);
        else if (type == SQL_TIMESTAMP) {
            unsigned y, m, d;
            master_->getUtilInterface()->decodeDate(*reinterpret_cast<const ISC_DATE*>(at), &y, &m, &d);
            text = QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y);
        }
    }

    TIBDatabase& database_;
    Firebird::IMaster* master_;
    Firebird::ThrowStatusWrapper status_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* meta_ = nullptr;
    std::optional<MessageLayout> layout_;
    std::vector<unsigned char> buffer_;
    std::vector<QString> shown_;
};

}  // namespace bench
