#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

#include "platform/data/DataSet.h"

// A data set held in memory: its columns are declared once, its rows given as lists of values in
// column order before it is opened. Open shows them; the rows can be walked and edited like any other.
class TDadosMemoria : public TDataSet {
public:
    struct Coluna {
        QString Nome;
        TFieldType Tipo;
        int Tamanho = 0;
    };

    explicit TDadosMemoria(std::vector<Coluna> colunas) : colunas_(std::move(colunas)) {}

    const std::vector<Coluna>& Colunas() const { return colunas_; }
    // Replaces the rows (the data set is closed first).
    void SetLinhas(std::vector<QVariantList> linhas);

protected:
    void InternalOpen() override;
    bool InternalFetch() override;

private:
    std::vector<Coluna> colunas_;
    std::vector<QVariantList> linhas_;
    size_t proxima_ = 0;
};
