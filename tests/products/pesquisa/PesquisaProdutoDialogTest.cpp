/*
 * Drives the product search dialog against a test database and checks what it finds, shows,
 * paints, remembers and hands back. Many tests build the dialog, search through the fixture's
 * Pesquisar and read the found codes with Codigos, whose order is part of the check. The tests of
 * Execute and of the launcher queue a script on a modal seam first, because the call returns after
 * the dialog has closed. Company parameters, station settings, the current company and user, the
 * registry of commands and the loader of similar products lie outside the dialog, so a test sets
 * them before the step that reads them.
 */
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/bundle/Bundle.h"
#include "core/connection/Connection.h"
#include "core/errors/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ib/IBSQL.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/pesquisa/fmeProductThumbnailsView.h"
#include "products/pesquisa/uCoresPesquisaProduto.h"
#include "products/pesquisa/uPesquisaProdutoConfig.h"
#include "products/pesquisa/uRegistroPesquisaProduto.h"
#include "products/produtos/dmBaseProdutos.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/empresas/dmEmpresas.h"
#include "shell/main/FormRegistry.h"
#include "shell/search/LastSearch.h"
#include "shell/search/SearchGrid.h"
#include "tests/products/pesquisa/PesquisaFixture.h"
#include "tests/support/PaintCounter.h"

namespace {

// One search and the codes it must find. The codes are compared as a list, so their order counts
// as well as their presence.
struct BuscaCase {
    const char* name;
    int campo;
    const char* texto;
    int opcoes;
    bool referenciasAdicionais;
    QStringList codigos;
};

using PesquisaProdutoDialog = PesquisaFixture;

// One database for the whole table: each case is a search of its own.
TEST_F(PesquisaProdutoDialog, FindsTheProductsOfTheField)
{
    // Plain text matches from the start of the field; a leading "%" frees the start, and without a
    // "%" at the end the match must reach the end of the field, so "%PAR" finds MOTOR DE PAR
    // alone. Results come by description: ESPARRAMADO (P21), MOTOR DE PAR (P22), PARAFUSO
    // SEXTAVADO (P20), PARAFUSO SO FISICO (P25). The brand code is compared as text: "1" finds
    // brand 12, while "012" finds nothing. "ABC" reaches P20 through the middle of its additional
    // references, "QQ XABCX".
    const BuscaCase cases[] = {
        BuscaCase{"PrefixByDefault", cpDescricao, "PAR", 0, false, {"P20", "P25"}},
        BuscaCase{"Anywhere", cpDescricao, "%PAR%", 0, false, {"P21", "P22", "P20", "P25"}},
        BuscaCase{"EndsWith", cpDescricao, "%PAR", 0, false, {"P22"}},
        BuscaCase{"InactiveToo", cpDescricao, "PARAFUSO", opInativos, false, {"P24", "P20", "P25"}},
        BuscaCase{"ReferenceOnly", cpReferencia, "ABC", 0, false, {}},
        BuscaCase{"AdditionalReferences", cpReferencia, "ABC", 0, true, {"P20"}},
        BuscaCase{"ManufacturerInnerJoin", cpFabricante, "AUTO", 0, false, {"000010"}},
        BuscaCase{"BrandCode", cpCodMarca, "12", 0, false, {"P20"}},
        BuscaCase{"BrandName", cpDescricaoMarca, "BOS", 0, false, {"P20"}},
        BuscaCase{"ServicesOnly", cpDescricao, "", opApenasServicos, false, {"SRV1"}},
        BuscaCase{"QuoteAndWildcardsAreText", cpDescricao, "CAIXA D'AGUA 100% A_B", 0, false, {"P23"}},
        BuscaCase{"QuoteInsideAnywhere", cpDescricao, "%D'AGUA%", 0, false, {"P23"}},
        BuscaCase{"InjectionIsJustText", cpDescricao, "X' or '1'='1", 0, false, {}},
        BuscaCase{"BarcodeField", cpCodBarras, "7890000000200", 0, false, {"P20"}},
        // As long as the edit takes: the text and its "%" are longer than the column, and find nothing.
        BuscaCase{"DescriptionAsLongAsTheColumn", cpDescricao, "PARAFUSO SEXTAVADO PARAFUSO SEXTAVADO PARAFUS", 0,
                  false, {}},
        BuscaCase{"CodeAsLongAsTheColumn", cpCodigo, "P2000000000000", 0, false, {}},
        BuscaCase{"BrandCodeAsText", cpCodMarca, "1", 0, false, {"P20"}},
        BuscaCase{"BrandCodeLeadingZeros", cpCodMarca, "012", 0, false, {}}};
    for (const BuscaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no option, checkbox or text passes from one case to the
        // next.
        TfrmDlgPesquisaProduto dialog;
        dialog.SetOpcoes(c.opcoes);
        dialog.chkRefAdicionais->setChecked(c.referenciasAdicionais);
        Pesquisar(dialog, c.campo, QString::fromUtf8(c.texto));
        EXPECT_EQ(Codigos(dialog), c.codigos);
        // The statement begins with a comment naming the dialog. The test of the prepared
        // statements finds the dialog's statements on the connection by that same beginning.
        EXPECT_TRUE(dialog.Query1->SQL().startsWith("/* TfrmDlgPesquisaProduto */ \r\n"));
    }
}


// "Aplicação / Observação" finds its text anywhere in the observation, in capitals or not and however
// long the observation is; a "_" at an end of the text meets no blank that trimming takes off the
// observation; a "%" alone is no condition.
TEST_F(PesquisaProdutoDialog, ApplicationFindsItsTextAnywhereInTheObservation)
{
    // P21 gets a blank at each end, which the underscore cases need. P20's observation, written by
    // the fixture, has its " gol 1.6" in small letters after 20,000 characters, so finding it
    // proves both the length and the capitals.
    SetObservacoes(QStringLiteral(" GOL 1.0 "), QStringLiteral("PALIO"));
    TfrmDlgPesquisaProduto todos;
    Pesquisar(todos, cpDescricao, "");
    // Makes the "%" case below tell something: the full list must be longer than what the other
    // cases find, at most two products.
    ASSERT_GT(Codigos(todos).size(), 3);
    // An underscore stands for one character that must be there. "_GOL" finds P20, which has a
    // blank before its "gol", but not P21, whose leading blank is trimmed off; "1.0_" finds
    // nothing for the same reason at the other end. A "%" inside the text spans what lies between:
    // MOTOR and GOL in P20.
    const struct {
        const char* aplicacao;
        QStringList codigos;
    } cases[] = {{"GOL", {"P21", "P20"}},
                 {"GOL 1.6", {"P20"}},
                 {"palio", {"P22"}},
                 {"_GOL", {"P20"}},
                 {"1.0_", {}},
                 {"MOTOR%GOL", {"P20"}},
                 {"%", Codigos(todos)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aplicacao);
        TfrmDlgPesquisaProduto dialog;
        dialog.edtAplicacao->setText(QString::fromLatin1(c.aplicacao));
        ASSERT_NO_THROW(Pesquisar(dialog, cpDescricao, ""));
        EXPECT_EQ(Codigos(dialog), c.codigos);
    }
}

// "Observação" finds the observations, of any length, and "Descrição Marca" the product's own brand
// text or its registered brand's name, that begin with the text once their blanks at the ends are
// off, in capitals or not; a brand text longer than the product's brand column still finds the
// registered names.
TEST_F(PesquisaProdutoDialog, ObservationAndBrandFindTheirTrimmedText)
{
    // The blanks are at the start of P21's text and at the end of P22's, so trimming is tried on
    // both sides.
    SetObservacoes(QStringLiteral("   FREIO DIANTEIRO"), QStringLiteral("FREIO TRASEIRO "));
    Exec(QStringLiteral(R"(
        insert into MARCAS (ID, DESCRICAO) values (13, '  VARGA FREIOS ');
        insert into MARCAS (ID, DESCRICAO) values (14, 'COFAP AMORTECEDORES E SUSPENSOES DO BRASIL LTDA');
        update PRODUTOS set MARCA_ID = 14, MARCA = '  mahle ' where ACODPRODUTO = 'P21';
        update PRODUTOS set MARCA_ID = 13 where ACODPRODUTO = 'P22';
        update PRODUTOS set MARCA = 'MAHLE' where ACODPRODUTO = 'P25';
        commit;
    )"));
    // P21 is found by its own brand text, "mahle", and by its registered brand, COFAP. P25 also
    // has the text MAHLE but was given no registered brand, and it stays out, even for "%". "%O_"
    // and "%E_" would match if the blanks after TRASEIRO and mahle still counted. "BOSCH " finds
    // nothing because the blank typed at its end has no counterpart in the trimmed name.
    const struct {
        int campo;
        const char* texto;
        QStringList codigos;
    } cases[] = {{cpObservacao, "FREIO", {"P21", "P22"}},
                 {cpObservacao, "freio t", {"P22"}},
                 {cpObservacao, "MOTOR", {"P20"}},
                 {cpObservacao, "%GOL 1.6", {"P20"}},
                 {cpObservacao, "%TRASEIRO", {"P22"}},
                 {cpObservacao, "%DIANTEIRO%", {"P21"}},
                 {cpObservacao, "%O_", {}},
                 {cpObservacao, "DIANTEIRO", {}},
                 {cpDescricaoMarca, "BOS", {"P20"}},
                 {cpDescricaoMarca, "bosch", {"P20"}},
                 {cpDescricaoMarca, "VARGA", {"P22"}},
                 {cpDescricaoMarca, "MAHLE", {"P21"}},
                 {cpDescricaoMarca, "COFAP AMORTECEDORES E SUSPENSOES DO BRASIL", {"P21"}},
                 {cpDescricaoMarca, "%FREIOS", {"P22"}},
                 {cpDescricaoMarca, "%SCH%", {"P20"}},
                 {cpDescricaoMarca, "%E_", {}},
                 {cpDescricaoMarca, "_OSCH", {"P20"}},
                 {cpDescricaoMarca, "BOSCH ", {}},
                 {cpDescricaoMarca, "FREIOS", {}},
                 {cpDescricaoMarca, "%", {"P21", "P22", "P20"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto);
        TfrmDlgPesquisaProduto dialog;
        // The COFAP case gives a text longer than the product's brand column, and that must end in
        // a result, not in a database error.
        ASSERT_NO_THROW(Pesquisar(dialog, c.campo, QString::fromLatin1(c.texto)));
        EXPECT_EQ(Codigos(dialog), c.codigos);
    }
}

// Compares the whole hint, so a key moved to another field, or a changed line, fails here. The
// keys run without a gap from F2 to F9, and F10 must not be offered.
TEST_F(PesquisaProdutoDialog, TheFieldHintNamesWhatEachKeySearches)
{
    TfrmDlgPesquisaProduto dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    const QString dica = dialog.cboCampo->toolTip();
    EXPECT_EQ(dica, QStringLiteral("Campo de Pesquisa. Use as teclas:\n"
                                   "<F2> - Código interno do produto\n"
                                   "<F3> - Descrição + Descrição Fiscal + Observação + Obs. complementar do produto\n"
                                   "<F4> - Código de Barras (GTIN)\n"
                                   "<F5> - Referência do fabricante\n"
                                   "<F6> - Observacao + Obs. complementar do produto\n"
                                   "<F7> - Código da Marca do produto\n"
                                   "<F8> - Descrição da Marca do produto\n"
                                   "<F9> - Fabricante do Produto"));
    EXPECT_FALSE(dica.contains(QStringLiteral("<F10>")));
    dialog.hide();
}

// Runs one dialog through successive changes of parameters and options. Each change must count
// from the next search on, without opening the dialog again.
TEST_F(PesquisaProdutoDialog, SellableStockSectorAndEditionFollowTheParameters)
{
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpDescricao, "PAR");
    // The result stands on its first row, P20, which has 10 in sector 1.
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("NESTOQATUAL_DISP_VENDAS").AsFloat(), 10);
    // A product of a company without parameters stays out, as it did with the inner join.
    Exec(QStringLiteral(R"(
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO)
          values (26, 'P26', 'PARAFUSO SEM EMPRESA', 'UN', '9', 1, '1');
        insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('9', 'P26', 1, 3);
        commit;)"));
    Pesquisar(dialog, cpDescricao, "PAR");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P20", "P25"}));

    // With this parameter the sellable stock comes from sector 1001 and no longer from sector 1: 4
    // of P20 where there were 10.
    SetParametro("PERMITE_EMISSAO_ROMANEIO = 'T'");
    Pesquisar(dialog, cpDescricao, "PAR");
    EXPECT_EQ(Codigos(dialog), QStringList{"P20"});  // P25 has no stock row in sector 1001
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("NESTOQATUAL_DISP_VENDAS").AsFloat(), 4);

