/*
 * Feeds lists of values to the base data set: SetLinhas stores them, InternalOpen declares the
 * columns and rewinds, and each InternalFetch copies one list into a new row.
 */
#include "orders/documentos/uDadosMemoria.h"

#include "platform/data/RecordStore.h"

void TDadosMemoria::SetLinhas(std::vector<QVariantList> linhas)
{
    Close();
    linhas_ = std::move(linhas);
}

void TDadosMemoria::InternalOpen()
{
    BeginFieldDefs();
    for (const Coluna& coluna : colunas_)
        DefineField(coluna.Nome, coluna.Tipo, coluna.Tamanho);
    EndFieldDefs();
    proxima_ = 0;
}

bool TDadosMemoria::InternalFetch()
{
    if (proxima_ >= linhas_.size())
        return false;
    const QVariantList& linha = linhas_[proxima_++];
    const int row = AddFetchedRow();
    // A short list leaves the last columns unset; values beyond the declared columns are ignored.
    for (int col = 0; col < static_cast<int>(colunas_.size()) && col < linha.size(); ++col)
        MutableStore().Set(row, col, linha.at(col));
    return true;
}
