#pragma once

#include "shell/search/fmDlgPesquisaPessoa.h"

// "Pesquisa Mecânico/Auxiliar": the current company's active mechanics and assistants by code, name
// or nickname.
class TfrmDlgPesquisaMecanico : public TfrmDlgPesquisaPessoa {
    Q_OBJECT
public:
    explicit TfrmDlgPesquisaMecanico(QWidget* parent = nullptr, TIBDatabase* database = nullptr);

    void BuildSQL() override;

    // Shows the search; on OK gives the chosen mechanic's code and name.
    static bool Execute(int& acodmecanico, QString& anome);
};