    // P23 was registered with LSAINALISTADEPRECOS 'F', so the option for sellable products leaves
    // it out. With COD_CLIENTE 4, set below, the same search finds it.
    dialog.SetOpcoes(opApenasVendaveis);
    Pesquisar(dialog, cpDescricao, "CAIXA");
    EXPECT_TRUE(Codigos(dialog).isEmpty());  // not on the price list
    SetParametro("COD_CLIENTE = 4");
    Pesquisar(dialog, cpDescricao, "CAIXA");
    EXPECT_EQ(Codigos(dialog), QStringList{"P23"});

    dialog.SetOpcoes(opPrecoA);
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    // P20 sells at 2.5 and has price A at 2.1; under this option NPRECOVENDA carries price A.
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("NPRECOVENDA").AsFloat(), 2.1);
}

// The clerk's text is a parameter: a search of the same shape runs the statement prepared for the
// last one; another shape (a text that starts with "%") gets a statement of its own.
TEST_F(PesquisaProdutoDialog, SearchesOfTheSameShapeKeepTheirPreparedStatement)
{
    // The engine's ids of the search statements prepared on this connection (the connection keeps
    // statements of earlier searches compiled), read in a transaction of its own (the monitoring tables
    // keep the moment a transaction first reads them).
    const auto statementIds = [] {
        TIBTransaction transacao;
        transacao.SetDefaultDatabase(Connection().GetDatabase());
        transacao.StartTransaction();
        TIBSQL monitor(Connection().GetDatabase(), &transacao);
        // Limited to this connection and to statements that begin with the dialog's own comment.
        // The ids come sorted, so two readings can be compared as lists.
        monitor.SetSQL(QStringLiteral("select mon$statement_id from mon$statements where mon$attachment_id = "
                                      "current_connection and mon$sql_text starting with '/* TfrmDlgPesquisaProduto */' "
                                      "order by 1"));
        QList<qint64> ids;
        for (monitor.ExecQuery(); !monitor.Eof(); monitor.Next())
            ids << monitor.Fields()[0].AsInt64();
        monitor.Close();
        transacao.Commit();
        return ids;
    };
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpDescricao, "PARAFUSO");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P20", "P25"}));
    const QList<qint64> primeiros = statementIds();
    // Two empty lists would also be equal, so the comparison below means something only if the
    // first search left a statement to be seen.
    ASSERT_FALSE(primeiros.isEmpty());
    Pesquisar(dialog, cpDescricao, "CAIXA D'AGUA");
    EXPECT_EQ(Codigos(dialog), QStringList{"P23"});
    // "PARAFUSO" and "CAIXA D'AGUA" both match from the start of the field, so only the
    // parameter's value differs and no new id may appear.
    EXPECT_EQ(statementIds(), primeiros);
    Pesquisar(dialog, cpDescricao, "%PAR%");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P21", "P22", "P20", "P25"}));
    // Greater, not merely different: the statement of the first shape stays compiled and the new
    // one joins it.
    EXPECT_GT(statementIds().size(), primeiros.size());
}

// Each row carries what the grid shows, what the detail panel shows and what the dialog reads of
// the row (colours, the chosen product): every one of them, and nothing besides.
TEST_F(PesquisaProdutoDialog, TheResultCarriesWhatTheDialogReadsOfARow)
{
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpCodigo, "P20");
    ASSERT_EQ(Codigos(dialog), QStringList{"P20"});
    // The fields read by name, outside the grid's columns, listed by hand. A field that the dialog
    // starts to read must be added here as well as to the search statement, or the check at the
    // end of the test names it as read by no one.
    QStringList lidos = {"DULT_ATLZ_PRECO", "DIAS_LIMITE_VENDA_PROD_DESAT", "NESTOQATUAL_DISP_VENDAS", "ASITUACAOTRIB",
                         "QTDE_AG_CHEGADA", "TIPOPRODUTO", "E_TABELA", "ACODPRODUTO", "ACODBARRAS", "ADESCRICAO",
                         "AREFERENCIA", "NESTOQATUAL", "ALOCALIZACAO", "NPRECOVENDA", "AOBSERVACAO", "PRODUCT_ID"};
    for (const TSearchColumn& coluna : dialog.DBGrid1->Columns)
        lidos << coluna.FieldName;
    // Two checks in opposite directions. This one fails when a field that is read is missing from
    // the result; the next one fails when the result carries a field that is neither in the list
    // nor shown in a detail box.
    for (const QString& lido : lidos)
        EXPECT_NE(dialog.Query1->FindField(lido), nullptr) << lido.toStdString();
    for (int i = 0; i < dialog.Query1->FieldCount(); ++i) {
        const QString nome = dialog.Query1->Field(i).FieldName;
        EXPECT_TRUE(lidos.contains(nome) || dialog.DetailEdit(nome)) << nome.toStdString() << " is read by no one";
    }
    // P20 was registered without a manufacturer: the field must be there, with nothing in it.
    EXPECT_EQ(dialog.Query1->FieldByName("NOME_FABRICANTE").AsString(), QString());
    EXPECT_EQ(dialog.Query1->FieldByName("MARCA_ID").AsInteger(), 12);
}

