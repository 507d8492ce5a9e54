/*
 * Keeps a statement as a list of lines and reports edits through OnChange. Edits end in Changed,
 * which calls back at once or, while an update is open, only marks the change for the closing
 * EndUpdate to report once.
 */
#include "core/connection/SQLLines.h"

QString TSQLLines::Text() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + u'\n';
    return text;
}

void TSQLLines::SetText(const QString& text)
{
    QString normalized = text;
    // The pair goes first: replacing a lone "\r" before it would turn "a\r\nb" into "a\n\nb", with
    // an extra empty line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = normalized.split(u'\n');
    // A final line break ends the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    Assign(lines);
}

void TSQLLines::Assign(const QStringList& lines)
{
    lines_ = lines;
    Changed();
}

void TSQLLines::Add(const QString& line)
{
    lines_.append(line);
    Changed();
}

void TSQLLines::Insert(int index, const QString& line)
{
    lines_.insert(index, line);
    Changed();
}

void TSQLLines::Set(int index, const QString& line)
{
    lines_[index] = line;
    Changed();
}

void TSQLLines::Delete(int index)
{
    lines_.removeAt(index);
    Changed();
}

void TSQLLines::Clear()
{
    // Clearing an empty list reports nothing, so listeners are not disturbed.
    if (lines_.isEmpty())
        return;
    lines_.clear();
    Changed();
}

void TSQLLines::EndUpdate()
{
    // With two nested updates the count goes 2, 1, 0 and only the last step reports. A surplus
    // call at 0 does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0 && changedInUpdate_) {
        changedInUpdate_ = false;
        if (OnChange)
            OnChange();
    }
}

void TSQLLines::Changed()
{
    if (updateCount_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    if (OnChange)
        OnChange();
}
