/*
 * Drives the purchase request dialogs the way a user would and checks what they leave on screen
 * and in the database. A modal dialog is answered by a lambda given to a TModalSeamScope before
 * the opening call, because that call does not return until the dialog closes. Messages shown by
 * the forms land in errors_, and written rows are read back with Column and Scalar. The quotation
 * hook, the forcing setting and the product search launcher outlive a single form, so they are set
 * before the dialog runs and taken back afterwards. The colour legend is tested apart, without the
 * fixture.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/bundle/AppConfig.h"
#include "core/bundle/Bundle.h"
#include "core/errors/Errors.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "products/solicitacoes/fmCadSolicitacoesComprasSimplificado.h"
#include "products/solicitacoes/fmDlgEnviarItemSolicitacaoCompra.h"
#include "products/solicitacoes/fmDlgLegendasCoresSolicitacao.h"
#include "products/solicitacoes/uGravacaoSolicitacao.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "tests/products/solicitacoes/SolicitacoesFixture.h"

namespace {

class DialogosSolicitacaoTest : public SolicitacoesFixture {
protected:
    // Undoes what a test may have left outside the database: the quotation hook and the forcing
    // setting. Both are cleared whether or not the test used them, and before the base class tears
    // down its own part.
    void TearDown() override
    {
        SetEnviarCotacaoHook(nullptr);
        AppConfig()->Remove(QStringLiteral("pedidos.forcar_envio_solicitacao_compras"));
        SolicitacoesFixture::TearDown();
    }

    void Parametros(bool aprovar, bool enviar)
    {
        // The flags are stored as 'T' or 'F' and committed, so that a dialog working in another
        // transaction can see them.
        Exec(QStringLiteral("update TABPARAM set APROVAR_SOLICIT_COMPRA_AUTO = '%1', ENVIAR_SOLIC_CMP_AUTO_COTACAO = '%2';"
                            " commit;")
                 .arg(aprovar ? 'T' : 'F')
                 .arg(enviar ? 'T' : 'F'));
        // Config() holds values it has loaded, so without this reload the dialogs would go on with
        // the previous flags.
        Config().Load();
    }

    // Every item the quotation hook received.
    std::vector<TItemCotacaoAuto>& HookCotacao()
    {
        // Static, so that the lambda below can use it without a capture and the returned reference
        // stays valid after this method ends. The same vector serves each test, which is why it is
        // emptied before the hook is installed.
        static std::vector<TItemCotacaoAuto> itens;
        itens.clear();
        SetEnviarCotacaoHook([](const TItemCotacaoAuto& item, IConnectionSession&) { itens.push_back(item); });
        return itens;
    }
};

TEST_F(DialogosSolicitacaoTest, ConfirmationWritesARoutineRequestInASessionOfItsOwn)
{
    // With both flags on, a confirmed request should be approved at once and passed on to the
    // quotation hook.
    Parametros(true, true);
    auto& enviados = HookCotacao();
    // Work pending in the shared transaction is neither committed nor rolled back by the dialog.
    Exec(QStringLiteral("insert into MARCAS (ID, DESCRICAO) values (1, 'BOSCH'); commit;"));
    {
        // The update runs in the shared transaction and is left uncommitted on purpose. It is the
        // pending work whose survival is checked at the end of the test.
        TIBSQL pendente(Connection().GetDatabase(), Connection().GetTransaction());
        pendente.SetSQL(QStringLiteral("update MARCAS set DESCRICAO = 'PENDENTE' where ID = 1"));
        pendente.ExecQuery();
    }
    // One second of slack keeps the lower bound valid if the stored time is less precise than the
    // clock.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    TModalSeamScope seam;
    // The reply is registered before ExecuteProduto is called and runs once the dialog is open. It
    // inspects the dialog first, because clicking OK closes it.
    seam->ReplyDialog([](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmDlgEnviarItemSolicitacaoCompra&>(dialog);
        EXPECT_EQ(d.edtNomeSolicitador->text(), QStringLiteral("FERNANDA"));
        EXPECT_TRUE(d.btnCancela->isEnabled());
        EXPECT_TRUE(d.edtQtde->isHidden());
        d.btnOk->Click();
    });
    EXPECT_TRUE(TfrmDlgEnviarItemSolicitacaoCompra::ExecuteProduto(QStringLiteral("000010"), QString(), QString(), 2));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QStringLiteral("; ")).toStdString();
    // The row is joined into one string so that a single comparison covers it. RLAA reads as type
    // R, origin L, status A and approval A; the last A comes from automatic approval, since a
    // request that is not approved carries P there.
    EXPECT_EQ(Column(QStringLiteral("select DESCRICAO || '/' || TIPO || ORIGEM || STATUS || STATUS_APROV || '/' || "
                                    "cast(QTDE as integer) || '/' || UNIDADE_PRODUTO || '/' || COD_BARRAS_PRODUTO "
                                    "from SOLICITACOES_COMPRAS")),
              (QStringList{"SOLICITAÇÃO DE COMPRA ROTINEIRA: 000010-FILTRO DE OLEO/RLAA/2/CX/7891000100103"}));
    // The need falls three days after confirmation, so it must lie between the two clock readings,
    // each moved by three days. The limit is two days later still: 2 * 86400 = 172800 seconds.
    const QDateTime necessidade = Scalar(QStringLiteral("select DH_NECESSIDADE from SOLICITACOES_COMPRAS")).toDateTime();
    const QDateTime limite = Scalar(QStringLiteral("select DH_LIMITE from SOLICITACOES_COMPRAS")).toDateTime();
    EXPECT_GE(necessidade, antes.addDays(3));
    EXPECT_LE(necessidade, QDateTime::currentDateTime().addDays(3));
    EXPECT_EQ(necessidade.secsTo(limite), 2 * 86400);
    EXPECT_EQ(Column(QStringLiteral("select OBSERVACOES from SOLICITACOES_COMPRAS_HIST order by ID")).last(),
              QStringLiteral("Solicitação de compra aprovada: Via configuração"));
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0].CodigoProduto, QStringLiteral("000010"));
    EXPECT_EQ(enviados[0].Qtde, 2);
    // Still reads BOSCH, so the dialog did not commit the pending update along with its own row.
    EXPECT_EQ(Scalar(QStringLiteral("select DESCRICAO from MARCAS where ID = 1")).toString(), QStringLiteral("BOSCH"));
    // Committing now must bring PENDENTE to light. Had the dialog rolled the shared transaction
    // back, the update would be gone and BOSCH would remain.
    Connection().GetTransaction()->Commit();
    EXPECT_EQ(Scalar(QStringLiteral("select DESCRICAO from MARCAS where ID = 1")).toString(), QStringLiteral("PENDENTE"));
}

TEST_F(DialogosSolicitacaoTest, ConfirmationRefusesAnUnknownCodeAndCanBeForced)
{
    // No reply is scripted at this point: the unknown code has to be refused by an exception from
    // the call itself. ADD_FAILURE catches the case where the call returns normally.
    try {
        TfrmDlgEnviarItemSolicitacaoCompra::ExecuteProduto(QStringLiteral("NADA"), QString(), QString(), 1);
        ADD_FAILURE();
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O código do produto informado é inválido. Não será possível adicionar o "
                                              "item a solicitação de compras"));
    }
    // The setting disables the Cancel button, as the reply checks. TearDown removes it again.
    AppConfig()->SetBoolean(QStringLiteral("pedidos.forcar_envio_solicitacao_compras"), true);
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& dialog) {
        auto& d = dynamic_cast<TfrmDlgEnviarItemSolicitacaoCompra&>(dialog);
        EXPECT_FALSE(d.btnCancela->isEnabled());
        EXPECT_EQ(d.lblInfo->text(), QStringLiteral("Falta no balcão"));
        EXPECT_EQ(d.edtNomeSolicitador->text(), QStringLiteral("JOAO"));
        // A disabled Cancel button does not stop reject(), which closes the dialog directly.
        // Execute must then report false.
        dialog.reject();
    });
    TBundle params;
    params.SetString(QStringLiteral("produto_codigo"), QStringLiteral("000010"));
    params.SetString(QStringLiteral("nome_solicitador"), QStringLiteral("JOAO"));
    params.SetString(QStringLiteral("msg"), QStringLiteral("Falta no balcão"));
    EXPECT_FALSE(TfrmDlgEnviarItemSolicitacaoCompra::Execute(params));
    // The caller put no quantity in the bundle, yet it reads 1 after the call.
    EXPECT_EQ(params.GetFloat(QStringLiteral("produto_qtde")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS")).toInt(), 0);
}

// Shows how the product code in the bundle decides the initial type and whether the code can be
// edited. An absent key starts a new product with the code locked. An empty code starts a routine
// request with the code open for typing. A given code is locked as well, and Nova is then no
// longer offered.
TEST_F(DialogosSolicitacaoTest, EntryFormStartsFromTheBundle)
{
    AppConfig()->SetBoolean(QStringLiteral("pedidos.forcar_envio_solicitacao_compras"), true);
    const struct {
        const char* nome;
        const char* codigo;  // nullptr: key absent
        QString tipo;
        bool codigoHabilitado;
        QStringList tipos;
    } casos[] = {{"menu", nullptr, "Nova", false, {"Rotineira", "Emergencial", "Nova"}},
                 {"vazio", "", "Rotineira", true, {"Rotineira", "Emergencial", "Nova"}},
                 {"produto", "000010", "Rotineira", false, {"Rotineira", "Emergencial"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TBundle params;
        params.SetString(QStringLiteral("msg"), QStringLiteral("Bem-vindo"));
        params.SetString(QStringLiteral("produto_unidade"), QStringLiteral("UN"));
        // A null pointer leaves the key out, while "" sets it to an empty text. The form treats
        // these two differently, so they must not be merged into one case.
        if (c.codigo)
            params.SetString(QStringLiteral("produto_codigo"), QString::fromLatin1(c.codigo));
        TfrmCadSolicitacoesComprasSimplificado form;
        form.Preparar(params);
        EXPECT_EQ(form.cboTipo->currentText(), c.tipo);
        EXPECT_EQ(form.edtCodProduto->isEnabled(), c.codigoHabilitado);
        QStringList tipos;
        for (int i = 0; i < form.cboTipo->count(); ++i)
            tipos << form.cboTipo->itemText(i);
        EXPECT_EQ(tipos, c.tipos);
        EXPECT_EQ(form.edtQtde->GetAsFloat(), 1);
        EXPECT_EQ(form.lblInfo->text(), QStringLiteral("Bem-vindo"));
        // Follows from the forcing setting made at the top of the test, not from the bundle.
        EXPECT_FALSE(form.btnCancela->isEnabled());
        EXPECT_EQ(form.edtDescricao->text(), QStringLiteral("SOLICITAÇÃO PARA REPOSIÇÃO DE ESTOQUE"));
        // A new product is described in free text; a registered one is shown read-only.
        EXPECT_EQ(form.edtDescricaoProduto->isReadOnly(), c.tipo != QLatin1String("Nova"));
    }
    TBundle params;
    // This bundle carries no produto_unidade, so the selected unit comes from the product itself:
    // CX for 000010, out of a list of two.
    params.SetString(QStringLiteral("produto_codigo"), QStringLiteral("000010"));
    TfrmCadSolicitacoesComprasSimplificado form;
    form.Preparar(params);
    EXPECT_EQ(form.edtDescricaoProduto->text(), QStringLiteral("FILTRO DE OLEO"));
    EXPECT_EQ(form.cboUnidade->currentText(), QStringLiteral("CX"));
    EXPECT_EQ(form.cboUnidade->count(), 2);
}

// Each case is valid except for one value, so the single message expected shows which check
// refused it. REPOS, for instance, has 5 characters where 6 are required, while the other cases
// use REPOSICAO with 9.
TEST_F(DialogosSolicitacaoTest, EntryFormChecksBeforeWriting)
{
    const struct {
        const char* nome;
        const char* tipo;
        const char* descricao;
        const char* codigo;
        const char* descricaoProduto;
        const char* unidade;
        double qtde;
        bool necessidadeDepois;
        QString erro;
    } casos[] = {
        {"sem produto", "Rotineira", "REPOSICAO", "NADA", "", "UN", 1, false, "Informe um produto válido e tente novamente"},
        {"descricao 5", "Rotineira", "REPOS", "000010", "", "UN", 1, false,
         "Informe uma descrição com no mínimo 6 caracteres e tente novamente"},
        {"datas", "Rotineira", "REPOSICAO", "000010", "", "UN", 1, true,
         "A data da necessidade não pode ser maior que a data limite"},
        {"nova curta", "Nova", "REPOSICAO", "", "ABCD", "UN", 1, false,
         "Para solicitação de um produto novo é necessário informar a descrição"},
        {"unidade", "Nova", "REPOSICAO", "", "JUNTA NOVA", "ZZ", 1, false, "Unidade de medida não cadastrada"},
        {"qtde", "Nova", "REPOSICAO", "", "JUNTA NOVA", "UN", 0, false, "Informe uma quantidade válida e tente novamente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // errors_ belongs to the fixture and would otherwise still hold the message of the
        // previous case.
        errors_.clear();
        TfrmCadSolicitacoesComprasSimplificado form;
        form.cboTipo->setCurrentText(QString::fromLatin1(c.tipo));
        form.edtDescricao->setText(QString::fromLatin1(c.descricao));
        // An empty text in the table means that the field is left as the form set it up.
        if (*c.codigo) {
            form.edtCodProduto->setText(QString::fromLatin1(c.codigo));
            // Looking up the product also selects its unit, so this has to come before the unit of
            // the case is chosen.
            form.BuscarProduto();
        }
        if (*c.descricaoProduto)
            form.edtDescricaoProduto->setText(QString::fromLatin1(c.descricaoProduto));
        // A combo box that is not editable ignores setCurrentText for a text missing from its
        // list. Adding ZZ first lets the unknown unit reach the check behind the OK button.
        if (form.cboUnidade->findText(QString::fromLatin1(c.unidade)) < 0)
            form.cboUnidade->addItem(QString::fromLatin1(c.unidade));
        form.cboUnidade->setCurrentText(QString::fromLatin1(c.unidade));
        form.edtQtde->SetAsFloat(c.qtde);
        // Only the need is moved, to five days from now. That puts it past the limit the form
        // proposed, which stays untouched.
        if (c.necessidadeDepois)
            form.edtDhNecessidade->SetAsDateTime(QDateTime::currentDateTime().addDays(5));
        form.btnOk->Click();
        EXPECT_EQ(errors_, QStringList{c.erro});
        // mrNone means that the refused click did not close the form, so the user can correct the
        // entry.
        EXPECT_EQ(form.ModalResult(), mrNone);
    }
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS")).toInt(), 0);
}

// Automatic approval is on for both cases, but only the registered product gets it: the expected
// texts end in AA for 000010 and in AP for the new product.
TEST_F(DialogosSolicitacaoTest, EntryFormWritesTheChosenUnitAndNeverApprovesANewProduct)
{
    Parametros(true, true);
    auto& enviados = HookCotacao();
    const struct {
        const char* tipo;
        const char* codigo;
        const char* unidade;
        QString esperado;
    } casos[] = {{"Emergencial", "000010", "UN", "REPOSICAO DO FILTRO/E/000010/FILTRO DE OLEO/UN/3/AA"},
                 {"Nova", "", "PC", "REPOSICAO DA JUNTA/N//JUNTA DO CABECOTE/PC/3/AP"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        TfrmCadSolicitacoesComprasSimplificado form;
        form.cboTipo->setCurrentText(QString::fromLatin1(c.tipo));
        if (*c.codigo) {
            form.edtDescricao->setText(QStringLiteral("REPOSICAO DO FILTRO"));
            form.edtCodProduto->setText(QString::fromLatin1(c.codigo));
            form.BuscarProduto();
            // The lookup proposes CX. The case then picks UN, and the stored row must carry UN, so
            // the user's choice wins over the proposal.
            EXPECT_EQ(form.cboUnidade->currentText(), QStringLiteral("CX"));
        } else {
            form.edtDescricao->setText(QStringLiteral("REPOSICAO DA JUNTA"));
            form.edtDescricaoProduto->setText(QStringLiteral("JUNTA DO CABECOTE"));
        }
        form.cboUnidade->setCurrentText(QString::fromLatin1(c.unidade));
        form.edtQtde->SetAsFloat(3);
        TModalSeamScope seam;
        // The reply clicks OK on the form itself, captured by reference. This is sound because the
        // form is declared before the seam and outlives the ShowModal call.
        seam->ReplyDialog([&form](QDialog&) { form.btnOk->Click(); });
        EXPECT_EQ(form.ShowModal(), mrOk);
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QStringLiteral("; ")).toStdString();
        // The new product has no code, and joining a null in SQL would make the whole text null,
        // hence the coalesce. It shows up as the empty part in N//JUNTA. Sorting by ID and taking
        // the last entry picks the row just written.
        EXPECT_EQ(Column(QStringLiteral("select DESCRICAO || '/' || TIPO || '/' || coalesce(CODIGO_PRODUTO, '') || '/' || "
                                        "DESCRICAO_PRODUTO || '/' || UNIDADE_PRODUTO || '/' || cast(QTDE as integer) || "
                                        "'/' || STATUS || STATUS_APROV from SOLICITACOES_COMPRAS order by ID"))
                      .last(),
                  c.esperado);
    }
    // Two requests were written but one item was sent: the unapproved new product does not go to
    // quotation.
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0].CodigoProduto, QStringLiteral("000010"));
}

TEST_F(DialogosSolicitacaoTest, EntryFormShowsWhatTheDatabaseRefusesAndStaysOpen)
{
    // The constraint lets a quantity of 5000 get through the form and fail in the database, which
    // is the path under test.
    Exec(QStringLiteral("alter table SOLICITACOES_COMPRAS add constraint CHK_QTDE_TESTE check (QTDE < 1000); commit;"));
    TfrmCadSolicitacoesComprasSimplificado form;
    form.cboTipo->setCurrentText(QStringLiteral("Nova"));
    form.edtDescricao->setText(QStringLiteral("REPOSICAO DA JUNTA"));
    form.edtDescricaoProduto->setText(QStringLiteral("JUNTA DO CABECOTE"));
    form.edtQtde->SetAsFloat(5000);
    form.btnOk->Click();
    ASSERT_EQ(errors_.size(), 1);
    // In Portuguese: the engine's own text goes to the error log.
    EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("O banco de dados recusou a operação"))) << errors_[0].toStdString();
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS")).toInt(), 0);
    // The history is counted too, because a failed save must not leave a history line without its
    // request.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from SOLICITACOES_COMPRAS_HIST")).toInt(), 0);
}

TEST_F(DialogosSolicitacaoTest, EntryFormLayoutKeyboardAndSearch)
{
    TfrmCadSolicitacoesComprasSimplificado form;
    form.show();
    // focusWidget() reports the focus of the active window, so the form is made active before the
    // focus is checked.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(QApplication::focusWidget(), form.edtDescricao);
    const QList<QWidget*> linhas = {static_cast<QWidget*>(form.lblInfo), form.grpSolicitacao, form.grpProduto,
                                   form.grpObservacoes};
    // The bottom edge of each block is converted to form coordinates and must not lie below the
    // top of the OK button, or the two would overlap.
    for (QWidget* w : linhas)
        EXPECT_LE(w->mapTo(&form, QPoint(0, w->height())).y(), form.btnOk->y()) << w->objectName().toStdString();
    for (QLabel* rotulo : form.findChildren<QLabel*>()) {
        // A label narrower than its size hint would show cut text. Labels with word wrap are left
        // out, since they can continue on another line.
        if (rotulo->isVisible() && !rotulo->wordWrap())
            EXPECT_GE(rotulo->width(), rotulo->sizeHint().width()) << rotulo->text().toStdString();
    }
    // The search answers through the product search; without the right it is refused.
    SetPesquisaProdutoLauncher([](int opcoes) {
        EXPECT_EQ(opcoes, 10);
        return QStringLiteral("000010");
    });
    form.AplicarTipo();
    EXPECT_TRUE(form.spdFindProduto->isEnabled());
    form.edtCodProduto->setFocus();
    // The user has no right to consult products yet, so F3 must leave the field empty even though
    // the launcher stands ready with a code.
    QTest::keyClick(form.edtCodProduto, Qt::Key_F3);
    EXPECT_EQ(errors_, QStringList{QStringLiteral("Acesso negado")});
    EXPECT_TRUE(form.edtCodProduto->text().isEmpty());
    Exec(QStringLiteral("insert into TABPERM (ACODUSUARIO, ACODPROGRAMA, LCONSULTAR) values (2, 'PRODUTOS', 'T'); commit;"));
    // The right was inserted after the first attempt, so the permissions are loaded again before
    // F3 is pressed a second time.
    Usuarios().SetLoadPermissoes(true);
    Usuarios().LoadPermissoes();
    form.edtCodProduto->setFocus();
    QTest::keyClick(form.edtCodProduto, Qt::Key_F3);
    EXPECT_EQ(form.edtCodProduto->text(), QStringLiteral("000010"));
    EXPECT_TRUE(form.TemProduto());
    // TearDown does not reset the launcher, so the test that sets it has to remove it.
    SetPesquisaProdutoLauncher(nullptr);
}

TEST(LegendaSolicitacaoTest, NineCirclesWithTheStatesColoursAndDotsOnTheBoldOnes)
{
    TfrmDlgLegendasCoresSolicitacao dialog;
    const auto& circulos = dialog.fmeLegenda->Circulos;
    ASSERT_EQ(circulos.size(), 9u);
    const char* cores[] = {"#ebebeb", "#ffb74a", "#ff8080", "#83e985", "#ebebeb",
                           "#46a2e6", "#ffa851", "#35b578", "#f46060"};
    // The order of the circles matters: positions 0 to 4 are plain, and 5 to 8 carry the dot.
    // Positions 0 and 4 share the same colour, so the colour alone does not identify a state.
    for (size_t i = 0; i < circulos.size(); ++i) {
        EXPECT_EQ(circulos[i]->Cor().name(), QString::fromLatin1(cores[i]));
        EXPECT_EQ(circulos[i]->Ponto(), i >= 5);
    }
    EXPECT_EQ(dialog.fmeLegenda->Rotulos[6]->text(), QStringLiteral("Aprovada e Em processo"));
    EXPECT_EQ(circulos[5]->toolTip(), QStringLiteral("Cor para Aprovada + Aberta (Fonte Negrito/Branca)"));
    TModalSeamScope seam;
    seam->ReplyDialog([](QDialog& d) {
        auto& legenda = dynamic_cast<TfrmDlgLegendasCoresSolicitacao&>(d);
        EXPECT_EQ(legenda.windowTitle(), QStringLiteral("Cores"));
        legenda.btnFechar->click();
    });
    TfrmDlgLegendasCoresSolicitacao::Execute();
    // Proves that the dialog was really opened. Without it, the checks inside the reply could be
    // skipped unnoticed.
    EXPECT_TRUE(seam->AllRepliesUsed());
}

}  // namespace