// The same code in another company, with other prices: the search shows the prices the price
// procedure answers for the current company's product, not a price list's.
TEST_F(PesquisaProdutoDialog, PricesAreThoseThePriceProcedureAnswersForTheCompany)
{
    // The other company's P20 has prices from 91 to 96, far from those of company 1, so a price
    // taken from the wrong company cannot pass by chance.
    Exec(QStringLiteral(R"(
        insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, NPRECOVENDALIQ, NPRECO_A,
          NPRECO_B, NPRECOATACADO_AV, NPRECOATACADO_AP, TIPOPRODUTO)
          values (27, 'P20', 'PARAFUSO SEXTAVADO LOJA 0', 'UN', '0', 91, 92, 93, 94, 95, 96, '1');
        update PRODUTOS set NPRECOVENDALIQ = 1.5, NPRECO_B = 2.2, NPRECOATACADO_AV = 1.7, NPRECOATACADO_AP = 1.8
          where ACODPRODUTO = 'P20' and ACODEMPRESA = '1';
        commit;)"));
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpCodigo, "P20");
    ASSERT_EQ(Codigos(dialog), QStringList{"P20"});
    // The connection's shared transaction may already be open after the search, so it is started
    // only when it is not.
    TIBTransaction* transacao = Connection().IBTransaction1;
    if (!transacao->InTransaction())
        transacao->StartTransaction();
    TIBSQL precos(Connection().GetDatabase(), transacao);
    precos.SetSQL(QStringLiteral("select * from sp_get_precos_produto('P20', '1')"));
    precos.ExecQuery();
    // The expected values are read from the procedure and not written here, so the test holds for
    // whatever rule the procedure applies.
    for (const char* coluna : {"NPRECOVENDA", "NPRECOVENDALIQ", "NPRECO_A", "NPRECO_B", "NPRECOATACADO_AV",
                               "NPRECOATACADO_AP"}) {
        SCOPED_TRACE(coluna);
        EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName(QLatin1String(coluna)).AsFloat(),
                         precos.FieldByName(QLatin1String(coluna)).AsDouble());
    }
    EXPECT_EQ(dialog.Query1->FieldByName("E_TABELA").AsString(), precos.FieldByName("E_TABELA").AsString());
    // Ties one price to a known number; two sides that both answered zero would otherwise agree.
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("NPRECOATACADO_AP").AsFloat(), 1.8);
}

// A shop whose price procedure answers promotional prices: P22's come from a promotional table, P25
// has no price at all. The grid shows P22's promotional price in navy bold letters, the similar-products
// list shows the same price for it, and P25 is not found.
TEST_F(PesquisaProdutoDialog, PromotionalPricesReachTheGridItsColoursAndTheSimilarList)
{
    // This version of the procedure returns no row for P25. For P22 it replaces the registered
    // price 4 with 1.99, sets price A to 1.89 and marks E_TABELA 'T'. The other products keep
    // their registered prices and get 'F'.
    Exec(QStringLiteral(R"(
        set term ^ ;
        create or alter procedure SP_GET_PRECOS_PRODUTO (ACODPRODUTO varchar(14), ACODEMPRESA varchar(2) = null)
        returns (NPRECOVENDA double precision, NPRECOVENDALIQ double precision, NPRECO_A double precision,
          NPRECO_B double precision, NPRECOATACADO_AP double precision, NPRECOATACADO_AV double precision,
          E_TABELA char(1))
        as begin
          if (ACODPRODUTO = 'P25') then exit;
          for select NPRECOVENDA, NPRECOVENDALIQ, NPRECO_A, NPRECO_B, NPRECOATACADO_AP, NPRECOATACADO_AV
              from PRODUTOS where ACODPRODUTO = :ACODPRODUTO and ACODEMPRESA = :ACODEMPRESA
              into :NPRECOVENDA, :NPRECOVENDALIQ, :NPRECO_A, :NPRECO_B, :NPRECOATACADO_AP, :NPRECOATACADO_AV
          do begin
            E_TABELA = 'F';
            if (ACODPRODUTO = 'P22') then begin NPRECOVENDA = 1.99; NPRECO_A = 1.89; E_TABELA = 'T'; end
            suspend;
          end
        end^
        set term ; ^
        insert into PRODUTOS_SEMELHANTES (ACODPRODUTO, ACODPRODUTO_SEMELHANTE) values ('P20', 'P22');
        commit;)"));
    // The loader is set for the whole program and not for one dialog, so the test takes it off
    // again at its end.
    SetCarregadorSemelhantes([](TDataSet& destino, const QString& codigo, const IBundlePtr& opcoes,
                                const QString& empresa) {
        TBaseProdutos produtos;
        produtos.CarregarSemelhantes(destino, codigo, nullptr, opcoes, empresa);
    });
    TfrmDlgPesquisaProduto dialog;
    // Sized and shown before the search, because cells are later read from the painted grid.
    dialog.resize(1180, 800);
    dialog.show();
    Pesquisar(dialog, cpDescricao, "%PAR%");
    QApplication::processEvents();
    ASSERT_EQ(Codigos(dialog), (QStringList{"P21", "P22", "P20"}));
    // Rows count from 0 in the order checked above: row 1 is P22 and row 2 is P20.
    const auto valor = [&dialog](int row, const char* campo) {
        return dialog.Query1->ValueAt(row, dialog.Query1->FieldByName(QLatin1String(campo)));
    };
    EXPECT_DOUBLE_EQ(valor(1, "NPRECOVENDA").toDouble(), 1.99);
    EXPECT_EQ(valor(1, "E_TABELA").toString(), "T");
    EXPECT_DOUBLE_EQ(valor(2, "NPRECOVENDA").toDouble(), 2.5);
    EXPECT_EQ(valor(2, "E_TABELA").toString(), "F");

    // Navy bold on P22's row only, as painted.
    const int coluna = ColunaDoCampo(dialog, QStringLiteral("ADESCRICAO"));
    ASSERT_GE(coluna, 0);
    const QColor marinho(0, 0, 128);
    const TCoresCelula promocional = dialog.CoresCelulaResultado(1, coluna);
    EXPECT_EQ(promocional.Fonte, marinho);
    EXPECT_TRUE(promocional.Negrito);
    EXPECT_FALSE(dialog.CoresCelulaResultado(2, coluna).Negrito);
    // Taken once, after the events were processed, so both rows are judged on the same painting.
    const QImage grade = dialog.DBGrid1->viewport()->grab().toImage();
    // Counts the pixels of a cell that are exactly navy. The blended pixels at the edges of
    // letters do not count, so a result above zero comes from the solid part of a stroke.
    const auto pixelsMarinho = [&](int row) {
        const QRect celula = dialog.DBGrid1->visualRect(dialog.DBGrid1->model()->index(row, coluna));
        int pixels = 0;
        for (int y = celula.top(); y <= celula.bottom(); ++y)
            for (int x = celula.left(); x <= celula.right(); ++x)
                pixels += grade.pixelColor(x, y) == marinho;
        return pixels;
    };
    EXPECT_GT(pixelsMarinho(1), 0);
    EXPECT_EQ(pixelsMarinho(2), 0);

    // The price option reads price A of the same procedure.
    TfrmDlgPesquisaProduto precoA;
    // Here NPRECOVENDA must be 1.89, the promotional price A, and not the 1.99 of the plain
    // search.
    precoA.SetOpcoes(opPrecoA);
    Pesquisar(precoA, cpCodigo, "P22");
    ASSERT_EQ(Codigos(precoA), QStringList{"P22"});
    EXPECT_DOUBLE_EQ(precoA.Query1->FieldByName("NPRECOVENDA").AsFloat(), 1.89);

    // P20's similar product P22 carries the grid's price and flag.
    dialog.DBGrid1->selectRow(2);
    // Makes sure that the selected row became the current product, since the similar products are
    // loaded for that one.
    ASSERT_EQ(dialog.GetCodProduto(), "P20");
    // Called directly, so the test does not wait for the timer that loads the list after a search.
    dialog.CarregarSemelhantes();
    ASSERT_EQ(dialog.Semelhantes->RecordCount(), 1);
    EXPECT_EQ(dialog.Semelhantes->FieldByName("FILHO").AsString().trimmed(), "P22");
    // Compared with the value in the grid and not with a number, so the two lists cannot drift
    // apart.
    EXPECT_DOUBLE_EQ(dialog.Semelhantes->FieldByName("NPRECOVENDA").AsFloat(), valor(1, "NPRECOVENDA").toDouble());
    EXPECT_EQ(dialog.Semelhantes->FieldByName("E_TABELA").AsString(), valor(1, "E_TABELA").toString());
    SetCarregadorSemelhantes(nullptr);
}

// Two separate rules on one dialog: the box that hides products without stock, and the barcode
// search that empties its text box so that the next reading does not land after the old one.
TEST_F(PesquisaProdutoDialog, HideWithoutStockAndBarcodeClearsForTheNextRead)
{
    TfrmDlgPesquisaProduto dialog;
    // Shown by hand, as this dialog was not opened with the option that brings the box up.
    dialog.chkOcultarSemEstoque->show();
    dialog.chkOcultarSemEstoque->setChecked(true);
    Pesquisar(dialog, cpDescricao, "%PAR%");
    // Without the box the same text also finds P21, whose stock in sector 1 the fixture set to 0.
    EXPECT_EQ(Codigos(dialog), (QStringList{"P22", "P20", "P25"}));  // ESPARRAMADO has none

    Pesquisar(dialog, cpCodBarras, "7890000000200");
    EXPECT_EQ(Codigos(dialog), QStringList{"P20"});
    EXPECT_TRUE(dialog.edtWhat->text().isEmpty());
}

// Order 6 is the other company's purchase of the same code: not awaited in this company; item 7
// has no unit factor.
TEST_F(PesquisaProdutoDialog, ProjectionOfApprovedPurchaseOrdersIsRefreshed)
{
    // For P20 only item 1 counts at first: 3 times its factor 2 gives 6. Item 2 waits because
    // order 2 has status 'A', item 3 has status 'C', order 5 has type 'R' and order 6 belongs to
    // company 2. The 100 of order 6 is large enough to stand out if it slipped in.
    Exec(R"(
        insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA) values (1, 'C', 'P', '1');
        insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA) values (2, 'C', 'A', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (1, 1, 'P20', 3, 'E', 2);
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (2, 2, 'P20', 5, 'E', 1);
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (3, 1, 'P20', 9, 'C', 1);
        insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA) values (3, 'C', 'P', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (4, 3, 'P21', 2, 'C', 1);
        insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA) values (4, 'C', 'P', '1');
        insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA) values (5, 'R', 'P', '1');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (5, 5, 'P20', 7, 'E', 1);
        insert into PEDIDOS (ID, TIPO, STATUS, ACODEMPRESA) values (6, 'C', 'P', '2');
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (6, 6, 'P20', 100, 'E', 1);
        insert into ITEMSPEDIDO (ID, PEDIDO_ID, PRODUTO_ID, QTDE, STATUS, NUNID_TRANS) values (7, 1, 'P22', 4, 'E', null);
        commit;
    )");
    // Orders 3 and 4 are open but expect nothing (an item received, no items); order 5 is a service order.
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("QTDE_AG_CHEGADA").AsFloat(), 6);
    Pesquisar(dialog, cpDescricao, "ESPARRAMADO");
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("QTDE_AG_CHEGADA").AsFloat(), 0);
    // An item without its unit factor counts in units, as in the similar-products list.
    Pesquisar(dialog, cpDescricao, "MOTOR DE PAR");
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("QTDE_AG_CHEGADA").AsFloat(), 4);

    // Order 2 now counts too: 6 plus 5 times 1 gives 11. The same dialog must see it on its next
    // search.
    Exec("update PEDIDOS set STATUS = 'P' where ID = 2; commit;");
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    // Two orders now await P20, and it must still come as a single row.
    EXPECT_EQ(Codigos(dialog), QStringList{"P20"});
    EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("QTDE_AG_CHEGADA").AsFloat(), 11);
    // The blue font of the row awaiting arrival.
    const int coluna = 0;
    EXPECT_EQ(dialog.CoresCelulaResultado(0, coluna).Fonte, QColor(Qt::blue));
}

