/*
 * Ties data sources to their observers: a link signs itself into the list of the source it is
 * given and out of the one it leaves, and a source does the same with its data set. An event
 * raised by the data set reaches Notify, which calls the matching virtual method of each link
 * first and the source's own handlers after that. Either side may be destroyed first, since both
 * destructors undo the tie.
 */
#include "platform/data/DataLink.h"

#include <algorithm>

#include "platform/data/DataSet.h"

TDataLink::~TDataLink()
{
    SetDataSource(nullptr);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source_ == source)
        return;
    if (source_) {
        auto& links = source_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    source_ = source;
    if (source_)
        source_->links_.push_back(this);
}

TDataSet* TDataLink::DataSet() const
{
    return source_ ? source_->DataSet() : nullptr;
}

bool TDataLink::Active() const
{
    TDataSet* dataSet = DataSet();
    return dataSet && dataSet->Active();
}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // Each link takes itself out of links_ when its source is set to null, so the walk needs a
    // copy of the list.
    std::vector<TDataLink*> links = links_;
    for (TDataLink* link : links)
        link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->RemoveDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->AddDataSource(this);
    Notify(TDataEvent::deActiveChanged, nullptr);
}

void TDataSource::Notify(TDataEvent event, TField* field)
{
    // A disabled source still passes on opening and closing, so its links do not go on treating a
    // closed data set as open.
    if (!Enabled && event != TDataEvent::deActiveChanged)
        return;
    for (TDataLink* link : TObserverSnapshot<TDataLink>(links_)) {
        switch (event) {
        case TDataEvent::deActiveChanged: link->ActiveChanged(); break;
        case TDataEvent::deDataSetChange: link->DataSetChanged(); break;
        case TDataEvent::deDataSetScroll: link->DataSetScrolled(); break;
        case TDataEvent::deRecordChange: link->RecordChanged(field); break;
        case TDataEvent::deEditingChanged: link->EditingChanged(); break;
        case TDataEvent::deUpdateData: link->UpdateData(); break;
        case TDataEvent::deLayoutChange: link->LayoutChanged(); break;
        }
    }
    switch (event) {
    case TDataEvent::deActiveChanged:
    case TDataEvent::deEditingChanged:
        if (OnStateChange) OnStateChange(*this);
        if (event == TDataEvent::deActiveChanged && OnDataChange) OnDataChange(*this, nullptr);
        break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deDataSetScroll:
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case TDataEvent::deRecordChange:
        if (OnDataChange) OnDataChange(*this, field);
        break;
    case TDataEvent::deUpdateData:
        if (OnUpdateData) OnUpdateData(*this);
        break;
    case TDataEvent::deLayoutChange:
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    }
}
