#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <vector>

class TIBDatabase;
class TIBTransaction;
class TIBQuery;
class TIBSQL;
class TIBUpdateSQL;

// Base of every business module. Its data sets and statements work on the module's database and
// transaction: those given to the constructor (a unit of work, a worker's connection), or the
// global Connection's database and shared transaction. Descendants make their components through
// Bind, so every one of them gets that pair.
//
// A module is also an interface object: Share hands it out reference counted. A module without
// owner is freed by the release of its last reference; one with an owner (its QObject parent)
// only by its owner. A module used only as an object is freed by its creator.
class TBizObj : public QObject {
    Q_OBJECT
public:
    // Without database and transaction: the global Connection's.
    explicit TBizObj(QObject* owner = nullptr, TIBDatabase* database = nullptr,
                     TIBTransaction* transaction = nullptr);
    ~TBizObj() override;

    TIBDatabase* Database() const { return database_; }
    TIBTransaction* Transaction() const { return transaction_; }
    bool HasOwner() const { return parent() != nullptr; }

    // Interface reference counting.
    void AddRef();
    void Release();
    int RefCount() const { return refCount_.load(); }

    // The module as one of its interfaces, counted: the last copy released frees an unowned module.
    template <class I>
    static std::shared_ptr<I> Share(I* module);

protected:
    // Binds a query, a statement or an update object of the module to the module's pair.
    void Bind(TIBQuery& query);
    void Bind(TIBSQL& statement);
    void Bind(TIBUpdateSQL& updateObject);

private:
    TIBDatabase* database_;
    TIBTransaction* transaction_;
    std::atomic<int> refCount_{0};
};

template <class I>
std::shared_ptr<I> TBizObj::Share(I* module)
{
    auto* object = dynamic_cast<TBizObj*>(module);
    object->AddRef();
    return std::shared_ptr<I>(module, [object](I*) { object->Release(); });
}
