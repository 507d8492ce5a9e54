#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

class TDataSet;
class TDataSource;
class TField;

// A copy of a list of observers, walked while they may join or leave it. A few are copied
// without taking memory: every open, scroll and close of a data set walks such a list.
template <class T>
class TObserverSnapshot {
public:
    explicit TObserverSnapshot(const std::vector<T*>& list) : size_(list.size())
    {
        if (size_ <= kFew)
            std::copy(list.begin(), list.end(), few_);
        else
            many_ = list;
    }
    T* const* begin() const { return size_ <= kFew ? few_ : many_.data(); }
    T* const* end() const { return begin() + size_; }

private:
    static constexpr size_t kFew = 8;
    size_t size_;
    T* few_[kFew];
    std::vector<T*> many_;
};

// What a data set tells its observers.
enum class TDataEvent { deActiveChanged, deDataSetChange, deDataSetScroll, deRecordChange,
                        deEditingChanged, deUpdateData, deLayoutChange };

// An observer of a data set through a data source: controls, grid models and detail data sets.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const;

    // A detail data set that follows this link's data set (master-detail), or none.
    virtual TDataSet* DetailDataSet() const { return nullptr; }

protected:
    friend class TDataSource;
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}
    virtual void DataSetScrolled() {}
    virtual void RecordChanged(TField* field) { (void)field; }
    virtual void EditingChanged() {}
    virtual void UpdateData() {}
    virtual void LayoutChanged() { DataSetChanged(); }

private:
    TDataSource* source_ = nullptr;
};

// Calls one function whenever the row it shows may have changed: opened or closed, moved, edited.
// Forms use it to keep derived texts (names looked up by code) in step with the row.
class TRowShownLink : public TDataLink {
public:
    explicit TRowShownLink(std::function<void()> onRowShown) : onRowShown_(std::move(onRowShown)) {}

protected:
    void ActiveChanged() override { onRowShown_(); }
    void DataSetChanged() override { onRowShown_(); }
    void DataSetScrolled() override { onRowShown_(); }
    void RecordChanged(TField*) override { onRowShown_(); }

private:
    std::function<void()> onRowShown_;
};

// Connects a data set to the controls that show it.
class TDataSource {
public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled = true;

    std::function<void(TDataSource&, TField*)> OnDataChange;  // scroll, record or data change
    std::function<void(TDataSource&)> OnStateChange;
    std::function<void(TDataSource&)> OnUpdateData;           // before a post: controls write back

    const std::vector<TDataLink*>& Links() const { return links_; }

private:
    friend class TDataSet;
    friend class TDataLink;
    void Notify(TDataEvent event, TField* field);
    void DataSetGone() { dataSet_ = nullptr; }

    TDataSet* dataSet_ = nullptr;
    std::vector<TDataLink*> links_;
};
