#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// A list of texts rendered for SQL IN clauses: "A,B" or "'A','B'".
class IConjuntoStrings {
public:
    virtual ~IConjuntoStrings() = default;
    virtual QString GetItem(int index) const = 0;  // 0-based
    virtual void SetItem(int index, const QString& text) = 0;
    virtual int Count() const = 0;
    virtual void Clear() = 0;
    virtual int Add(const QString& text) = 0;      // the new index
    virtual void AddStrings(const QStringList& list) = 0;
    // The items joined by the separator, each between single quotes when `quoted`.
    virtual QString GetText(bool quoted) const = 0;
};

class TConjuntoStrings : public IConjuntoStrings {
public:
    explicit TConjuntoStrings(QChar separator) : separator_(separator) {}
    static std::shared_ptr<IConjuntoStrings> Create(QChar separator);

    QString GetItem(int index) const override;
    void SetItem(int index, const QString& text) override;
    int Count() const override { return static_cast<int>(items_.size()); }
    void Clear() override { items_.clear(); }
    int Add(const QString& text) override;
    void AddStrings(const QStringList& list) override;
    QString GetText(bool quoted) const override;

private:
    void CheckIndex(int index) const;

    QStringList items_;
    QChar separator_;
};
