#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <mutex>

#include "platform/rtl/Exception.h"

// A list of item references as the printer hands them out: payment methods, totalizers. Every
// operation takes the list's own lock. Positions start at 0; a position outside the list raises
// EListError.
template <class TItem>
class IListaEcf {
public:
    using TItemPtr = std::shared_ptr<TItem>;
    virtual ~IListaEcf() = default;

    virtual int GetCount() const = 0;
    // Grows with empty references or drops the last items.
    virtual void SetCount(int n) = 0;
    virtual TItemPtr Get(int index) const = 0;
    virtual void Put(int index, const TItemPtr& item) = 0;
    virtual TItemPtr First() const = 0;
    // Position of the reference itself; -1 when absent.
    virtual int IndexOf(const TItemPtr& item) const = 0;
    // Appends; returns the new position.
    virtual int Add(const TItemPtr& item) = 0;
    // The first item whose name equals nome exactly (case and blanks count); empty when none does.
    virtual void Localizar(const QString& nome, TItemPtr& item) const = 0;
    virtual void Insert(int index, const TItemPtr& item) = 0;
    virtual TItemPtr Last() const = 0;
    // Removes the reference; returns its former position or -1.
    virtual int Remove(const TItemPtr& item) = 0;
};

// The one implementation; NomeDe(const TItem&) gives the name Localizar compares.
template <class TItem>
class TListaEcf : public IListaEcf<TItem> {
public:
    using typename IListaEcf<TItem>::TItemPtr;

    int GetCount() const override
    {
        std::lock_guard lock(mutex_);
        return int(items_.size());
    }

    void SetCount(int n) override
    {
        std::lock_guard lock(mutex_);
        if (n < 0)
            throw EListError(QStringLiteral("List count out of bounds (%1)").arg(n));
        items_.resize(n);
    }

    TItemPtr Get(int index) const override
    {
        std::lock_guard lock(mutex_);
        return items_.at(Checked(index, items_.size()));
    }

    void Put(int index, const TItemPtr& item) override
    {
        std::lock_guard lock(mutex_);
        items_[Checked(index, items_.size())] = item;
    }

    TItemPtr First() const override { return Get(0); }

    TItemPtr Last() const override
    {
        std::lock_guard lock(mutex_);
        return items_.at(Checked(int(items_.size()) - 1, items_.size()));
    }

    int IndexOf(const TItemPtr& item) const override
    {
        std::lock_guard lock(mutex_);
        return int(items_.indexOf(item));
    }

    int Add(const TItemPtr& item) override
    {
        std::lock_guard lock(mutex_);
        items_.append(item);
        return int(items_.size()) - 1;
    }

    void Localizar(const QString& nome, TItemPtr& item) const override
    {
        std::lock_guard lock(mutex_);
        item.reset();
        for (const TItemPtr& candidato : items_)
            if (candidato && NomeDe(*candidato) == nome) {
                item = candidato;
                return;
            }
    }

    void Insert(int index, const TItemPtr& item) override
    {
        std::lock_guard lock(mutex_);
        items_.insert(Checked(index, items_.size() + 1), item);
    }

    int Remove(const TItemPtr& item) override
    {
        std::lock_guard lock(mutex_);
        const int index = int(items_.indexOf(item));
        if (index >= 0)
            items_.removeAt(index);
        return index;
    }

private:
    static int Checked(int index, qsizetype count)
    {
        if (index < 0 || index >= count)
            throw EListError(QStringLiteral("Índice fora dos limites da lista (%1)").arg(index));
        return index;
    }

    mutable std::mutex mutex_;
    QList<TItemPtr> items_;
};
