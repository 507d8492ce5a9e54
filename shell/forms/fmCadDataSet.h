#pragma once

#include <QVariantList>
#include <memory>

#include "shell/forms/fmToolBarForm.h"

class TIBDatabase;
class TIBTable;

// The register form over one table (tblDados) on the shared connection and its transaction: every
// save and delete is committed at once (keeping the transaction's context) through the save guard,
// so a refused commit leaves the database as it was; a delete is confirmed first, and the refusals
// of a foreign key and of a unique key are told in Portuguese.
class TfrmCadDataSet : public TfrmToolBarForm {
    Q_OBJECT
public:
    // On the shared connection unless another database is given (its default transaction is used).
    explicit TfrmCadDataSet(QWidget* parent = nullptr, TIBDatabase* database = nullptr);
    ~TfrmCadDataSet() override;

    TIBTable* tblDados;
    QAction* actPesquisa;  // F3: the search of the focused field, bound by each form

    void BeforeDeleteRecord() override {}
    bool PostRecord() override;
    bool DeleteRecord() override;

private:
    void TypeAgain(bool inserting, const QVariantList& typed);

    std::unique_ptr<TIBTable> table_;
};