// A code search lists by code (the code's index serves it); the other fields by description; a
// column the clerk ordered by stays for the next searches.
TEST_F(PesquisaProdutoDialog, CodeSearchListsByCodeUntilTheClerkOrders)
{
    // P23 is the one to watch: its description, CAIXA, puts it first by description, while its
    // code puts it fourth. The inactive P24 never comes.
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    Pesquisar(dialog, cpCodigo, "P2");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P20", "P21", "P22", "P23", "P25"}));
    // A search by another field in between shows that the order by code is chosen anew for each
    // search and is not simply left over.
    Pesquisar(dialog, cpDescricao, "%PAR%");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P21", "P22", "P20", "P25"}));
    Pesquisar(dialog, cpCodigo, "P2");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P20", "P21", "P22", "P23", "P25"}));

    const int descricao = ColunaDoCampo(dialog, QStringLiteral("ADESCRICAO"));
    ASSERT_GE(descricao, 0);
    // From here on the clerk's choice wins: the code search that follows would list P20 first by
    // its own rule, but must keep P23 first.
    dialog.OrderByColumn(descricao);
    EXPECT_EQ(Codigos(dialog), (QStringList{"P23", "P21", "P22", "P20", "P25"}));
    Pesquisar(dialog, cpCodigo, "P2");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P23", "P21", "P22", "P20", "P25"}));
}

// The barcode search lists by description, and the clerk's click on the description turns it, as
// every other search does.
TEST_F(PesquisaProdutoDialog, BarcodeSearchListsByDescription)
{
    // The new barcodes run P20, P25, P21, P22, unlike the descriptions, so a list sorted by
    // barcode would fail the check.
    Exec(R"(
        update PRODUTOS set ACODBARRAS = '7890000000201' where ACODPRODUTO = 'P25';
        update PRODUTOS set ACODBARRAS = '7890000000202' where ACODPRODUTO = 'P21';
        update PRODUTOS set ACODBARRAS = '7890000000203' where ACODPRODUTO = 'P22';
        commit;
    )");
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    Pesquisar(dialog, cpCodBarras, "78900000002");
    EXPECT_EQ(Codigos(dialog), (QStringList{"P21", "P22", "P20", "P25"}));
    const int descricao = ColunaDoCampo(dialog, QStringLiteral("ADESCRICAO"));
    ASSERT_GE(descricao, 0);
    // A barcode search clears the text for the next read. The first click orders by the column, the
    // second turns it.
    dialog.edtWhat->setText("78900000002");
    dialog.OrderByColumn(descricao);
    EXPECT_EQ(Codigos(dialog), (QStringList{"P21", "P22", "P20", "P25"}));
    dialog.edtWhat->setText("78900000002");
    // Turned round, the list is the exact reverse: P25, P20, P22, P21.
    dialog.OrderByColumn(descricao);
    EXPECT_EQ(Codigos(dialog), (QStringList{"P25", "P20", "P22", "P21"}));
}

// Checks that a search without text does not read the whole table at once, and that the memory
// held for the rows is given back when the result closes.
TEST_F(PesquisaProdutoDialog, BlankSearchReadsOnePageOnly)
{
    InserirProdutos("M", "MASSA", 3000);
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    Pesquisar(dialog, cpDescricao, "");
    ASSERT_TRUE(dialog.HasResult());
    // RecordCount tells the rows read so far, not the rows that match. It stays under 3000 until
    // Last, below, reads to the end.
    EXPECT_LT(dialog.Query1->RecordCount(), 3000);
    EXPECT_FALSE(dialog.Query1->Eof());
    dialog.Query1->Last();
    // The 3000 inserted here and the 8 of the fixtures that a blank search finds.
    EXPECT_EQ(dialog.Query1->RecordCount(), 3000 + 8);
    const qint64 lidos = dialog.Query1->HeldBytes();
    // A low floor of 40 bytes a row, 120,000 in all, to show that HeldBytes really counts the rows
    // before the checks that it falls.
    EXPECT_GT(lidos, 3000 * 40);

    // The next search closes this result first: its rows, and what kept track of them, are given back.
    dialog.Query1->AfterClose = [&dialog, anterior = dialog.Query1->AfterClose](TDataSet& dados) {
        // The handler that was there before is captured ahead of the replacement and still runs
        // first, so the dialog's own work on closing is not lost; an unset one is skipped.
        if (anterior)
            anterior(dados);
        EXPECT_EQ(dados.HeldBytes(), 0);
    };
    Pesquisar(dialog, cpCodigo, "P20");
    EXPECT_EQ(Codigos(dialog), QStringList{"P20"});
    // One row against more than 3000: a quarter leaves ample room and still fails if the old rows
    // were kept.
    EXPECT_LT(dialog.Query1->HeldBytes(), lidos / 4);
    dialog.Query1->Close();
    EXPECT_EQ(dialog.Query1->HeldBytes(), 0);
}

// The dialog opens inside a 1366x768 screen less its task bar, no wider than a narrower screen
// (down to a 1024-pixel station's), and at 1024x728 its buttons and the navigator still lie whole
// inside the window.
TEST_F(PesquisaProdutoDialog, FitsTheStationScreen)
{
    TfrmDlgPesquisaProduto dialog;
    EXPECT_LE(dialog.width(), 1366);
    EXPECT_LE(dialog.height(), 728);
    ASSERT_TRUE(dialog.screen());
    // The bound is the screen's free width but never below 1024: a screen with 1280 free allows
    // 1280, one with 800 allows 1024.
    EXPECT_LE(dialog.width(), std::max(dialog.screen()->availableGeometry().width(), 1024));
    EXPECT_GE(dialog.width(), 1024);
    // The dialog's own size comes first, then the small one. dialog.size() is read when the list
    // is built, so the later resize does not change it.
    for (const QSize size : {dialog.size(), QSize(1024, 728)}) {
        dialog.resize(size);
        dialog.show();
        QCoreApplication::processEvents();
        // Fails if a minimum size of the window or of its contents keeps the dialog from shrinking
        // to the size asked for.
        EXPECT_EQ(dialog.size(), size);
        for (QWidget* control : std::initializer_list<QWidget*>{dialog.btnOk, dialog.btnCancela, dialog.btnAjuda,
                                                                dialog.DBNavigator1, dialog.DBGrid1}) {
            // The position is translated to the dialog's own coordinates, because a control inside
            // a panel knows its place only relative to that panel.
            const QRect at(control->mapTo(&dialog, QPoint(0, 0)), control->size());
            EXPECT_TRUE(dialog.rect().contains(at)) << control->objectName().toStdString() << " at "
                                                    << size.width() << "x" << size.height();
        }
    }
    dialog.reject();
}

