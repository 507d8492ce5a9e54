/*
 * Prepares empty stock rows and gives the stock tests a strategy factory plus readers that turn
 * table rows into short strings. A test usually creates a strategy, runs operations and compares
 * what Setor, Produto, Movimentos or Ler return. Strategy and readers share one transaction, so
 * results can be checked before any commit. The rows have to exist beforehand because the stock
 * operations update them and report an error for a sector without one.
 */
#pragma once

#include "tests/products/ProductsFixture.h"

#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "products/estoque/uEstoque.h"

// Stock rows of "000010" (company 1) in the physical sectors 1, 2, 3 and 1000 and their fiscal
// mirrors, of "ABC" in sectors 1 and 1001, and of company 2's "000099" in sector 1; all empty.
// The strategies work in the shared transaction; Ler reads inside it.
class EstoqueFixture : public ProductsFixture {
protected:
    void SetUp() override
    {
        ProductsFixture::SetUp();
        // Stops when the base fixture failed fatally, since an assertion there does not end this
        // function.
        if (HasFatalFailure())
            return;
        QString script;
        for (int setor : {1, 2, 3, 1000, 1001, 1002, 1003, 2000})
            script += QStringLiteral("insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) "
                                     "values ('1', '000010', %1);\n").arg(setor);
        script += QStringLiteral(R"(
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) values ('1', 'ABC', 1);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) values ('1', 'ABC', 1001);
            insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID) values ('2', '000099', 1);
            commit;
        )");
        Exec(script);
    }

    // By default this gives the strategy that also maintains the product rows. Asking for
    // fiscalEFisico without atualizarProdutos yields a null pointer, which callers must not
    // dereference.
    IEstoquePtr Estrategia(bool fiscalEFisico = false, bool atualizarProdutos = true)
    {
        return TEstoqueFactory::CreateEstoque(Connection().Database1, Connection().IBTransaction1, true,
                                              atualizarProdutos, fiscalEFisico);
    }

    // Every row of the query, its columns joined by "|", read in the shared transaction.
    QStringList Ler(const QString& sql)
    {
        TIBSQL query(Connection().Database1, Connection().IBTransaction1);
        query.SetSQL(sql);
        QStringList rows;
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            QStringList columns;
            for (int i = 0; i < query.Fields().Count(); ++i)
                columns << Texto(query.Fields()[i]);
            rows << columns.join(QLatin1Char('|'));
        }
        query.Close();
        return rows;
    }

    // Numbers in their shortest form ("3", "-2.5"), moments as "yyyy-MM-dd hh:mm:ss".
    static QString Texto(const TIBXSQLVAR& value)
    {
        if (value.IsNull())
            return QStringLiteral("null");
        switch (value.SQLType()) {
        case TIBFieldType::SmallInt:
        case TIBFieldType::Integer:
        case TIBFieldType::BigInt:
        case TIBFieldType::Float:
        case TIBFieldType::Double:
            return QString::number(value.AsDouble(), 'g', 12);
        case TIBFieldType::Date:
            return value.AsDate().toString(QStringLiteral("yyyy-MM-dd"));
        case TIBFieldType::TimeStamp:
            return value.AsDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        default:
            // Text is trimmed so that the padding of fixed-width columns does not enter the
            // comparisons.
            return value.AsTrimString();
        }
    }

    // "atual|reserv|bloq|inicial" of a sector of "000010".
    QString Setor(int setor, const QString& produto = QStringLiteral("000010"))
    {
        const QStringList rows = Ler(QStringLiteral("select nestoqatual, nestoqreserv, nestoqbloq, nestoqinicial from "
                                                    "produtos_estoque where acodempresa = '1' and acodproduto = '%1' "
                                                    "and setor_id = %2").arg(produto).arg(setor));
        // A sector without a row gives an empty string, which differs from the "0|0|0|0" of an
        // empty one.
        return rows.value(0);
    }

    // The same columns of the product row.
    QString Produto(const QString& produto = QStringLiteral("000010"))
    {
        return Ler(QStringLiteral("select nestoqatual, nestoqreserv, nestoqbloq, nestoqinicial from produtos where "
                                  "acodempresa = '1' and acodproduto = '%1'").arg(produto)).value(0);
    }

    // "setor|tipo|quantidade|observacao|ajuste" of every movement of "000010", in order.
    QStringList Movimentos(const QString& produto = QStringLiteral("000010"))
    {
        return Ler(QStringLiteral("select setor_id, atipomov, nqtdemov, aobservacao, ajuste from movestoq where "
                                  "acodproduto = '%1' order by icontador").arg(produto));
    }

    // Days fall in March 2026, at 10:00 unless an hour is given: Dia(4, 23) is 2026-03-04 23:00.
    static QDateTime Dia(int dia, int hora = 10) { return QDateTime(QDate(2026, 3, dia), QTime(hora, 0)); }

    // Returns the message of the exception raised, or an empty string when the operation succeeds,
    // so one comparison covers both outcomes. Exceptions not derived from Exception pass through
    // and fail the test.
    static QString Mensagem(const std::function<void()>& operacao)
    {
        try {
            operacao();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
};
