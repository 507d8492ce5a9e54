/*
 * Builds the test data and reading helpers that the document tests share. SetUp runs after the
 * order shop's own SetUp and adds client 14, two vehicles and order 30 with three item lines,
 * committed so that a layout can load the order by its id. Parametro changes a company parameter
 * and reloads the global Config, so it has to run before the layout that should see it is
 * prepared. Textos and Celula then read a prepared report document by control name, while
 * TextoDoPdf reads a finished PDF file through an external program.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>

#include "core/config/Config.h"
#include "core/settings/ImpressoraConfig.h"
#include "core/settings/LocalConfig.h"
#include "reports/engine/Report.h"
#include "tests/orders/OrdersFixture.h"

// The order shop with a billed service order (id 30) whose client has a CPF and whose vehicle is
// registered: a part of 2 x 10,00 with 1,50 off, a cancelled service of 50,00 and a surcharged
// part of 100,00 plus 10,00; printers set to none, so the station's default is used.
class DocumentosFixture : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // inserts below would run on a half-built shop.
        if (HasFatalFailure())
            return;
        TLocalConfig& local = GetLocalConfig();
        local.ImpressoraRelatoriosConfig().SetNomeImpPadrao(QString());
        local.ImpressoraServiceOSConfig().SetNomeImpPadrao(QString());
        local.ImpressoraServiceOrcamentosConfig().SetNomeImpPadrao(QString());
        // The header totals follow from the lines: gross 20 + 50 + 100 = 170, and 170 - 1,50 + 10
        // = 178,50, with the cancelled 50,00 counted in both. Plate XYZ9876 is on a vehicle of
        // client 14 and on one of client 12, so the plate alone does not identify the order's
        // vehicle.
        Exec(QStringLiteral(R"(
            insert into CLIENTE (ACODCLIENTE, ANOME, ACODEMPRESA, AUF, ACPF, ACEP, AEMAIL, EMAIL_NFE, AENDERECO)
              values (14, 'ANA PEREIRA', '1', 'CE', '12345678909', '60000123', 'ana@oficina', 'nfe@ana.com.br', 'RUA A');
            insert into VEICULOS_TIPOS (ID, ADESCRICAO) values (1, 'SEDAN');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, COR, DESCR_VEICULO, TIPO_COMBUSTIVEL, ANO)
              values (1, 14, 1, 'XYZ9876', 'CIVIC', 'PRATA', 'HONDA CIVIC', 'G', '2020');
            insert into VEICULOS (ID, CLIENTE_ID, TIPO_ID, PLACA, MODELO, COR, DESCR_VEICULO, TIPO_COMBUSTIVEL, ANO)
              values (2, 12, 1, 'XYZ9876', 'FIT', 'AZUL', 'HONDA FIT', 'Q', '2015');
            insert into PEDIDOS (ID, NUMERO, TIPO, STATUS, ACODEMPRESA, DATAEMISSAO, CLIENTE_ID, NOMECLIENTE, VENDEDOR_ID,
                MECANICO_ID, SITUACAO, PLACA, FORMAPGTO, NVALORBRUTO, VALORPEDIDO, OBS_MECANICO)
              values (30, 300, 'R', 'B', '1', '2026-12-05 10:00:00', 14, 'ANA PEREIRA', 1, 7, '01', 'XYZ9876', '00',
                170, 178.5, 'TROCAR CORREIA');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS, MECANICO_ID)
              values (301, 30, 1, '1', '000010', 'FILTRO DE OLEO', 2, 10, 7.5, 1.5, 'D', 'E', 7);
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS)
              values (302, 30, 2, '1', 'SRV1', 'MAO DE OBRA', 1, 50, 0, 0, 'D', 'C');
            insert into ITEMSPEDIDO (ID, PEDIDO_ID, ITEM_ID, ACODEMPRESA, PRODUTO_ID, DESCR_SERVICO, QTDE, VALORUNIT,
                DESCONTO, VR_DESCONTO, ACRESCIMO_DESCONTO, STATUS)
              values (303, 30, 3, '1', 'ABC', 'PASTILHA DE FREIO', 1, 100, 10, 10, 'A', 'E');
            commit;
        )"));
    }

    // A parameter of the company (TABPARAM), read again by the global Config.
    void Parametro(const QString& coluna, const QVariant& valor)
    {
        // Text goes into the SQL between quotes and other types go bare: COD_CLIENTE with 5 gives
        // "set COD_CLIENTE = 5". There is no where clause, so the value reaches every row of
        // TABPARAM.
        Exec(QStringLiteral("update TABPARAM set %1 = %2; commit;")
                 .arg(coluna, valor.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(valor.toString())
                                                                   : valor.toString()));
        Config().Load();
    }

    // The PDF's text as pdftotext lays it out.
    static QString TextoDoPdf(const QString& arquivo)
    {
        QProcess texto;
        // The final "-" sends the text to standard output instead of a file. If the program cannot
        // start, the result is an empty string, not an error.
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        texto.waitForFinished();
        return QString::fromUtf8(texto.readAllStandardOutput());
    }

    // The texts a control printed, on every page, in order.
    static QStringList Textos(const TReportDocument& document, const QString& nome)
    {
        QStringList textos;
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items)
                if (item.Name == nome)
                    textos << item.Text();
        return textos;
    }

    // What control `coluna` printed on the line where `chave` printed `valor`.
    static QString Celula(const TReportDocument& document, const QString& chave, const QString& valor, const QString& coluna)
    {
        for (const TReportPage& page : document.Pages)
            for (const TReportItem& item : page.Items) {
                if (item.Name != chave || item.Text() != valor)
                    continue;
                // Items belong to the same line when their tops differ by less than 0.1. The
                // search stays on the key's page, since positions start again on the next one.
                for (const TReportItem& outro : page.Items)
                    if (outro.Name == coluna && qAbs(outro.Rect.top() - item.Rect.top()) < 0.1)
                        return outro.Text();
                // An empty result means the line exists but the column printed nothing there; a
                // key that was not found gives "<sem linha>" instead, so the two cases cannot be
                // confused.
                return QString();
            }
        return QStringLiteral("<sem linha>");
    }
};
