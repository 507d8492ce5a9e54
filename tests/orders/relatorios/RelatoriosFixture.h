/*
 * Shared ground for the order report tests: a seeded week of orders, plus helpers that turn
 * results into plain strings for comparison. Coluna reads a query directly, Textos and Celula read
 * the pages of a prepared report, and TextoPdf goes through a real PDF. Derived fixtures call this
 * SetUp first and then add rows of their own, so they must keep clear of the ids used here.
 */
#pragma once

#include <QDate>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "reports/engine/Report.h"
#include "tests/orders/OrdersFixture.h"

// The order shop with a week of service orders in every state (company 1, 1 to 7 Dec 2026), one of
// company 2, one outside the week, items with and without discount, and a salesperson user (12)
// who entered order 301.
class RelatoriosFixture : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        if (HasFatalFailure())
            return;
        GetLocalConfig().ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        // The rows sit on the edges a report has to respect. Order 307 is issued one second before
        // the week begins, and 308 is concluded in its last second. Order 306 belongs to company
        // 2. The amounts of 306 and 307, 999 and 888, far exceed the others, so either one leaking
        // into a total is easy to spot. Customer 12, product id 1 and the item codes SRV1 and
        // 000010 are not inserted here; they must exist once the base SetUp has run.
        Exec(QStringLiteral(R"(
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO, ACODEMPRESA, TIPO, LVENDEDOR)
              values (12, 'VENDEDORA', '1', 'U', 'T');
            insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF) values (13, 'MARIA SOUZA', '1', 'CE');
            insert into CLASSES (ACODCLASSE, ADESCRICAO) values (5, 'FILTROS');
            update PRODUTOS set ACLASSE = 5 where ID = 1;
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATA_ENTREGA, CLIENTE_ID,
                NOMECLIENTE, VENDEDOR_ID, MECANICO_ID, SITUACAO, VALORPEDIDO, NVALORACRES, ACODUSUARIO)
              values (20, 301, 'R', 'A', '1', '2026-12-03 08:00:00', '2026-12-04 18:00:00', 12, 'JOSE DA SILVA',
                1, 7, '77', 100, 10, 12);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, LFATURADO, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO,
                CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID, SITUACAO, VALORPEDIDO, ACODUSUARIO)
              values (21, 302, 'R', 'B', 'T', '1', '2026-12-01 08:00:00', '2026-12-05 10:00:00', 13, 'MARIA SOUZA',
                1, '01', 200, 1);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
              values (22, 303, 'R', 'X', '1', '2026-12-04 08:00:00', 13, 'MARIA SOUZA', 70);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE,
                VENDEDOR_ID, VALORPEDIDO)
              values (23, 304, 'R', 'C', '1', '2026-12-04 09:00:00', 13, 'MARIA SOUZA', 1, 30);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, LFATURADO, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO,
                CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
              values (24, 305, 'R', 'B', 'F', '1', '2026-12-02 08:00:00', '2026-12-06 10:00:00', 13, 'MARIA SOUZA', 40);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
              values (25, 306, 'R', 'A', '2', '2026-12-03 08:00:00', 13, 'MARIA SOUZA', 999);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VALORPEDIDO)
              values (26, 307, 'R', 'A', '1', '2026-11-30 23:59:59', 13, 'MARIA SOUZA', 888);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATACONCLUSAO, CLIENTE_ID,
                NOMECLIENTE, VALORPEDIDO)
              values (27, 308, 'R', 'P', '1', '2026-12-02 08:00:00', '2026-12-07 23:59:59', 13, 'MARIA SOUZA', 60);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATA_ENTREGA, CLIENTE_ID,
                NOMECLIENTE, VALORPEDIDO)
              values (28, 309, 'R', 'A', '1', '2026-12-03 08:00:00', '2026-12-10 08:00:00', 13, 'MARIA SOUZA', 10);
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, DATA_ENTREGA, CLIENTE_ID,
                NOMECLIENTE, VALORPEDIDO)
              values (29, 310, 'R', 'A', '1', '2026-12-02 08:00:00', '2026-12-03 08:00:00', 13, 'MARIA SOUZA', 20);
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, STATUS) values (20, 1, '1', 'SRV1', 'MAO DE OBRA', 2, 50, 10, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, STATUS) values (21, 1, '1', '000010', 'FILTRO DE OLEO', 1, 25.5, 0, 'E');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, STATUS) values (21, 2, '1', 'SRV1', 'MAO DE OBRA ESPECIAL', 1, 40, 0, 'C');
            insert into ITEMSPEDIDO (PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, STATUS) values (23, 1, '1', 'SRV1', 'MAO DE OBRA', 1, 10, 0, 'E');
            commit;
        )"));
    }

    // Dia(3) is 3 December 2026. A day outside 1 to 31 gives an invalid QDate, not a neighbouring
    // month.
    static QDate Dia(int dia) { return QDate(2026, 12, dia); }

    // Logs the salesperson user on.
    static void EntrarComoVendedora() { ASSERT_TRUE(Usuarios().OpenByKey(12)); }

    // A column of a query as texts, in the rows' order.
    static QStringList Coluna(TDataSet& query, const QString& campo)
    {
        // Opens and closes the query itself, so parameters must be set before the call and the
        // cursor is gone afterwards. Trimming removes the blanks that pad fixed-width CHAR
        // columns.
        QStringList valores;
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            valores << query.FieldByName(campo).AsString().trimmed();
        query.Close();
        return valores;
    }

    // The texts a control printed, on every page, in order.
    static QStringList Textos(const TReportDocument& document, const QString& nome)
    {
        // Blank prints are kept as empty strings, so the position in the list is the number of the
        // print.
        QStringList textos;
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items)
                if (item.Name == nome)
                    textos << item.Text();
        return textos;
    }

    // The text control `coluna` printed on the line where `chave` printed `valor` ("" when it printed
    // nothing there); "<sem linha>" when no line has that value.
    static QString Celula(const TReportDocument& document, const QString& chave, const QString& valor,
                          const QString& coluna)
    {
        // Finds the line by its key first and then looks for the column at the same height. Only
        // the first line with that key value counts; a later one with the same value is not
        // examined.
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items) {
                if (item.Name != chave || item.Text() != valor)
                    continue;
                // The search stays on the key's own page, because lines on different pages can
                // share the same top. Positions are compared with a tolerance of 0.1 since they
                // are floating-point numbers.
                for (const TReportItem& outro : page.Items)
                    if (outro.Name == coluna && qAbs(outro.Rect.top() - item.Rect.top()) < 0.1)
                        return outro.Text();
                // The line exists but the column printed nothing on it, which differs from the
                // marker returned when no page holds the key.
                return QString();
            }
        return QStringLiteral("<sem linha>");
    }

    // The report's text as pdftotext reads its PDF.
    static QString TextoPdf(TReport& report)
    {
        // The directory and the PDF disappear when the function returns, so the text has to be
        // read completely before that.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
        report.ExportToPdf(file);
        QProcess text;
        // "-layout" keeps columns side by side, which lets a test match a whole printed line, and
        // the final "-" sends the text to standard output. If the tool cannot be started, the
        // result is an empty string.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput());
    }
};