// Two ways of opening: with the station index at -1 the dialog takes up the last search, field and
// text; with a fixed index it opens on that field, although a last search is still stored.
TEST_F(PesquisaProdutoDialog, OpensOnTheStationFieldOrTheLastSearch)
{
    // Field position 6 is "Descrição Marca", as the combo shows below.
    GetLocalConfig().WriteString("Pesquisas.DlgPesquisaProduto", EncodeLastSearch({6, "BOS"}));
    {
        GetLocalConfig().SetIndiceCampoPesquisaProduto(-1);
        TfrmDlgPesquisaProduto dialog;
        dialog.show();
        EXPECT_EQ(dialog.cboCampo->currentText(), "Descrição Marca");
        EXPECT_EQ(dialog.edtWhat->text(), "BOS");
        // The text comes back selected, so the clerk's first key replaces it.
        EXPECT_EQ(dialog.edtWhat->selectedText(), "BOS");
        EXPECT_EQ(dialog.edtWhat->maxLength(), 60);
        // The additional references belong to the reference field, so the box is disabled here and
        // enabled further down, where the field is "Referência".
        EXPECT_FALSE(dialog.chkRefAdicionais->isEnabled());
        dialog.reject();
    }
    // The fixed field outranks the stored search on the brand.
    GetLocalConfig().SetIndiceCampoPesquisaProduto(3);
    GetLocalConfig().WriteBool(kChavePesquisarRefAdic, true);
    TfrmDlgPesquisaProduto dialog;
    dialog.show();
    EXPECT_EQ(dialog.cboCampo->currentText(), "Referência");
    EXPECT_TRUE(dialog.chkRefAdicionais->isChecked());
    EXPECT_TRUE(dialog.chkRefAdicionais->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), dialog.edtWhat);

    // F7 chooses the brand code: digits only.
    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    // FormKeyDown answers true when it has taken the key as a command. The event is handed to it
    // directly, so the result does not depend on which control has the focus.
    EXPECT_TRUE(dialog.FormKeyDown(f7));
    EXPECT_EQ(dialog.Campo(), cpCodMarca);
    EXPECT_EQ(dialog.edtWhat->Options(), foNumeric);
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    EXPECT_TRUE(dialog.FormKeyDown(f9));
    EXPECT_EQ(dialog.Campo(), cpFabricante);
}

// The visibility of the detail boxes depends on the options given before the dialog is shown and
// on the company's parameters, so a new dialog is opened for each situation.
TEST_F(PesquisaProdutoDialog, StockAndPriceFieldsFollowOptionsAndRights)
{
    TfrmDlgPesquisaProduto dialog;
    dialog.SetOpcoes(opExibirEstoque);
    dialog.show();
    EXPECT_TRUE(dialog.DetailEdit("NESTOQATUAL")->isVisible());
    EXPECT_FALSE(dialog.DetailEdit("NIPI_VENDA")->isVisible());  // company 1 is not an industry
    EXPECT_FALSE(dialog.DetailEdit("NPRECO_A")->isVisible());    // no right to see prices A and B
    // Opened without any option: the stock boxes stay hidden.
    TfrmDlgPesquisaProduto sem;
    sem.show();
    EXPECT_FALSE(sem.DetailEdit("NESTOQATUAL_DISP_VENDAS")->isVisible());
    // This parameter opens prices A and B. Their versions with IPI stay hidden, since that also
    // takes a company that equals an industry.
    SetParametro("EXIBIR_PRECOS_AB = 'T'");
    TfrmDlgPesquisaProduto ab;
    ab.show();
    EXPECT_TRUE(ab.DetailEdit("NPRECO_B")->isVisible());
    EXPECT_FALSE(ab.DetailEdit("NPRECO_B_IPI")->isVisible());
}

// The prices with IPI are read where the company is an industry's equal, whose panel shows them;
// elsewhere no product's row carries them.
TEST_F(PesquisaProdutoDialog, PricesWithIpiAreReadWhereThePanelShowsThem)
{
    Exec(QStringLiteral("update PRODUTOS set NIPI_VENDA = 10, NPRECOVENDALIQ = 2.25 where ACODPRODUTO = 'P20'; commit;"));
    // The false round comes first, so the fields are shown to be absent before they are asked for.
    for (const bool industria : {false, true}) {
        SCOPED_TRACE(industria);
        Exec(QStringLiteral("update CADEMP set EQUIPARADA_INDUSTRIA = '%1'; commit;").arg(industria ? QStringLiteral("T") : QStringLiteral("F")));
        // The companies are read again, because the update went straight to the table; the check
        // after it makes sure that the new flag arrived.
        Empresas().OpenAll();
        ASSERT_EQ(Empresas().GetEquiparadaIndustria(), industria);
        TfrmDlgPesquisaProduto dialog;
        dialog.show();
        Pesquisar(dialog, cpCodigo, "P20");
        ASSERT_EQ(Codigos(dialog), QStringList{"P20"});
        EXPECT_EQ(dialog.DetailEdit("NPRECO_VP_IPI")->isVisible(), industria);
        // The fields must be absent from the result itself and not merely hidden on the panel.
        for (const char* nome : {"NPRECO_VV_IPI", "NPRECO_VP_IPI", "NPRECO_A_IPI", "NPRECO_B_IPI", "NPRECO_AV_IPI",
                                 "NPRECO_AP_IPI"})
            EXPECT_EQ(dialog.Query1->FindField(QString::fromLatin1(nome)) != nullptr, industria) << nome;
        if (industria) {
            EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("NPRECO_VP_IPI").AsFloat(), 2.75);   // 2.50 + 10 %
            EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName("NPRECO_VV_IPI").AsFloat(), 2.48);   // 2.475, rounded up
            // The box shows the price with the decimal comma, 2,75 for 2.75.
            EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.DetailEdit("NPRECO_VP_IPI"))->text(), QStringLiteral("2,75"));
        }
    }
    // The company data is shared beyond this test, so the flag is taken off and read again.
    Exec(QStringLiteral("update CADEMP set EQUIPARADA_INDUSTRIA = 'F'; commit;"));
    Empresas().OpenAll();
}

// ---------------------------------------------------------------- Execute

// Chooses the first product found by `texto` and confirms, as the clerk does.
TScriptedModalSeam::TDialogScript Escolher(const QString& texto, bool confirmar = true, bool ocultar = false)
{
    // Captures by value: the script runs later, inside Execute, when the arguments of Escolher are
    // already gone.
    return [=](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgPesquisaProduto&>(shown);
        // Turns the box to the opposite of its state, so a caller that starts from a known setting
        // knows what should be remembered.
        if (ocultar)
            dialog.chkOcultarSemEstoque->setChecked(!dialog.chkOcultarSemEstoque->isChecked());
        PesquisaFixture::Pesquisar(dialog, cpDescricao, texto);
        if (confirmar)
            dialog.Confirm();
        else
            dialog.reject();
    };
}

// The two settings that decide what identifies a product, and the text expected in the bundle's
// "ident".
struct IdentCase {
    const char* name;
    const char* referenciaOuCodigo;
    bool codBarras;
    QString ident;
};

TEST_F(PesquisaProdutoDialog, BundleCarriesTheProductAndItsIdentification)
{
    // The reference comes first when the company identifies by it, even with barcodes in use at
    // the station. Otherwise the barcode counts if the station uses it, and the code is what
    // remains.
    const IdentCase cases[] = {{"ByReference", "T", true, "XYZ"},
                               {"ByBarcode", "F", true, "7890000000200"},
                               {"ByCode", "F", false, "P20"}};
    for (const IdentCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetParametro(QStringLiteral("LREFERENCIAOUCODIGO = '%1'").arg(c.referenciaOuCodigo));
        // Both settings are written before Execute, since the identification is decided during the
        // call.
        GetLocalConfig().WriteBool("Dispositivos.UsarCodBarras", c.codBarras);
        TModalSeamScope seam;
        seam->ReplyDialog(Escolher("PARAFUSO SEX"));
        IBundlePtr produto;
        ASSERT_TRUE(TfrmDlgPesquisaProduto::Execute(produto, 0));
        EXPECT_EQ(produto->GetString("ident"), c.ident);
        EXPECT_EQ(produto->GetString("codigo"), "P20");
        EXPECT_EQ(produto->GetString("referencia"), "XYZ");
        EXPECT_EQ(produto->GetString("codigo_barras"), "7890000000200");
        EXPECT_EQ(produto->GetString("descricao"), "PARAFUSO SEXTAVADO");
        // Zero although sector 1 holds 10 of P20: this is not the sector's sellable stock.
        EXPECT_DOUBLE_EQ(produto->GetFloat("estoque"), 0);
        EXPECT_DOUBLE_EQ(produto->GetFloat("preco"), 2.5);
        EXPECT_TRUE(produto->Contains("localizacao"));
    }
}

// P22 has neither reference nor barcode, so each of the first two cases fails on the code that its
// settings ask for. In the third, P20 is identified by its reference and is accepted.
TEST_F(PesquisaProdutoDialog, SellableProductsNeedTheIdentifyingCode)
{
    struct Case {
        const char* referenciaOuCodigo;
        bool codBarras;
        const char* texto;
        QString erro;
    } cases[] = {
        {"T", false, "MOTOR DE PAR",
         "Atenção! O produto selecionado foi cadastrado sem referência, portanto não é possível incluí-lo"},
        {"F", true, "MOTOR DE PAR",
         "Atenção! O produto selecionado foi cadastrado sem código de barras, portanto não é possível incluí-lo"},
        {"T", true, "PARAFUSO SEX", ""},
    };
    for (const Case& c : cases) {
        SetParametro(QStringLiteral("LREFERENCIAOUCODIGO = '%1'").arg(c.referenciaOuCodigo));
        GetLocalConfig().WriteBool("Dispositivos.UsarCodBarras", c.codBarras);
        // Starts at false while the script turns the box on, so the stored value tells afterwards
        // whether Execute came as far as writing it.
        GetLocalConfig().WriteBool(kChaveOcultarEstoqueZero, false);
        TModalSeamScope seam;
        seam->ReplyDialog(Escolher(c.texto, true, true));
        IBundlePtr produto;
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(TfrmDlgPesquisaProduto::Execute(produto, opApenasVendaveis | opOcultarSemEstoque));
            EXPECT_TRUE(GetLocalConfig().ReadBoolDef(kChaveOcultarEstoqueZero, false));
            continue;
        }
        try {
            TfrmDlgPesquisaProduto::Execute(produto, opApenasVendaveis | opOcultarSemEstoque);
            // Reached only when Execute returns without throwing. Without this line a missing
            // error would go unnoticed.
            ADD_FAILURE() << "no error for " << c.texto;
        } catch (const EValidationError& error) {
            EXPECT_EQ(error.Message(), c.erro);
        }
        // The bundle is filled before the product is refused, so a caller that catches the error
        // still finds P22 in it.
        EXPECT_EQ(produto->GetString("codigo"), "P22");  // the bundle stays filled
        EXPECT_FALSE(GetLocalConfig().ReadBoolDef(kChaveOcultarEstoqueZero, false));  // not written after the error
    }
}

