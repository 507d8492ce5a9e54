#pragma once

#include <QStringView>
#include <memory>
#include <vector>

class TField;

// A data set's fields by name, letters of either case alike, as FindField compares them. Modules
// look fields up by name at every open and every edit: with a hundred columns a search field by
// field costs more than reading the row. Built at the first look-up after the fields changed.
class TFieldNameIndex {
public:
    void Invalidate() { built_ = false; }
    // The first field of that name; nullptr when none.
    TField* Find(const std::vector<std::unique_ptr<TField>>& fields, QStringView name);

private:
    void Build(const std::vector<std::unique_ptr<TField>>& fields);

    std::vector<int> slots_;  // a field's position + 1, 0: empty; open addressing
    bool built_ = false;
};
