#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The entries of a list of observers as they are when an event comes: those are told of it,
// whatever the handlers add or remove meanwhile. A few are copied without taking memory.
template <class T, size_t Few = 8>
class TSnapshot {
public:
    explicit TSnapshot(const std::vector<T*>& list) : count_(list.size())
    {
        if (count_ <= Few)
            std::copy(list.begin(), list.end(), few_);
        else
            many_ = list;
    }
    TSnapshot(const TSnapshot&) = delete;
    TSnapshot& operator=(const TSnapshot&) = delete;

    T* const* begin() const { return count_ <= Few ? few_ : many_.data(); }
    T* const* end() const { return begin() + count_; }

private:
    size_t count_;
    T* few_[Few];
    std::vector<T*> many_;
};