TEST_F(PesquisaProdutoDialog, HideWithoutStockIsRememberedAlsoOnCancel)
{
    GetLocalConfig().WriteBool(kChaveOcultarEstoqueZero, false);
    TModalSeamScope seam;
    bool mostrado = false;
    seam->ReplyDialog([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgPesquisaProduto&>(shown);
        // Asks whether the box would be seen with the dialog open, so the answer does not depend
        // on whether the seam has really put the dialog on screen.
        mostrado = dialog.chkOcultarSemEstoque->isVisibleTo(&dialog);
        dialog.chkOcultarSemEstoque->setChecked(true);
        dialog.reject();
    });
    IBundlePtr produto;
    EXPECT_FALSE(TfrmDlgPesquisaProduto::Execute(produto, opOcultarSemEstoque));
    EXPECT_TRUE(mostrado);
    // After a cancel the caller gets a bundle all the same, with nothing in it.
    EXPECT_EQ(produto->Count(), 0);
    EXPECT_TRUE(GetLocalConfig().ReadBoolDef(kChaveOcultarEstoqueZero, false));

    // Without the option the box is neither shown nor written.
    seam->ReplyDialog([&](QDialog& shown) {
        auto& dialog = dynamic_cast<TfrmDlgPesquisaProduto&>(shown);
        mostrado = dialog.chkOcultarSemEstoque->isVisibleTo(&dialog);
        // The box is set to the opposite of the stored value, so a write would turn the setting to
        // false and fail the last check.
        dialog.chkOcultarSemEstoque->setChecked(false);
        dialog.reject();
    });
    EXPECT_FALSE(TfrmDlgPesquisaProduto::Execute(produto, 0));
    EXPECT_FALSE(mostrado);
    EXPECT_TRUE(GetLocalConfig().ReadBoolDef(kChaveOcultarEstoqueZero, false));
}

// The same call with the same options, by two users. With COD_CLIENTE 4 the supervisor's options
// are replaced by 7, whatever the caller asked for, while the other user keeps those given.
TEST_F(PesquisaProdutoDialog, SupervisorInEditionFourSearchesWithOptionsSeven)
{
    SetParametro("COD_CLIENTE = 4");
    struct Case {
        const char* usuario;
        int esperado;
    } cases[] = {{"SUPERVISOR", 7}, {"ADMIN", opApenasServicos}};
    for (const Case& c : cases) {
        // Finding the user by name also makes it the one the dialog goes by, so it must come
        // before Execute.
        ASSERT_TRUE(Usuarios().FindByNome(c.usuario));
        TModalSeamScope seam;
        // Starts at a value that neither case expects, so a script that never ran cannot pass.
        int opcoes = -1;
        seam->ReplyDialog([&](QDialog& shown) {
            opcoes = dynamic_cast<TfrmDlgPesquisaProduto&>(shown).Opcoes();
            shown.reject();
        });
        IBundlePtr produto;
        TfrmDlgPesquisaProduto::Execute(produto, opApenasServicos);
        EXPECT_EQ(opcoes, c.esperado) << c.usuario;
    }
}

// ---------------------------------------------------------------- similar products

TEST_F(PesquisaProdutoDialog, GettersFollowTheSimilarGrid)
{
    // The loader reads the shop's similar-products table.
    SetCarregadorSemelhantes([this](TDataSet& destino, const QString& codigo, const IBundlePtr& opcoes,
                                    const QString& empresa) {
        // Checked inside the loader because these are the arguments that the dialog passes. The
        // pointer is tested first, so a missing bundle fails the check and is not dereferenced.
        EXPECT_TRUE(opcoes && opcoes->GetBoolean("apenas_sai_lista_precos"));
        EXPECT_EQ(empresa, "1");
        TIBSQL query(Connection().GetDatabase(), Connection().IBTransaction1);
        // The similar product is joined within the given company, so its price and stock are that
        // company's.
        query.SetSQL("select p.ACODPRODUTO, p.ADESCRICAO, p.AREFERENCIA, p.ACODBARRAS, p.NPRECOVENDA, p.NESTOQATUAL "
                     "from PRODUTOS_SEMELHANTES s join PRODUTOS p on p.ACODPRODUTO = s.ACODPRODUTO_SEMELHANTE "
                     "and p.ACODEMPRESA = :e where s.ACODPRODUTO = :c");
        query.ParamByName("e").SetAsVariant(empresa);
        query.ParamByName("c").SetAsVariant(codigo);
        for (query.ExecQuery(); !query.Eof(); query.Next()) {
            // The loader adds its rows to a dataset that the dialog has ready. Each row goes from
            // Append to Post, with the searched product as PAI and the similar one as FILHO.
            destino.Append();
            destino.FieldByName("PAI").SetValue(codigo);
            destino.FieldByName("FILHO").SetValue(query.Fields()[0].AsTrimString());
            destino.FieldByName("ADESCRICAO").SetValue(query.Fields()[1].AsTrimString());
            destino.FieldByName("AREFERENCIA").SetValue(query.Fields()[2].AsTrimString());
            destino.FieldByName("ACODBARRAS").SetValue(query.Fields()[3].AsTrimString());
            destino.FieldByName("NPRECOVENDA").SetValue(query.Fields()[4].AsVariant());
            destino.FieldByName("NESTOQATUAL").SetValue(query.Fields()[5].AsVariant());
            destino.Post();
        }
        query.Close();
    });
    Exec("insert into PRODUTOS_SEMELHANTES (ACODPRODUTO, ACODPRODUTO_SEMELHANTE) values ('P20', 'P22'); commit;");

    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    ASSERT_TRUE(dialog.HasResult());
    // A search does not load the similar products itself: it leaves the list empty and starts the
    // timer. Loading them directly also stops the timer, so they are not loaded a second time.
    EXPECT_TRUE(dialog.Semelhantes->IsEmpty());
    EXPECT_TRUE(dialog.tmrSemelhantes->isActive());
    dialog.CarregarSemelhantes();
    EXPECT_FALSE(dialog.tmrSemelhantes->isActive());
    ASSERT_FALSE(dialog.Semelhantes->IsEmpty());

    EXPECT_EQ(dialog.GetCodProduto(), "P20");
    // Switches to the other grid. From here on the getters answer for the row of the similar list,
    // P22, and no longer for P20.
    dialog.MudarDeGrid();
    EXPECT_TRUE(dialog.EmSemelhantes());
    EXPECT_EQ(dialog.GetCodProduto(), "P22");
    EXPECT_EQ(dialog.GetDescricao(), "MOTOR DE PAR");
    EXPECT_DOUBLE_EQ(dialog.GetPrecoVenda(), 4);
    TProductImageData data;
    dialog.GetProductImageData(data);
    EXPECT_EQ(data.Codigo, "P22");

    // A new search empties the similar list; Ctrl+F12 there has no product to show.
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    // The dialog still stands on the similar grid, which the search has emptied, so there is no
    // current product although the result has one.
    EXPECT_TRUE(dialog.Semelhantes->IsEmpty());
    TModalSeamScope seam;
    // Enabled by hand: no statistics command is registered here, and a disabled action would not
    // answer the trigger.
    dialog.actEstatisticas->setEnabled(true);
    dialog.actEstatisticas->trigger();
    ASSERT_EQ(seam->Messages().size(), 1u);
    EXPECT_EQ(seam->Messages()[0].Text, "Escolha um produto para ver as estatísticas");
    EXPECT_EQ(seam->Messages()[0].Title, "Estatísticas do Produto");
    dialog.MudarDeGrid();
    // Back on the result grid the getters answer for P20 again, which the new search found.
    EXPECT_FALSE(dialog.EmSemelhantes());
    EXPECT_EQ(dialog.GetCodProduto(), "P20");
    SetCarregadorSemelhantes(nullptr);
}

