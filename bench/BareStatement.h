/*
 * Wraps one prepared Firebird statement so that a bench can fill its parameters, run it and read
 * its rows with little more than the client's own calls. Parameters go into an input buffer at the
 * offsets the metadata gives, and stay there from one run to the next. Execute serves statements
 * without a cursor; a select goes through Open, then Fetch until it returns false, or Close to
 * stop early. The Out methods read the row last fetched, straight from the output buffer. Errors
 * surface as exceptions from the status wrapper, which the caller owns.
 */
#pragma once

// A statement prepared once on the bare client with its input buffer, values written by the
// column's type: what the benches compare the stock code with.

#include "platform/ib/IBDatabase.h"
#include "platform/ib/IBTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The engine's own text of a failed bare call.
inline std::string FbErrorText(const Firebird::FbException& e)
{
    char text[1024];
    Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    return text;
}

// One prepared statement with its input buffer, values written by the column's type.
class BareStatement {
public:
    BareStatement(TIBDatabase& database, TIBTransaction& transaction, const char* sql, Firebird::ThrowStatusWrapper* status)
        : transaction_(transaction), status_(status)
    {
        // The 0 before sql lets the engine measure the null-terminated text itself, and 3 is the
        // SQL dialect. The transaction must already be started.
        statement_ = database.Handle()->prepare(status, transaction.Handle(), 0, sql, 3, 0);
        meta_ = statement_->getInputMetadata(status);
        buffer_.assign(meta_->getMessageLength(status), 0);
    }
    // The status wrapper and the database connection must still be alive here, since freeing the
    // statement uses both. A cursor should have been ended by Fetch or Close before this point.
    ~BareStatement()
    {
        if (out_)
            out_->release();
        meta_->release();
        statement_->free(status_);
    }
    void Null(unsigned i) { SetNull(i, true); }
    void Number(unsigned i, double value)
    {
        SetNull(i, false);
        unsigned char* at = buffer_.data() + meta_->getOffset(status_, i);
        const int scale = meta_->getScale(status_, i);
        // The lowest bit of a type code only says that the column accepts nulls; masking it lets
        // one case serve both forms.
        switch (meta_->getType(status_, i) & ~1u) {
        case SQL_INT64: {
            double scaled = value;
            // A scaled column holds a whole number: with scale -2, 12.34 is stored as 1234. Adding
            // or subtracting a half before the cast rounds halves away from zero, so -0.125
            // becomes -12.5 and then -13.
            for (int s = scale; s < 0; ++s)
                scaled *= 10;
            const qint64 v = static_cast<qint64>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
            std::memcpy(at, &v, 8);
            break;
        }
        case SQL_LONG: {
            const qint32 v = static_cast<qint32>(value);
            std::memcpy(at, &v, 4);
            break;
        }
        case SQL_SHORT: {
            const qint16 v = static_cast<qint16>(value);
            std::memcpy(at, &v, 2);
            break;
        }
        default:
            std::memcpy(at, &value, 8);
        }
    }
    void Text(unsigned i, const std::string& value)
    {
        SetNull(i, false);
        unsigned char* at = buffer_.data() + meta_->getOffset(status_, i);
        if ((meta_->getType(status_, i) & ~1u) == SQL_TEXT) {
            const unsigned length = meta_->getLength(status_, i);
            // A fixed-length column has no length of its own in the buffer, so the blanks also
            // wipe what a longer earlier value left. "AB" in a five-byte column becomes "AB" and
            // three blanks; a longer value is cut.
            std::memset(at, ' ', length);
            std::memcpy(at, value.data(), std::min<std::size_t>(value.size(), length));
            return;
        }
        // A varying column starts with a two-byte length, then the text: "ABC" is written as 3
        // followed by three bytes. The value must fit the column's declared length.
        const quint16 size = static_cast<quint16>(value.size());
        std::memcpy(at, &size, 2);
        std::memcpy(at + 2, value.data(), size);
    }
    void Stamp(unsigned i, ISC_TIMESTAMP value)
    {
        SetNull(i, false);
        // The eight bytes are copied without looking at the column's type, so the parameter must
        // be a timestamp.
        std::memcpy(buffer_.data() + meta_->getOffset(status_, i), &value, sizeof value);
    }
    unsigned Execute()
    {
        statement_->execute(status_, transaction_.Handle(), meta_, buffer_.data(), nullptr, nullptr);
        return static_cast<unsigned>(statement_->getAffectedRecords(status_));
    }

