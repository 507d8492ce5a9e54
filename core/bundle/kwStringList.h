#pragma once

#include <QString>
#include <QStringList>

// The store of a bundle: one "name=value" entry per line, names compared without regard to case.
// The name is the text before the first '=', trimmed; a line without '=' has an empty name.
class TkwStringList {
public:
    int Count() const { return lines_.size(); }
    const QStringList& Lines() const { return lines_; }
    const QString& Line(int index) const;

    QString NameAt(int index) const;
    // The text after the first '=' of the line; RawValueAt keeps its blanks, ValueAt trims them.
    QString RawValueAt(int index) const;
    QString ValueAt(int index) const;

    // Index of the first line whose name equals the given one, or -1.
    int IndexOfName(const QString& name) const;
    // The trimmed value of the first line with that name; empty when there is none.
    QString Value(const QString& name) const;
    // Writes "name=value" over the first line with that name, or appends it.
    void SetValue(const QString& name, const QString& value);

    void Append(const QString& line) { lines_.append(line); }
    void Delete(int index);
    void Clear() { lines_.clear(); }

    // Every line ended by CR LF.
    QString Text() const;
    // Replaces the lines by those of the text, split at CR, LF or CR LF.
    void SetText(const QString& text);
    // Replaces the lines by the items of a delimited text. Items split only at the delimiter and at
    // control characters, never at blanks; an item in double quotes may hold the delimiter ("" is one
    // quote); a delimiter ending the text adds one empty item.
    void SetDelimitedText(const QString& text, QChar delimiter = u';');

private:
    QStringList lines_;
};