// The similar products come level after level from their loader; the list shows them by stock as a
// whole, the largest first and those without stock last.
TEST_F(PesquisaProdutoDialog, SimilarProductsAreListedByStockAsAWhole)
{
    SetCarregadorSemelhantes([](TDataSet& destino, const QString& codigo, const IBundlePtr&, const QString&) {
        // The levels arrive out of order on purpose. S4 has no stock value at all, which must sort
        // after the smallest number: 12, 9, 5, 2, then none.
        const std::pair<const char*, QVariant> niveis[] = {{"S1", 2}, {"S2", 9}, {"S3", 5}, {"S4", QVariant()}, {"S5", 12}};
        for (const auto& [filho, estoque] : niveis) {
            destino.Append();
            destino.FieldByName("PAI").SetValue(codigo);
            destino.FieldByName("FILHO").SetValue(QString::fromLatin1(filho));
            destino.FieldByName("NESTOQATUAL").SetValue(estoque);
            destino.Post();
        }
    });
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpCodigo, "P20");
    dialog.CarregarSemelhantes();
    QStringList filhos;
    // Read by row number, so what is checked is the order in which the list shows the rows.
    for (int row = 0; row < dialog.Semelhantes->RecordCount(); ++row)
        filhos << dialog.Semelhantes->ValueAt(row, dialog.Semelhantes->FieldByName("FILHO")).toString();
    EXPECT_EQ(filhos, (QStringList{"S5", "S2", "S3", "S1", "S4"}));
    SetCarregadorSemelhantes(nullptr);
}

// "Exibir apenas produtos com estoque" shows the rows of the open result whose total stock is above
// zero, without searching again (a product registered meanwhile does not come); it stays for the next
// searches and, taken off, gives the result back as it was.
TEST_F(PesquisaProdutoDialog, OnlyWithStockFiltersTheOpenResult)
{
    // The total stock in PRODUTOS is set, not the stock by sector that the fixture fills. P25 gets
    // 0.00005 and is still missing from the filtered list below: so small a remainder counts as no
    // stock.
    Exec("update PRODUTOS set NESTOQATUAL = 3 where ACODPRODUTO in ('P20', 'P22');"
         "update PRODUTOS set NESTOQATUAL = 0.00005 where ACODPRODUTO = 'P25'; commit;");
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    Pesquisar(dialog, cpDescricao, "%");
    const QStringList todos = Codigos(dialog);
    ASSERT_GT(todos.size(), 3);
    // Makes P22 the current row, to show below that filtering does not move the clerk to another
    // product.
    ASSERT_TRUE(dialog.Query1->Locate("ACODPRODUTO", "P22"));
    // Registered after the search and with stock 8. Its description, ARRUELA, would put it first,
    // so it would be noticed at once if the filter searched again.
    Exec("insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, NPRECOVENDA, TIPOPRODUTO, NESTOQATUAL)"
         "  values (26, 'P26', 'ARRUELA', 'UN', '1', 1, '1', 8);"
         "insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('1', 'P26', 1, 8);"
         "commit;");

    dialog.actApenasComEstoque->trigger();
    EXPECT_TRUE(dialog.actApenasComEstoque->isChecked());
    EXPECT_EQ(dialog.GetCodProduto(), "P22");
    EXPECT_EQ(dialog.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(Codigos(dialog), (QStringList{"P22", "P20"}));
    dialog.actApenasComEstoque->trigger();
    // The same codes in the same order, and still without P26.
    EXPECT_EQ(Codigos(dialog), todos);

    dialog.actApenasComEstoque->trigger();
    Pesquisar(dialog, cpDescricao, "%");
    // This is a real search with the filter on, so P26 comes now.
    EXPECT_EQ(Codigos(dialog), (QStringList{"P26", "P22", "P20"}));
}

// Page Up, Page Down and the arrows typed in "Aplicação / Observação" walk the result; a click on the
// dialog's free area moves between the search text and "Aplicação / Observação", as Alt+A does.
TEST_F(PesquisaProdutoDialog, ApplicationTextKeysWalkTheResultAndAFreeClickSwitchesTheText)
{
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    Pesquisar(dialog, cpDescricao, "%");
    dialog.Query1->Last();
    // Read after Last, since RecordCount counts the rows fetched so far.
    const int linhas = dialog.Query1->RecordCount();  // fewer than a page
    ASSERT_GT(linhas, 3);
    dialog.Query1->First();
    // Each key starts from the row where the one before it stopped: from row 1, Down goes to 2,
    // Page Down to the last, Up to the one before it and Page Up back to 1. The order of the table
    // therefore matters.
    const struct {
        Qt::Key tecla;
        int linha;
    } teclas[] = {{Qt::Key_Down, 2}, {Qt::Key_PageDown, linhas}, {Qt::Key_Up, linhas - 1}, {Qt::Key_PageUp, 1}};
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.tecla);
        // Given back before each key, so every key is typed from this box wherever the previous
        // one left the focus.
        dialog.edtAplicacao->setFocus();
        QTest::keyClick(QApplication::focusWidget(), t.tecla);
        EXPECT_EQ(dialog.Query1->RecNo(), t.linha);
    }

    QPoint livre;
    // Looks for a point that no child covers, in steps of 3 pixels, and does not rely on fixed
    // coordinates that a new layout would break. It starts at 2 because a point at 0, 0 counts as
    // null, which here means that none was found yet.
    for (int y = 2; y < dialog.height() && livre.isNull(); y += 3)
        for (int x = 2; x < dialog.width() && livre.isNull(); x += 3)
            if (!dialog.childAt(x, y))
                livre = QPoint(x, y);
    ASSERT_FALSE(livre.isNull());
    // The starting side is fixed, so the first click must go to the application text and the
    // second must come back.
    dialog.edtWhat->setFocus();
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, livre);
    EXPECT_TRUE(dialog.edtAplicacao->hasFocus());
    QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, livre);
    EXPECT_TRUE(dialog.edtWhat->hasFocus());
}

// The row indicator shows the current row's arrow and no numbers, which would not fit: rows 10 to 13
// look like row 2, not like a "1".
TEST_F(PesquisaProdutoDialog, TheRowIndicatorShowsNoNumbers)
{
    // Fifteen rows, so that rows with numbers of two digits exist.
    InserirProdutos("Q", "QUADRO", 15);
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 900);
    dialog.show();
    Pesquisar(dialog, cpDescricao, "QUADRO");
    QCoreApplication::processEvents();
    QHeaderView* indicador = dialog.DBGrid1->verticalHeader();
    // Row 13, index 12, must lie whole inside the indicator; a strip cut from outside the picture
    // would not show what was painted.
    ASSERT_LE(indicador->sectionViewportPosition(12) + indicador->sectionSize(12), indicador->viewport()->height());
    const QImage imagem = indicador->viewport()->grab().toImage();
    // Cuts one row's strip, at full width, out of the single picture taken above.
    const auto linha = [&](int row) {
        return imagem.copy(QRect(0, indicador->sectionViewportPosition(row), indicador->viewport()->width(),
                                 indicador->sectionSize(row)));
    };
    for (int row = 9; row <= 12; ++row)
        EXPECT_EQ(linha(row), linha(1)) << "row " << row + 1;
    // Row 1 is the current one and carries the arrow. The difference also proves that the picture
    // is not simply blank everywhere.
    EXPECT_NE(linha(0), linha(1));
}

// The audit and statistics actions open dialogs through commands registered by name. With no such
// command they stay disabled, while updating the photos needs none.
TEST_F(PesquisaProdutoDialog, ActionsOfLaterDialogsWaitForTheirRegistration)
{
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    EXPECT_FALSE(dialog.actAuditoria->isEnabled());
    EXPECT_FALSE(dialog.actEstatisticas->isEnabled());
    EXPECT_TRUE(dialog.actAtualizarFotos->isEnabled());

    QString codigo;
    // Registered before the second dialog is built. The command stands in for the real dialog and
    // keeps the code that it is handed.
    FormRegistry().RegisterCommand("TfrmDlgEstatisticaProduto.Execute",
                                   [&](const IBundlePtr& args) { codigo = args->GetString("codigo"); });
    TfrmDlgPesquisaProduto registrado;
    Pesquisar(registrado, cpDescricao, "PARAFUSO SEX");
    EXPECT_TRUE(registrado.actEstatisticas->isEnabled());
    registrado.actEstatisticas->trigger();
    EXPECT_EQ(codigo, "P20");
    // The command refers to a local variable of this test, so it must be gone before the test
    // ends.
    FormRegistry().Clear();
}

// Goes through the launcher that other screens use, and checks that its searches follow the rules
// of the dialog's Execute: the options given, the identifying code and the supervisor's options.
TEST_F(PesquisaProdutoDialog, PurchaseRequestsSearchWithTheDialogsOwnOptionsAndChecks)
{
    // Emptied first, so the launcher found afterwards can only be the one that the registration
    // installed.
    SetPesquisaProdutoLauncher(nullptr);
    RegisterPesquisaProduto();
    const TPesquisaProdutoLauncher pesquisa = GetPesquisaProdutoLauncher();
    ASSERT_TRUE(pesquisa);
    SetParametro(QStringLiteral("LREFERENCIAOUCODIGO = 'T'"));
    GetLocalConfig().WriteBool("Dispositivos.UsarCodBarras", false);
    TModalSeamScope seam;
    int opcoes = -1;
    // Notes the options and then hands the same dialog to the script of Escolher, which searches
    // and confirms.
    seam->ReplyDialog([&](QDialog& shown) {
        opcoes = dynamic_cast<TfrmDlgPesquisaProduto&>(shown).Opcoes();
        Escolher("PARAFUSO SEX")(shown);
    });
    EXPECT_EQ(pesquisa(10), QStringLiteral("P20"));
    EXPECT_EQ(opcoes, 10);
    // A sellable product without the reference that identifies it is refused.
    seam->ReplyDialog(Escolher("MOTOR DE PAR"));
    try {
        // The refusal leaves the launcher as an exception and not as an empty code, which is what
        // a cancel gives further down.
        pesquisa(10);
        ADD_FAILURE() << "a product without reference was taken";
    } catch (const EValidationError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Atenção! O produto selecionado foi cadastrado sem referência, "
                                                  "portanto não é possível incluí-lo"));
    }
    // The supervisor of edition 4 searches with options 7.
    SetParametro("COD_CLIENTE = 4");
    ASSERT_TRUE(Usuarios().FindByNome("SUPERVISOR"));
    seam->ReplyDialog([&](QDialog& shown) {
        opcoes = dynamic_cast<TfrmDlgPesquisaProduto&>(shown).Opcoes();
        shown.reject();
    });
    EXPECT_EQ(pesquisa(10), QString());
    // The 10 that was asked for gives way to 7.
    EXPECT_EQ(opcoes, 7);
    SetPesquisaProdutoLauncher(nullptr);
    FormRegistry().Clear();
}