    // Opens the cursor of a select; Fetch reads the next row into the output buffer.
    void Open()
    {
        // The output layout belongs to the statement, so it is fetched once and kept for later
        // runs; OutIndex may already have done so.
        if (!out_) {
            out_ = statement_->getOutputMetadata(status_);
            outBuffer_.assign(out_->getMessageLength(status_), 0);
        }
        // The previous cursor must have been ended first, because cursor_ is overwritten here.
        cursor_ = statement_->openCursor(status_, transaction_.Handle(), meta_, buffer_.data(), out_, 0);
    }
    bool Fetch()
    {
        if (cursor_->fetchNext(status_, outBuffer_.data()) == Firebird::IStatus::RESULT_OK)
            return true;
        // The end of the rows closes the cursor, so Fetch must not be called again before another
        // Open. A Close after this does nothing.
        cursor_->close(status_);
        cursor_ = nullptr;
        return false;
    }
    // Ends a select read before its last row.
    void Close()
    {
        if (cursor_)
            cursor_->close(status_);
        cursor_ = nullptr;
    }
    std::string OutText(unsigned i) const
    {
        const unsigned char* at = outBuffer_.data() + out_->getOffset(status_, i);
        if ((out_->getType(status_, i) & ~1u) == SQL_TEXT) {
            std::string text(reinterpret_cast<const char*>(at), out_->getLength(status_, i));
            // Removes the padding of a fixed-length column. For a text of blanks only,
            // find_last_not_of gives npos, which plus 1 wraps to 0, so the result is empty.
            text.erase(text.find_last_not_of(' ') + 1);
            return text;
        }
        quint16 size = 0;
        std::memcpy(&size, at, 2);
        return std::string(reinterpret_cast<const char*>(at + 2), size);
    }
    double OutNumber(unsigned i) const
    {
        const unsigned char* at = outBuffer_.data() + out_->getOffset(status_, i);
        switch (out_->getType(status_, i) & ~1u) {
        case SQL_INT64: {
            qint64 v = 0;
            std::memcpy(&v, at, 8);
            double value = static_cast<double>(v);
            // Undoes the scale: 1234 with scale -2 gives 12.34.
            for (int s = out_->getScale(status_, i); s < 0; ++s)
                value /= 10;
            return value;
        }
        case SQL_LONG: {
            qint32 v = 0;
            std::memcpy(&v, at, 4);
            return v;
        }
        case SQL_SHORT: {
            qint16 v = 0;
            std::memcpy(&v, at, 2);
            return v;
        }
        default: {
            double v = 0;
            std::memcpy(&v, at, 8);
            return v;
        }
        }
    }

    // A timestamp column of the fetched row as the engine keeps it (day number and time of day).
    ISC_TIMESTAMP OutStamp(unsigned i) const
    {
        ISC_TIMESTAMP value{};
        std::memcpy(&value, outBuffer_.data() + out_->getOffset(status_, i), sizeof value);
        return value;
    }

    unsigned Columns() const { return out_ ? out_->getCount(status_) : 0; }
    // The position of the output column of that name or alias (upper case); Columns() when none.
    unsigned OutIndex(const char* name)
    {
        // Lets positions be looked up before the first Open, so a bench can do it once, outside
        // its row loop.
        if (!out_) {
            out_ = statement_->getOutputMetadata(status_);
            outBuffer_.assign(out_->getMessageLength(status_), 0);
        }
        const unsigned count = out_->getCount(status_);
        // The comparison is case-sensitive, and the first of two equal aliases wins.
        for (unsigned i = 0; i < count; ++i)
            if (std::strcmp(out_->getAlias(status_, i), name) == 0)
                return i;
        return count;
    }
    bool IsBlob(unsigned i) const { return (out_->getType(status_, i) & ~1u) == SQL_BLOB; }
    bool IsText(unsigned i) const
    {
        const unsigned type = out_->getType(status_, i) & ~1u;
        return type == SQL_TEXT || type == SQL_VARYING;
    }
    bool OutNull(unsigned i) const
    {
        short flag = 0;
        // The null flag lies apart from the value. OutText, OutNumber and OutStamp do not look at
        // it, so ask here first when a column can be null.
        std::memcpy(&flag, outBuffer_.data() + out_->getNullOffset(status_, i), sizeof flag);
        return flag != 0;
    }
    // The bytes of a blob column of the fetched row.
    std::string OutBlob(unsigned i, Firebird::IAttachment* attachment) const
    {
        std::string bytes;
        if (OutNull(i))
            return bytes;
        ISC_QUAD id;
        // The row holds only the blob's id; the content is read through the attachment, in the
        // statement's own transaction, which must still be active.
        std::memcpy(&id, outBuffer_.data() + out_->getOffset(status_, i), sizeof id);
        Firebird::IBlob* blob = attachment->openBlob(status_, transaction_.Handle(), &id, 0, nullptr);
        char segment[16384];
        unsigned length = 0;
        for (;;) {
            const int result = blob->getSegment(status_, sizeof segment, segment, &length);
            // RESULT_SEGMENT means that the segment was larger than the buffer and its rest comes
            // with the next call, so those bytes count too. A segment of 20000 bytes arrives as
            // 16384 and then 3616.
            if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
                break;
            bytes.append(segment, length);
        }
        blob->close(status_);
        return bytes;
    }

private:
    void SetNull(unsigned i, bool null)
    {
        // The engine takes -1 as null and 0 as a value present. Each setter clears the flag, since
        // the buffer may still carry a null from the run before.
        const short flag = null ? -1 : 0;
        std::memcpy(buffer_.data() + meta_->getNullOffset(status_, i), &flag, sizeof flag);
    }

    // Held by reference, and its handle is asked for at each call, so it must outlive the
    // statement.
    TIBTransaction& transaction_;
    Firebird::ThrowStatusWrapper* status_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned char> buffer_;
    Firebird::IMessageMetadata* out_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    std::vector<unsigned char> outBuffer_;
};

}  // namespace bench
