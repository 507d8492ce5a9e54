#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "platform/data/Field.h"
#include "products/pesquisa/fmDlgPesquisaProduto.h"
#include "shell/controls/CustomEdit.h"
#include "shell/search/SearchGrid.h"
#include "tests/products/ProductsFixture.h"

// The products of the shop with stock in sectors 1 and 1001, a brand, additional references,
// texts with quotes and wildcards, an inactive product and one stocked in sector 1 only; the grid
// layouts go to a folder of the test's own.
class PesquisaFixture : public ProductsFixture {
public:
    // Searches as the clerk does: field, text, "Pesquisar".
    static void Pesquisar(TfrmDlgPesquisaProduto& dialog, int campo, const QString& texto)
    {
        dialog.SetCampo(campo);
        dialog.edtWhat->setText(texto);
        dialog.Search();
    }

protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        Exec(QStringLiteral(R"(
            insert into MARCAS (ID, DESCRICAO) values (12, 'BOSCH');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, AREFERENCIA, REFERENCIAS_ADICIONAIS,
                MARCA_ID, NPRECOVENDA, NPRECO_A, TIPOPRODUTO, ACODBARRAS)
              values (20, 'P20', 'PARAFUSO SEXTAVADO', 'UN', '1', 'XYZ', 'QQ XABCX', 12, 2.5, 2.1, '1', '7890000000200');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO)
              values (21, 'P21', 'ESPARRAMADO', 'UN', '1', 3, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO)
              values (22, 'P22', 'MOTOR DE PAR', 'UN', '1', 4, '1');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO,
                LSAINALISTADEPRECOS)
              values (23, 'P23', 'CAIXA D''AGUA 100% A_B', 'UN', '1', 5, '1', 'F');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO, LINATIVO)
              values (24, 'P24', 'PARAFUSO INATIVO', 'UN', '1', 6, '1', 'T');
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO)
              values (25, 'P25', 'PARAFUSO SO FISICO', 'UN', '1', 7, '1');
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              select ACODEMPRESA, ACODPRODUTO, 1, 10 from PRODUTOS where ACODEMPRESA = '1';
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
              select ACODEMPRESA, ACODPRODUTO, 1001, 4 from PRODUTOS where ACODEMPRESA = '1' and ACODPRODUTO <> 'P25';
            update PRODUTOS_ESTOQUE set NESTOQATUAL = 0 where ACODPRODUTO = 'P21' and SETOR_ID = 1;
            commit;
        )"));
    }

    void TearDown() override
    {
        QDir::setCurrent(previousFolder_);
        ProductsFixture::TearDown();
    }

    // The observations of P20 (longer than any text column: 20,000 characters, then " gol 1.6"), P21
    // and P22.
    void SetObservacoes(const QString& p21, const QString& p22)
    {
        const auto literal = [](QString texto) { return u'\'' + texto.replace(u'\'', QStringLiteral("''")) + u'\''; };
        Exec(QStringLiteral("update PRODUTOS set AOBSERVACAO = cast(lpad('', 20000, 'MOTOR ') as blob sub_type 1)"
                            " || ' gol 1.6' where ACODPRODUTO = 'P20';\n"
                            "update PRODUTOS set AOBSERVACAO = %1 where ACODPRODUTO = 'P21';\n"
                            "update PRODUTOS set AOBSERVACAO = %2 where ACODPRODUTO = 'P22';\n"
                            "commit;\n")
                 .arg(literal(p21), literal(p22)));
    }

    // `quantos` products of company "1" coded prefixo + n and described "descricao n", each with one in
    // stock in sector 1; their ids from 101 on.
    void InserirProdutos(const char* prefixo, const char* descricao, int quantos) const
    {
        Exec(QStringLiteral(R"(
            set generator PRODUTOS_IDGEN to 100;
            set term ^ ;
            execute block as
            declare i integer = 0;
            begin
              while (i < %1) do
              begin
                insert into PRODUTOS (ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA)
                  values ('%2' || :i, '%3 ' || :i, 'UN', '1', 1);
                insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL)
                  values ('1', '%2' || :i, 1, 1);
                i = i + 1;
              end
            end^
            set term ; ^
            commit;
        )")
                 .arg(quantos)
                 .arg(QLatin1String(prefixo), QLatin1String(descricao)));
    }

    // Changes a company parameter and reloads them.
    void SetParametro(const QString& assignment)
    {
        Exec(QStringLiteral("update TABPARAM set %1; commit;").arg(assignment));
        Config().Load();
    }

    // The codes of the result, in its order.
    static QStringList Codigos(TfrmDlgPesquisaProduto& dialog)
    {
        QStringList codigos;
        if (!dialog.Query1->Active())
            return codigos;
        for (dialog.Query1->First(); !dialog.Query1->Eof(); dialog.Query1->Next())
            codigos << dialog.Query1->FieldByName(QStringLiteral("ACODPRODUTO")).AsString().trimmed();
        dialog.Query1->First();
        return codigos;
    }

    // The grid column of a result field; -1 when the grid does not show it.
    static int ColunaDoCampo(TfrmDlgPesquisaProduto& dialog, const QString& campo)
    {
        for (int column = 0; column < dialog.DBGrid1->model()->columnCount(); ++column)
            if (TField* field = dialog.DBGrid1->FieldOfColumn(column); field && field->FieldName == campo)
                return column;
        return -1;
    }

    QTemporaryDir folder_;
    QString previousFolder_;
};