// Here RegisterPesquisaProduto registers the real audit command, and the action is followed up to
// the title of the window it opens.
TEST_F(PesquisaProdutoDialog, AuditActionShowsTheStockAuditOfTheProductFound)
{
    // One stock movement of P20, so the audit of this product has a row to work on.
    Exec(QStringLiteral(R"(
        insert into MOVESTOQ (DIMPLANTACAO, ACODEMPRESA, ACODPRODUTO, SETOR_ID, ATIPOMOV, NQTDEMOV, ACODUSUARIO)
          values ('2026-03-01 10:00', '1', 'P20', 1, 'I', 5, 1);
        commit;)"));
    ASSERT_TRUE(Usuarios().FindByNome("ADMIN"));  // every right, the audit's too
    // The user and the registration come before the dialog, whose audit action must be enabled
    // after the search.
    RegisterPesquisaProduto();
    TfrmDlgPesquisaProduto dialog;
    Pesquisar(dialog, cpDescricao, "PARAFUSO SEX");
    ASSERT_TRUE(dialog.actAuditoria->isEnabled());
    TModalSeamScope seam;
    QString titulo;
    seam->ReplyDialog([&](QDialog& shown) {
        titulo = shown.windowTitle();
        shown.reject();
    });
    dialog.actAuditoria->trigger();
    ASSERT_EQ(seam->Dialogs().size(), 1u);  // the preview of the product's movements
    EXPECT_TRUE(titulo.contains("AUDITORIA DO ESTOQUE")) << titulo.toStdString();
    FormRegistry().Clear();
}

// "ABC" is registered in both companies, each with its own price and stock: a search finds only the
// current company's product, with that company's price and stock.
TEST_F(PesquisaProdutoDialog, ACodeSharedByTwoCompaniesShowsTheCurrentCompanysNumbers)
{
    // Company 2 needs its row in TABPARAM, as products of a company without parameters are left
    // out of a search. Its stock of ABC, 77, differs from the 10 of company 1.
    Exec(QStringLiteral(R"(
        insert into TABPARAM (ACODEMPRESA, COD_CLIENTE, TEMA_SISTEMA) values ('2', 0, 0);
        insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('2', 'ABC', 1, 77);
        insert into PRODUTOS_ESTOQUE (ACODEMPRESA, ACODPRODUTO, SETOR_ID, NESTOQATUAL) values ('2', '000099', 1, 3);
        commit;
    )"));
    Config().Load();
    // ABC must be found in each company with that company's own description, stock and price.
    // 000099 is asked for in company 1 and 000010 in company 2, where neither may be found
    // although the other company has it.
    const struct {
        int empresa;
        QString codigo;
        QStringList codigos;
        QString descricao;
        double estoque, preco;
    } cases[] = {{1, "ABC", {"ABC"}, "PASTILHA DE FREIO", 10, 80},
                 {1, "000099", {}, "", 0, 0},
                 {2, "ABC", {"ABC"}, "PASTILHA DA OUTRA LOJA", 77, 81},
                 {2, "000010", {}, "", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.empresa).arg(c.codigo).toStdString());
        // Changes the current company, and comes before the dialog is built and searches.
        ASSERT_TRUE(Empresas().OpenByKey(c.empresa));
        TfrmDlgPesquisaProduto dialog;
        Pesquisar(dialog, cpCodigo, c.codigo);
        EXPECT_EQ(Codigos(dialog), c.codigos);
        if (c.codigos.isEmpty())
            continue;
        EXPECT_EQ(dialog.Query1->FieldByName(QStringLiteral("ADESCRICAO")).AsString().trimmed(), c.descricao);
        EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName(QStringLiteral("NESTOQATUAL_DISP_VENDAS")).AsFloat(), c.estoque);
        EXPECT_DOUBLE_EQ(dialog.Query1->FieldByName(QStringLiteral("NPRECOVENDA")).AsFloat(), c.preco);
    }
    Empresas().OpenAll();
}

// A new search paints each detail box once, with the new product or empty when none is found (not
// emptied first and filled after), and leaves the blank photos alone. The boxes stay silver,
// read-only and selectable; the grid's plain cells keep the colours of their rows.
TEST_F(PesquisaProdutoDialog, ANewSearchPaintsEachBoxOnceAndTheRowsInTheirColours)
{
    TfrmDlgPesquisaProduto dialog;
    dialog.resize(1180, 800);
    dialog.show();
    // Starts on P25, so the first search below really changes the box, from P25 to P20.
    Pesquisar(dialog, cpCodigo, "P25");
    QApplication::processEvents();
    auto* codigo = qobject_cast<QLineEdit*>(dialog.DetailEdit(QStringLiteral("ACODPRODUTO")));
    ASSERT_NE(codigo, nullptr);
    EXPECT_EQ(codigo->text(), QStringLiteral("P25"));
    // The counters are attached after the first result has been painted, and they are set to zero
    // before each search.
    TPaintCounter caixa(codigo);
    TPaintCounter foto(dialog.fmeThumbnails->Image(1));
    const struct {
        const char* texto;
        const char* mostrado;
    } buscas[] = {{"P2", "P20"}, {"NADA", ""}};
    for (const auto& busca : buscas) {
        SCOPED_TRACE(busca.texto);
        caixa.Paints = foto.Paints = 0;
        Pesquisar(dialog, cpCodigo, QString::fromLatin1(busca.texto));
        // Lets the pending painting happen before the counters are read.
        QApplication::processEvents();
        EXPECT_EQ(codigo->text(), QString::fromLatin1(busca.mostrado));
        // Exactly one. Emptying the box, painting it and then filling it would give 2, which the
        // clerk sees as a flicker; 0 would mean that the new text was never painted.
        EXPECT_EQ(caixa.Paints, 1);
        EXPECT_EQ(foto.Paints, 0);
    }

    Pesquisar(dialog, cpCodigo, "P2");
    QApplication::processEvents();
    EXPECT_TRUE(codigo->isReadOnly());
    codigo->selectAll();
    EXPECT_EQ(codigo->selectedText(), QStringLiteral("P20"));
    // Taken near the right edge at half height, away from the short code on the left, so it shows
    // the background of the box.
    EXPECT_EQ(codigo->grab().toImage().pixelColor(codigo->width() - 5, codigo->height() / 2), QColor(192, 192, 192));

    // P21, second and not selected: no sellable stock (red letters), a price never updated (yellow).
    ASSERT_EQ(Codigos(dialog).value(1), QStringLiteral("P21"));
    const int coluna = ColunaDoCampo(dialog, QStringLiteral("ADESCRICAO"));
    ASSERT_GE(coluna, 0);
    // The colours chosen for the row are checked first and the painted cell after them, which
    // tells a wrong rule from a wrong painting.
    const TCoresCelula cores = dialog.CoresCelulaResultado(1, coluna);
    ASSERT_EQ(cores.Fonte, QColor(Qt::red));
    ASSERT_EQ(cores.Fundo, kFundoPrecoDesatualizado);
    const QRect celula = dialog.DBGrid1->visualRect(dialog.DBGrid1->model()->index(1, coluna));
    const QImage grade = dialog.DBGrid1->viewport()->grab().toImage();
    // One pixel inside the corner, where the background shows and no letter reaches.
    EXPECT_EQ(grade.pixelColor(celula.left() + 1, celula.top() + 1), kFundoPrecoDesatualizado);
    // Pure red alone is counted, so the blended edges of the letters do not matter; any solid
    // stroke gives more than zero.
    int vermelhos = 0;
    for (int y = celula.top(); y <= celula.bottom(); ++y)
        for (int x = celula.left(); x <= celula.right(); ++x)
            vermelhos += grade.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(vermelhos, 0);

    // The next result's rows have their own colours: P21 comes first where P20 was.
    EXPECT_NE(dialog.CoresCelulaResultado(0, coluna).Fonte, QColor(Qt::red));
    // P21 moves from row 1 to row 0, where P20 was not red. Colours kept by row number from the
    // last result would show up here.
    Pesquisar(dialog, cpCodigo, "P21");
    QApplication::processEvents();
    ASSERT_EQ(Codigos(dialog), QStringList{"P21"});
    EXPECT_EQ(dialog.CoresCelulaResultado(0, coluna).Fonte, QColor(Qt::red));
}

}  // namespace
