#pragma once

#include <vector>

class TDataSet;
class TField;

// The field objects a data set's labels and handlers were last given. A data set opened again on
// the same columns keeps its field objects, and with them what was set on them: the handlers need
// not run again for every client or plate looked up.
class TCamposPreparados {
public:
    // True when the data set's fields are not the ones remembered (the first open, or other
    // columns); they are remembered from now on.
    bool Novos(const TDataSet& dataSet);

private:
    std::vector<const TField*> campos_;
};
