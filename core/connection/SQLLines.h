#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The lines of a statement, as a query keeps them. Every change calls OnChange once; changes made
// between BeginUpdate and EndUpdate call it once, at the last EndUpdate.
class TSQLLines {
public:
    std::function<void()> OnChange;

    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int index) const { return lines_.at(index); }
    const QStringList& Lines() const { return lines_; }

    // Each line followed by a line break.
    QString Text() const;
    // Replaces every line by the lines of the text.
    void SetText(const QString& text);
    void Assign(const QStringList& lines);

    void Add(const QString& line);
    void Insert(int index, const QString& line);
    void Set(int index, const QString& line);
    void Delete(int index);
    void Clear();

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

private:
    void Changed();

    QStringList lines_;
    int updateCount_ = 0;
    bool changedInUpdate_ = false;
};
