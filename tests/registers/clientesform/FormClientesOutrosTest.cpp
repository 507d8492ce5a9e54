/*
 * Covers the client form's remaining pages (further data, employer and the hidden credit page)
 * together with its toolbar, searches and handling of pending changes. A test opens a form, loads
 * a client by key or starts a new one, brings a page forward with ShowPage and types into its
 * boxes. Search dialogs are answered by scripts from Choose, queued before the key or button that
 * opens them. Saving goes through PostRecord or Ctrl+S, after which SQL counts or a second form
 * show what was really stored.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ModalResult.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/clientesform/fmCadClientes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/search/fmDlgPesquisa.h"
#include "tests/registers/clientesform/ClientesFormFixture.h"

namespace {

// Each test makes its own form, and the current user is 1 throughout, which is also the user
// stored with the employer.
class FormClientesOutrosTest : public ClientesFormFixture {
protected:
    // The rows come in contrasting pairs. Supplier 3 is of type T, a carrier, and supplier 4 is
    // not; payment form 09 is inactive while the other three are active. Client 20 serves as the
    // agreement that client 10 is linked to. The generator starts at 100, so the next new client
    // gets code 101.
    QString Seed() const override
    {
        return ClientesFormFixture::Seed() + QStringLiteral(R"(
            insert into USUARIOS (ACODUSUARIO, ANOMEUSUARIO) values (1, 'CAIXA');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACPF, AUF, ACEP, ACIDADE,
                                 COD_MUNICIPIO, COD_PAIS, AENDERECO, NNUMERO, ABAIRRO, DCADASTRO)
              values (10, '1', 'ANA PESSOA', 'F', 'N', '52998224725', 'SP', '01310100', 'SÃO PAULO', '3550308', '1058',
                      'AV PAULISTA', 100, 'BELA VISTA', '2020-05-04');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO) values (20, '1', 'CONVENIO SAUDE', 'J', 'C');
            insert into FORNECEDOR (ACODFORNECEDOR, ACODEMPRESA, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, LINATIVO)
              values (3, '1', 'TRANSPORTES RAPIDO', 'RAPIDO', 'T', 'F');
            insert into FORNECEDOR (ACODFORNECEDOR, ACODEMPRESA, ARAZAOSOCIAL, AFANTASIA, ATIPOCADASTRO, LINATIVO)
              values (4, '1', 'PECAS ALFA', 'ALFA', 'F', 'F');
            insert into GRUPOS_CLIENTES (CODIGO, DESCRICAO, ACODEMPRESA) values (3, 'ATACADO', '1');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('00', 'DINHEIRO', 5, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('03', 'CARTAO', 17, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('05', 'BOLETO', 1, 'F');
            insert into FORMAS_PGTO (CODIGO, DESCRICAO, FLAGS, LINATIVO) values ('09', 'VALE ANTIGO', 5, 'T');
            insert into CONTAS (ID, NOME, NUMERO, TIPO, ACODEMPRESA) values (50, 'CONSIGNACAO', '900', 'C', '1');
            insert into VENDEDORES (ACODVENDEDOR, ACODEMPRESA, ANOME) values (5, '1', 'JOAO VENDAS');
            set generator CLIENTES_IDGEN to 100;
        )");
    }
    void SetUp() override
    {
        ClientesFormFixture::SetUp();
        SetCodUsuarioAtualProvider([] { return QVariant(1); });
    }
    void TearDown() override
    {
        // Undone here so that the provider does not stay set for tests of other classes.
        SetCodUsuarioAtualProvider(nullptr);
        ClientesFormFixture::TearDown();
    }
    int Count(const QString& sql) { return Scalar(sql).toInt(); }

    // Climbs from the control to the ancestor that is a page of the tab widget; indexOf gives -1
    // for everything below that level. The tab is made visible first, because the credit page is
    // normally hidden and could not be shown otherwise.
    static void ShowPage(TfrmCadClientes& form, QWidget* control)
    {
        QWidget* page = control;
        while (page && form.pgcDados->indexOf(page) < 0)
            page = page->parentWidget();
        // Null here means that the control is on no page at all.
        ASSERT_TRUE(page);
        form.pgcDados->setTabVisible(form.pgcDados->indexOf(page), true);
        form.pgcDados->setCurrentWidget(page);
        QApplication::processEvents();
    }

    // A search dialog answered with the first row that its description field finds.
    static TScriptedModalSeam::TDialogScript Choose(const QString& text)
    {
        // The text is captured by value, since the script runs long after Choose has returned. OK
        // is pressed even if the search found nothing, which lets a test check that no value is
        // taken over in that case.
        return [text](QDialog& shown) {
            auto& dialog = static_cast<TfrmDlgPesquisa&>(shown);
            dialog.SetCampo(1);
            dialog.FieldChanged();
            dialog.edtWhat->setText(text);
            dialog.Search();
            dialog.btnOk->Click();
        };
    }

    // An empty string stands for "no message", so a comparison fails normally instead of reading
    // from an empty list.
    QString LastText() { return Texts().isEmpty() ? QString() : Texts().last(); }
};

// Fills two pages in one form, saves once, and checks the client row, the employer row and a
// second form. Several boxes are left with a refused or unsuitable value on the way, and corrected
// before the save.
TEST_F(FormClientesOutrosTest, OutrosAndEmployerAreSavedWithTheClientAndReadBack)
{
    auto form = Show<TfrmCadClientes>();
    ASSERT_TRUE(form->LocateByKey(10));
    // The ampersand is part of the tab text, where it marks the shortcut letter.
    EXPECT_EQ(form->pgcDados->tabText(form->pgcDados->indexOf(form->edtNomeMae->parentWidget())),
              QStringLiteral("&Outros"));
    ShowPage(*form, form->edtNomeMae);
    // The stored 2020-05-04 is shown with the day first.
    EXPECT_EQ(form->edtDataCadastro->text(), QStringLiteral("04/05/2020"));
    EXPECT_FALSE(form->edtGrupo->isVisible());
    EXPECT_FALSE(form->spdGrupo->isVisible());
    EXPECT_FALSE(form->edtNomeGrupo->isVisible());

    // Typed in lower case and expected in upper case in the final query.
    TypeAndLeave(form->edtNomeMae, QStringLiteral("maria pessoa"), form->edtNome);
    TypeAndLeave(form->edtReferencias, QStringLiteral("vizinho jose"), form->edtNome);
    TypeAndLeave(form->edtConvenio, QStringLiteral("20"), form->edtNome);
    // The name is looked up when the code box is left; the test never types it.
    EXPECT_EQ(form->edtNomeConvenio->text(), QStringLiteral("CONVENIO SAUDE"));
    TypeAndLeave(form->edtDescConv, QStringLiteral("7.5"), form->edtNome);  // the thousands key gives the decimal comma
    TypeAndLeave(form->edtTransportadora, QStringLiteral("3"), form->edtNome);
    EXPECT_EQ(form->edtNomeTransportadora->text(), QStringLiteral("TRANSPORTES RAPIDO"));
    // A supplier that is not a carrier has no name here.
    form->edtTransportadora->setFocus();
    form->edtTransportadora->selectAll();
    QTest::keyClicks(form->edtTransportadora, QStringLiteral("4"));
    form->edtNome->setFocus();
    // The name of carrier 3 was showing before, so an empty box means that leaving with code 4
    // cleared it.
    EXPECT_TRUE(form->edtNomeTransportadora->text().isEmpty());
    form->edtTransportadora->setFocus();
    form->edtTransportadora->selectAll();
    // Carrier 3 is put back, because the query after the save expects it.
    QTest::keyClicks(form->edtTransportadora, QStringLiteral("3"));
    form->edtNome->setFocus();
    TypeAndLeave(form->edtNaturalidade, QStringLiteral("santos"), form->edtNome);
    // The typed 01 must have no effect: the final query still finds the date 2020-05-04.
    TypeAndLeave(form->edtDataCadastro, QStringLiteral("01"), form->edtNome);  // read-only
    QTest::mouseClick(form->chkNaoDestacRefProd, Qt::LeftButton);

    // The employer: its postal code completes the address; the city must be on file.
    ShowPage(*form, form->edtEmpRazaoSocial);
    // This name keeps its mixed case, while the trade name below is stored in upper case.
    TypeAndLeave(form->edtEmpRazaoSocial, QStringLiteral("Oficina Boa Ltda"), form->edtNome);
    TypeAndLeave(form->edtEmpFantasia, QStringLiteral("oficina boa"), form->edtNome);
    TypeAndLeave(form->edtEmpCEP, QStringLiteral("01310100"), form->edtNome);
    EXPECT_EQ(form->edtEmpEndereco->text(), QStringLiteral("PAULISTA"));
    EXPECT_EQ(form->edtEmpCidade->text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(form->edtEmpUF->text(), QStringLiteral("SP"));

    // A wrong CNPJ is refused when left and keeps the focus; digits only are typed.
    const auto antes = Texts().size();
    // The check digits for 11.222.333/0001 are 81, so 99 is wrong. The first weighted sum is 102,
    // which leaves 3 when divided by 11, and 11 - 3 = 8; the second sum is 120, which leaves 10,
    // and 11 - 10 = 1.
    TypeAndLeave(form->edtEmpCNPJ, QStringLiteral("11.222.333/0001-99"), form->edtNome);
    ASSERT_EQ(Texts().size(), antes + 1);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->edtEmpCNPJ));
    // The focus never left the box, so its old content has to be removed before the valid number
    // is typed.
    form->edtEmpCNPJ->clear();
    TypeAndLeave(form->edtEmpCNPJ, QStringLiteral("11222333000181"), form->edtNome);
    // The count is unchanged, so the valid number was accepted without a message.
    EXPECT_EQ(Texts().size(), antes + 1) << LastText().toStdString();

    form->edtEmpCidade->setFocus();
    // Replaces the city that the postal code had filled in.
    form->edtEmpCidade->selectAll();
    QTest::keyClicks(form->edtEmpCidade, QStringLiteral("LUGAR NENHUM"));
    form->edtNome->setFocus();
    EXPECT_EQ(LastText(), QStringLiteral("Cidade não localizada"));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->edtEmpCidade));
    form->edtEmpCidade->selectAll();
    QTest::keyClicks(form->edtEmpCidade, QStringLiteral("BELO HORIZONTE"));
    // Counted before the box is left, so a message caused by leaving it would show as a
    // difference.
    const auto depoisCidade = Texts().size();
    form->edtNome->setFocus();
    EXPECT_EQ(Texts().size(), depoisCidade);
    // These boxes are just typed and left. The e-mail and web addresses are expected back in lower
    // case.
    const std::pair<TkwEdit*, const char*> campos[] = {
        {form->edtEmpIE, "123456"},          {form->edtEmpIM, "7788"},         {form->edtEmpNumero, "15"},
        {form->edtEmpFone, "1133334444"},    {form->edtEmpFax, "1133335555"},  {form->edtEmpEmail, "rh@boa.com.br"},
        {form->edtEmpSite, "www.boa.com.br"}};
    for (const auto& [edit, texto] : campos)
        TypeAndLeave(edit, QString::fromUtf8(texto), form->edtNome);

    // The collected messages are printed on failure, as they usually tell why a save was refused.
    EXPECT_TRUE(form->PostRecord()) << Texts().join(QStringLiteral(" | ")).toStdString();
    // One row must meet all the conditions, so a single column that was not saved gives 0.
    EXPECT_EQ(Count(QStringLiteral(
                  "select count(*) from CLIENTE where ACODCLIENTE = 10 and ANOMEMAE = 'MARIA PESSOA' "
                  "and AREFERENCIAS = 'VIZINHO JOSE' and PARENT_ID = 20 and NDESCCONV = 7.5 and TRANSPORTADORA_ID = 3 "
                  "and ANATURALIDADE = 'SANTOS' and DCADASTRO = '2020-05-04' and NAO_DESTAC_REF_PROD_NFE = 'T'")),
              1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
    // The district and state here come from the postal code, and the city from the later typing.
    // The CNPJ is stored as bare digits.
    EXPECT_EQ(Count(QStringLiteral(
                  "select count(*) from CLIENTE_EMPREGADOR where CLIENTE_ID = 10 and ARAZAOSOCIAL = 'Oficina Boa Ltda' "
                  "and ANOMEFANTASIA = 'OFICINA BOA' and ACGC = '11222333000181' and ACGF = '123456' and IM = '7788' "
                  "and ACEP = '01310100' and AENDERECO = 'PAULISTA' and NNUMERO = 15 and ABAIRRO = 'BELA VISTA' "
                  "and AUF = 'SP' and ACIDADE = 'BELO HORIZONTE' and AFONE = '1133334444' and AFAX = '1133335555' "
                  "and AEMAIL = 'rh@boa.com.br' and AENDERECOWEB = 'www.boa.com.br' and USUARIO_ID = 1")),
              1);

    // Read back by another form.
    auto outro = Show<TfrmCadClientes>();
    // A second form has to load everything from the database, so it cannot show leftovers of the
    // first. The names of agreement and carrier are looked up again from their codes.
    ASSERT_TRUE(outro->LocateByKey(10));
    EXPECT_EQ(outro->edtNomeMae->text(), QStringLiteral("MARIA PESSOA"));
    EXPECT_EQ(outro->edtNomeConvenio->text(), QStringLiteral("CONVENIO SAUDE"));
    EXPECT_EQ(outro->edtNomeTransportadora->text(), QStringLiteral("TRANSPORTES RAPIDO"));
    EXPECT_TRUE(outro->chkNaoDestacRefProd->isChecked());
    EXPECT_EQ(outro->edtEmpRazaoSocial->text(), QStringLiteral("Oficina Boa Ltda"));
    EXPECT_EQ(outro->edtEmpCidade->text(), QStringLiteral("BELO HORIZONTE"));
}

// The dialog list of the seam keeps growing through the test, so the expected sizes 1, 3 and 4 are
// running totals.
TEST_F(FormClientesOutrosTest, SearchesFillTheCodesAndTheNameBoxes)
{
    auto form = Show<TfrmCadClientes>();
    ASSERT_TRUE(form->LocateByKey(10));
    ShowPage(*form, form->edtConvenio);

    seam_->ReplyDialog(Choose(QStringLiteral("CONVENIO")));
    form->edtConvenio->setFocus();
    Key(form.get(), Qt::Key_F3);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_EQ(seam_->Dialogs().back().Result, mrOk);
    // The choice has to arrive in three places: the dataset field, the code box and the name box.
    EXPECT_EQ(form->BizObj().FieldByName(QStringLiteral("PARENT_ID")).AsInteger(), 20);
    EXPECT_EQ(form->edtConvenio->text(), QStringLiteral("20"));
    EXPECT_EQ(form->edtNomeConvenio->text(), QStringLiteral("CONVENIO SAUDE"));

    // Only carriers are offered: the other supplier is not found.
    seam_->ReplyDialog(Choose(QStringLiteral("PECAS")));
    // Supplier 4, PECAS ALFA, exists but is not a carrier, so the script finds no row and the
    // field stays null.
    form->edtTransportadora->setFocus();
    Key(form.get(), Qt::Key_F3);
    EXPECT_TRUE(form->BizObj().FieldByName(QStringLiteral("TRANSPORTADORA_ID")).IsNull());
    seam_->ReplyDialog(Choose(QStringLiteral("TRANSP")));
    // No new setFocus: the carrier box has the focus again once the dialog has closed.
    Key(form.get(), Qt::Key_F3);
    // One agreement search and two carrier searches, the first of them without a result.
    ASSERT_EQ(seam_->Dialogs().size(), 3u);
    EXPECT_EQ(form->BizObj().FieldByName(QStringLiteral("TRANSPORTADORA_ID")).AsInteger(), 3);
    EXPECT_EQ(form->edtNomeTransportadora->text(), QStringLiteral("TRANSPORTES RAPIDO"));

    // The group's controls are hidden; its button still searches.
    seam_->ReplyDialog(Choose(QStringLiteral("ATAC")));
    // In Qt, click() works on a button that is not visible, as long as it is enabled.
    form->spdGrupo->click();
    ASSERT_EQ(seam_->Dialogs().size(), 4u);
    EXPECT_EQ(form->BizObj().FieldByName(QStringLiteral("GRUPO_ID")).AsInteger(), 3);
    EXPECT_EQ(form->edtNomeGrupo->text(), QStringLiteral("ATACADO"));

    // Leaving an unknown group: box cleared and the error box of the groups.
    const auto antes = seam_->Messages().size();
    form->edtGrupo->setText(QStringLiteral("99"));
    // Called directly, because a hidden box cannot receive the focus and so cannot be left.
    form->SairGrupo();
    ASSERT_EQ(seam_->Messages().size(), antes + 1);
    EXPECT_EQ(seam_->Messages().back().Text, QStringLiteral("Grupo não cadastrado"));
    EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Grupo de clientes"));
    EXPECT_EQ(seam_->Messages().back().Icon, QMessageBox::Critical);
    // ATACADO was showing from the search, so this proves that the old name was removed.
    EXPECT_TRUE(form->edtNomeGrupo->text().isEmpty());
    form->edtGrupo->setText(QStringLiteral("3"));
    form->SairGrupo();
    // A known group gives its name and adds no message to the one counted above.
    EXPECT_EQ(seam_->Messages().size(), antes + 1);
    EXPECT_EQ(form->edtNomeGrupo->text(), QStringLiteral("ATACADO"));

    EXPECT_TRUE(form->PostRecord()) << Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 10 and PARENT_ID = 20 "
                                   "and TRANSPORTADORA_ID = 3 and GRUPO_ID = 3")),
              1);
    // Loading names every box again.
    auto outro = Show<TfrmCadClientes>();
    ASSERT_TRUE(outro->LocateByKey(10));
    EXPECT_EQ(outro->edtNomeGrupo->text(), QStringLiteral("ATACADO"));
    EXPECT_EQ(outro->edtNomeConvenio->text(), QStringLiteral("CONVENIO SAUDE"));
}

// The credit page is tested although its tab is hidden, because its datasets and actions work for
// a new client all the same. Codes 00 and 03 are the default forms, 05 is picked by search, and 09
// must never appear.
TEST_F(FormClientesOutrosTest, PaymentFormsOfTheHiddenCreditPage)
{
    auto form = Show<TfrmCadClientes>();
    const int pagina = form->pgcDados->indexOf(form->tsAprovacaoCredito);
    ASSERT_GE(pagina, 0);
    EXPECT_FALSE(form->pgcDados->isTabVisible(pagina));
    EXPECT_EQ(form->pgcDados->tabText(pagina - 1), QStringLiteral("Contato"));
    // Asks whether the list would show if the page did. Plain isVisible would be false for
    // everything on a hidden page and prove nothing.
    EXPECT_FALSE(form->cbxTabelaPreco->isVisibleTo(form->tsAprovacaoCredito));
    EXPECT_TRUE(form->btnAprovarCredito->isEnabled());
    EXPECT_FALSE(form->actExcluirFormaPgto->isEnabled());
    // The default payment-form list: active, unrestricted forms.
    QStringList pagamentos;
    // The stored codes are collected in list order. The first entry is empty, and the inactive 09
    // is missing.
    for (int i = 0; i < form->cbxPagamento->count(); ++i)
        pagamentos << form->cbxPagamento->itemData(i).toString();
    EXPECT_EQ(pagamentos, (QStringList{QString(), QStringLiteral("00"), QStringLiteral("03"), QStringLiteral("05")}));

    // A new client gets the active cash and card forms.
    Key(form.get(), Qt::Key_F9);
    TDataSet& formas = form->Clientes().cdsFormasPgto;
    // The active form 05 is not given to a new client by default, although the list offers it.
    ASSERT_EQ(formas.RecordCount(), 2);
    EXPECT_TRUE(form->actExcluirFormaPgto->isEnabled());
    formas.First();
    EXPECT_EQ(formas.FieldByName(QStringLiteral("pgto_id")).AsString(), QStringLiteral("00"));
    // Deletes the current row, which is 00 after First(), and leaves 03 as the current one.
    form->actExcluirFormaPgto->trigger();
    EXPECT_EQ(formas.RecordCount(), 1);
    EXPECT_EQ(formas.FieldByName(QStringLiteral("pgto_id")).AsString(), QStringLiteral("03"));
    form->actIncluirFPsAvistaAuto->trigger();
    // One of the two default forms was still there and is not added twice; otherwise the count
    // would be 3.
    EXPECT_EQ(formas.RecordCount(), 2);

    // F3 in the grid writes the chosen form into the current row.
    ShowPage(*form, form->grdFormasPgto);
    form->grdFormasPgto->setFocus();
    form->grdFormasPgto->selectRow(1);
    // The code of row 1 is read rather than assumed, since the order after the delete and the
    // automatic insert is not fixed here. The last query needs it.
    const QString substituida = formas.FieldByName(QStringLiteral("pgto_id")).AsString();
    seam_->ReplyDialog(Choose(QStringLiteral("BOLETO")));
    Key(form.get(), Qt::Key_F3);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    EXPECT_EQ(seam_->Dialogs().back().Name, QStringLiteral("frmDlgPesquisaFormasPgto"));
    // The search posts the row to the dataset itself, with no further key needed.
    EXPECT_EQ(formas.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(formas.FieldByName(QStringLiteral("pgto_id")).AsString(), QStringLiteral("05"));
    EXPECT_EQ(formas.FieldByName(QStringLiteral("descricao")).AsString(), QStringLiteral("BOLETO"));

    // The credit account shows its number and name.
    const int conta = form->cbxContaCredito->findData(QStringLiteral("50"));
    // Greater than 0 rules out both -1, for an account that was not found, and the first entry of
    // the list.
    ASSERT_GT(conta, 0);
    form->cbxContaCredito->setCurrentIndex(conta);
    // Setting the index from code does not emit activated, so the signal is sent by hand.
    emit form->cbxContaCredito->activated(conta);
    // Built from the seeded number 900 and name CONSIGNACAO, not from the account's ID 50.
    EXPECT_EQ(form->edtContaCredito->text(), QStringLiteral("900-CONSIGNACAO"));

    form->cbxTipoPessoa->setFocus();
    TypeAndLeave(form->edtNome, QStringLiteral("BETO NOVO"), form->edtApelido);
    seam_->ReplyMessage(QMessageBox::Yes);  // no CPF: go on
    EXPECT_TRUE(form->PostRecord()) << Texts().join(QStringLiteral(" | ")).toStdString();
    // Code 101 is the generator's 100 plus one.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 101 and CONTA_CREDITO_ID = 50")), 1);
    // Two rows: the searched 05 and the default form that was not replaced.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_FORMAS_PGTO where CLIENTE_ID = 101")), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_FORMAS_PGTO where CLIENTE_ID = 101 and PGTO_ID = '05'")), 1);
    // The replaced code must be gone, which shows that the search changed the row instead of
    // adding one.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE_FORMAS_PGTO where CLIENTE_ID = 101 and PGTO_ID = '%1'")
                        .arg(substituida)),
              0);
}

// Guards against a reload of the client when the tab widget moves the focus by itself. The page is
// changed while it holds unsaved edits and the focused check box.
TEST_F(FormClientesOutrosTest, LeavingAPageThatHeldTheFocusKeepsThePendingChanges)
{
    auto form = Show<TfrmCadClientes>();
    ASSERT_TRUE(form->LocateByKey(10));
    form->pgcDados->setCurrentIndex(0);
    QApplication::processEvents();
    TypeAndLeave(form->edtApelido, QStringLiteral("ANINHA"), form->edtNome);
    // A percentage takes its decimals.
    TypeAndLeave(form->edtAcrescimo, QStringLiteral("2.5"), form->edtNome);
    EXPECT_DOUBLE_EQ(form->BizObj().FieldByName(QStringLiteral("PERC_ACRESCIMO")).AsFloat(), 2.5);
    QTest::mouseClick(form->chkInativo, Qt::LeftButton);
    // The case depends on this: the focus must be on the page that is about to be hidden, or it
    // would not have to move at all.
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(form->chkInativo));
    ASSERT_EQ(form->BizObj().FieldByName(QStringLiteral("AAPELIDO")).AsString(), QStringLiteral("ANINHA"));
    // The focus hops through the code edit on its way to the next page.
    ShowPage(*form, form->edtNomeMae);
    // The seeded client has no nickname, so a reload would have emptied this field.
    EXPECT_EQ(form->BizObj().FieldByName(QStringLiteral("AAPELIDO")).AsString(), QStringLiteral("ANINHA"));
    EXPECT_EQ(form->BizObj().FieldByName(QStringLiteral("LINATIVO")).AsString(), QStringLiteral("T"));
    EXPECT_TRUE(form->HasPendingChanges());
    // Another code typed there still loads that client.
    form->edtCodigo->setFocus();
    form->edtCodigo->selectAll();
    QTest::keyClicks(form->edtCodigo, QStringLiteral("20"));
    form->edtNome->setFocus();
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(FormClientesOutrosTest, ToolbarOffersNoPrintButton)
{
    auto form = Show<TfrmCadClientes>();
    // Visibility is read after the pending events, when the toolbar has been laid out.
    QApplication::processEvents();
    EXPECT_FALSE(form->tbImprimir->isVisible());
    EXPECT_FALSE(form->tbLocalizar->isVisible());
    EXPECT_FALSE(form->tbCriarForn->isVisible());
    EXPECT_TRUE(form->tbSalvar->isVisible());
    EXPECT_TRUE(form->tbSituacao->isVisible());
    // Still hidden after the toolbar lays itself out again.
    form->resize(form->width() + 40, form->height());
    // Asks for a new layout pass, which processEvents then carries out; a toolbar may show its
    // buttons again while arranging them.
    form->MainToolBar->updateGeometry();
    QApplication::processEvents();
    EXPECT_FALSE(form->tbImprimir->isVisible());
}

TEST_F(FormClientesOutrosTest, CtrlSSavesAfterACancelledSearch)
{
    auto form = Show<TfrmCadClientes>();
    ASSERT_TRUE(form->LocateByKey(10));
    form->pgcDados->setCurrentIndex(0);
    QApplication::processEvents();
    // A plain result code instead of a script: the dialog is closed as cancelled without being
    // operated.
    seam_->ReplyDialog(mrCancel);
    form->edtVendedor->setFocus();
    Key(form.get(), Qt::Key_F3);
    ASSERT_EQ(seam_->Dialogs().size(), 1u);
    // The window that had the keys has them again.
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    // The box is not left before Ctrl+S, so the save itself has to take in the typed 5.
    QTest::keyClicks(form->edtVendedor, QStringLiteral("5"));
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from CLIENTE where ACODCLIENTE = 10 and VENDEDOR_ID = 5")), 1)
        << Texts().join(QStringLiteral(" | ")).toStdString();
    // The save also clears the pending state, so the form does not regard the stored client as
    // changed.
    EXPECT_FALSE(form->HasPendingChanges());
}

}  // namespace
