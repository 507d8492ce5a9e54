#pragma once

#include "shell/search/fmDlgPesquisa.h"

// The base of the person searches (clients, suppliers, users, salespeople, mechanics): fields
// "Codigo" and "Nome", opening on "Nome". While "Codigo" is chosen only digits enter the search
// text, and a search by code needs a code.
class TfrmDlgPesquisaPessoa : public TfrmDlgPesquisa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaPessoa(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    void BeforeSearch() override;
};
