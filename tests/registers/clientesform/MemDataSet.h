/*
 * Builds data sets that live in memory from a list of column descriptions, so that code reading a
 * TDataSet can run without a database. The constructor stores the columns and opens the set, which
 * brings control to InternalOpen, where each tuple becomes a field definition. Rows come
 * afterwards, through AddRow or through the Append and SetValue of the base class. The free
 * functions at the end supply ready column lists, and a field name missing from the chosen list
 * cannot be looked up in the set.
 */
#pragma once

#include <QString>
#include <tuple>
#include <vector>

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

// A data set held in memory with the given columns, empty when opened: enough to stand for a
// detail set of the client in the rules' tests.
class TMemDataSet : public TDataSet {
public:
    using TColuna = std::tuple<QString, TFieldType, int>;
    // Open() sits in the body because InternalOpen reads colunas_, which the initialiser list has
    // filled by then. A class derived from this one would not get its own InternalOpen called from
    // here, since virtual calls in a constructor stop at the class being built.
    explicit TMemDataSet(std::vector<TColuna> colunas) : colunas_(std::move(colunas)) { Open(); }

    void AddRow(const std::vector<std::pair<QString, QVariant>>& valores)
    {
        // Fields can be written between Append and Post. Columns not named in valores keep what
        // Append gave them, which lets a caller describe part of a row.
        Append();
        for (const auto& [campo, valor] : valores)
            FieldByName(campo).SetValue(valor);
        Post();
    }

protected:
    void InternalOpen() override
    {
        BeginFieldDefs();
        for (const auto& [nome, tipo, tamanho] : colunas_)
            DefineField(nome, tipo, tamanho);
        EndFieldDefs();
    }

private:
    std::vector<TColuna> colunas_;
};

inline std::vector<TMemDataSet::TColuna> ColunasAnexos()
{
    return {{QStringLiteral("ID"), TFieldType::ftInteger, 0},
            {QStringLiteral("CLIENTE_ID"), TFieldType::ftInteger, 0},
            {QStringLiteral("USUARIO_ID"), TFieldType::ftInteger, 0},
            {QStringLiteral("DESCRICAO"), TFieldType::ftString, 100},
            {QStringLiteral("CONTEUDO"), TFieldType::ftBlob, 0},
            {QStringLiteral("NOME_ARQUIVO"), TFieldType::ftString, 255},
            {QStringLiteral("DATA_HORA"), TFieldType::ftDateTime, 0}};
}

inline std::vector<TMemDataSet::TColuna> ColunasEnderecos()
{
    return {{QStringLiteral("TIPO"), TFieldType::ftString, 1},
            {QStringLiteral("DESC_TIPO"), TFieldType::ftString, 20},
            {QStringLiteral("DESCRICAO"), TFieldType::ftString, 50},
            {QStringLiteral("PRINCIPAL"), TFieldType::ftString, 1},
            {QStringLiteral("AUF"), TFieldType::ftString, 2},
            {QStringLiteral("ACEP"), TFieldType::ftString, 8},
            {QStringLiteral("NNUMERO"), TFieldType::ftInteger, 0},
            {QStringLiteral("ACIDADE"), TFieldType::ftString, 72},
            {QStringLiteral("COD_MUNICIPIO"), TFieldType::ftString, 8},
            {QStringLiteral("COD_PAIS"), TFieldType::ftString, 4}};
}

// The columns of the client row the checks and the registry look-up read, with their widths.
inline std::vector<TMemDataSet::TColuna> ColunasCliente()
{
    std::vector<TMemDataSet::TColuna> colunas = {
        {QStringLiteral("ANOME"), TFieldType::ftString, 60},       {QStringLiteral("AAPELIDO"), TFieldType::ftString, 60},
        {QStringLiteral("ATIPO"), TFieldType::ftString, 1},        {QStringLiteral("ACPF"), TFieldType::ftString, 14},
        {QStringLiteral("ACGC"), TFieldType::ftString, 18},        {QStringLiteral("ACGF"), TFieldType::ftString, 20},
        {QStringLiteral("TIPO_CADASTRO"), TFieldType::ftString, 1}, {QStringLiteral("APONTO_REFERENCIA"), TFieldType::ftString, 60}};
    // The pass with no suffix gives address 1 and the pass with "2" gives address 2, as in ACEP
    // and ACEP2. With eight columns a pass on top of the eight above, the row has 24.
    for (const QString sufixo : {QString(), QStringLiteral("2")}) {
        colunas.emplace_back(QStringLiteral("AENDERECO") + sufixo, TFieldType::ftString, 50);
        colunas.emplace_back(QStringLiteral("NNUMERO") + sufixo, TFieldType::ftInteger, 0);
        colunas.emplace_back(QStringLiteral("ABAIRRO") + sufixo, TFieldType::ftString, 72);
        colunas.emplace_back(QStringLiteral("ACIDADE") + sufixo, TFieldType::ftString, 72);
        colunas.emplace_back(QStringLiteral("AUF") + sufixo, TFieldType::ftString, 2);
        colunas.emplace_back(QStringLiteral("ACEP") + sufixo, TFieldType::ftString, 8);
        colunas.emplace_back(QStringLiteral("COD_MUNICIPIO") + sufixo, TFieldType::ftString, 8);
        colunas.emplace_back(QStringLiteral("COD_PAIS") + sufixo, TFieldType::ftString, 4);
    }
    return colunas;
}
