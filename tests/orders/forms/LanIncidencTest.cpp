/*
 * Drives the template-entry window through its own widgets, as a clerk would, and checks the
 * results in the focus, the boxes, the pending dataset and the database tables. The fixture stores
 * template 7, opens the window and scripts the answers to its modal boxes, so a reply must be
 * queued before the click that asks for it. Typing goes through one helper that ends by moving the
 * focus, because leaving a box is what triggers the look-ups. Launched items wait in a client
 * dataset until the save button is confirmed, so many checks compare that dataset with what SQL
 * reads back.
 */
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "core/config/Config.h"
#include "core/connection/Connection.h"
#include "core/procedures/StoredProcedures.h"
#include "core/settings/LocalConfig.h"
#include "orders/forms/fmLanIncidenc.h"
#include "orders/forms/uLanIncidencias.h"
#include "orders/relatorios/fmIncidPadrao.h"
#include "orders/relatorios/fmIncidPadrao_RM_Marvesa.h"
#include "platform/ib/IBScript.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"
#include "tests/orders/OrdersFixture.h"
#include "tests/support/TestDatabase.h"

namespace {

// The tests compare these texts character for character with the boxes shown, punctuation and
// accents included.
const QString kInformeDescricao = QStringLiteral("Informe uma descrição!");
const QString kDescricaoTomada = QStringLiteral("Já existe uma incidência com essa descrição.!");
const QString kNaoGravados = QStringLiteral("Existem dados ainda nao gravados?");

// A stored oil-change template (id 7) of four filters, and items of code "FALHA" refused by the
// database as any row the provider cannot write.
class LanIncidencTest : public OrdersFixture {
protected:
    void SetUp() override
    {
        OrdersFixture::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the script below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        // The terminator is switched to ^ around the trigger because its body contains semicolons,
        // which would otherwise cut the statement short. The trigger fires on inserts alone, so
        // the item stored just before it is unaffected.
        Exec(QStringLiteral(R"(
            insert into PRODUTOS (ID, ACODPRODUTO, ADESCRICAO, AUNIDADE, ACODEMPRESA, ACODBARRAS, AREFERENCIA, TIPOPRODUTO)
              values (20, '000020', 'JOGO DE VELAS', 'JG', '1', '789123', 'REF-20', '1');
            insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (7, 'TROCA DE OLEO');
            insert into ORCAMENTOS_MODELOS_ITEMS (ORCAMENTO_MODELO_ID, ACODPRODUTO, ACODEMPRESA, NQTDE)
              values (7, '000010', '1', 4);
            create exception E_ITEM_MODELO_RECUSADO 'Item recusado pelo banco';
            commit;
            set term ^ ;
            create trigger TESTE_ITEM_MODELO_RECUSADO for ORCAMENTOS_MODELOS_ITEMS active before insert position 10 as
            begin
              if (new.ACODPRODUTO = 'FALHA') then exception E_ITEM_MODELO_RECUSADO;
            end^
            set term ; ^
            commit;
        )"));
        // As an existing shop's database is brought up: the templates' generator passes the stored ids.
        TIBScript(Connection().Database1).ExecuteFile(TestDatabase::SourceDir()
                                                      + QStringLiteral("/db/schema/32_quote_templates.sql"));
        // With bar codes off, the code box takes product codes, which is what the tests type
        // unless they set this themselves.
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), false);
        form_ = new TfrmLanIncidenc();
        form_->show();
        // Qt reports a focus widget only inside the active window, so the focus checks and the
        // typing depend on this call.
        QApplication::setActiveWindow(form_);
    }

    void TearDown() override
    {
        // The pointer is null when the set-up stopped early or when a test has already deleted its
        // window.
        if (form_) {
            form_->Dados().Esvaziar();
            delete form_.data();
        }
        // The setting outlives the window, so it is put back for whatever runs next.
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), true);
        OrdersFixture::TearDown();
    }

    // Types into `edit` as the clerk would (a blank text clears it) and moves on to `next`.
    static void Digitar(TkwCustomEdit* edit, const QString& texto, QWidget* next)
    {
        edit->setFocus();
        // Selecting the old text makes the first key replace it, so the box ends with the new text
        // and not with both joined.
        edit->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, texto);
        // Losing the focus is what makes the form act on the text. The form may then send the
        // focus elsewhere, so `next` is where the clerk was heading, not always where the focus
        // ends.
        next->setFocus();
        // Handles events still queued by the move before the caller checks anything.
        QApplication::processEvents();
    }

    // The texts of the message boxes shown since the last call.
    QStringList Novas()
    {
        QStringList textos;
        const auto& mensagens = seam_->Messages();
        // Starts after the messages already returned. With two boxes shown, the first call gives
        // both and sets vistas_ to 2, and a second call gives an empty list. A call whose result
        // is ignored therefore discards what came before.
        for (size_t i = vistas_; i < mensagens.size(); ++i)
            textos << mensagens[i].Text;
        vistas_ = mensagens.size();
        return textos;
    }

    // A new template named `descricao` with the given launches of (code, quantity).
    void NovaComItens(const QString& descricao, const QList<QPair<QString, double>>& itens)
    {
        // Leaving the template's code blank is what starts a new template and enables the
        // description box typed into next.
        Digitar(form_->edtIncid, QString(), form_->edtCodigoProduto);
        Digitar(form_->edtDescIncid, descricao, form_->edtCodigoProduto);
        for (const auto& [codigo, qtde] : itens) {
            Digitar(form_->edtCodigoProduto, codigo, form_->edtQtde);
            // Set only after the code box has been left, because the product look-up fills in a
            // quantity of its own and would overwrite this one.
            form_->edtQtde->SetAsFloat(qtde);
            form_->btnLancar->Click();
        }
    }

    QStringList ItensGravados(int modelo) const
    {
        // Each row reads code:quantity:company, as in "000010:4:1". The coalesce matters because
        // concatenating a null would make the whole row null, and ordering by ID gives the order
        // in which the items were stored.
        return Column(QStringLiteral("select ACODPRODUTO || ':' || cast(NQTDE as integer) || ':' || coalesce(ACODEMPRESA, '') "
                                     "from ORCAMENTOS_MODELOS_ITEMS where ORCAMENTO_MODELO_ID = %1 order by ID")
                          .arg(modelo));
    }

    // Built before SetUp runs and destroyed after TearDown, so it covers the window's whole life.
    TModalSeamScope seam_;
    // How many of the seam's messages Novas has already returned.
    size_t vistas_ = 0;
    // Becomes null by itself when the window is deleted, which TearDown and the closing test rely
    // on.
    QPointer<TfrmLanIncidenc> form_;
};

TEST_F(LanIncidencTest, DescriptionOfANewTemplate)
{
    Digitar(form_->edtIncid, QString(), form_->edtCodigoProduto);
    ASSERT_TRUE(form_->edtDescIncid->isEnabled());
    EXPECT_EQ(form_->edtDescIncid->text(), TLanIncidencias::kDescricaoPadrao);
    // The default text comes selected, so the clerk's first key replaces it.
    EXPECT_EQ(form_->edtDescIncid->selectedText(), TLanIncidencias::kDescricaoPadrao);
    EXPECT_EQ(QApplication::focusWidget(), form_->edtDescIncid);

    // The cases run in order on one window, each starting from the focus the previous one left.
    // The default text and the blanks send the clerk back to the template's code, while a taken
    // name keeps the focus on the description, so the fourth case types there directly.
    const struct {
        QString descricao;
        QString recusa;
        QWidget* foco;
    } casos[] = {
        {TLanIncidencias::kDescricaoPadrao, kInformeDescricao, form_->edtIncid},
        {QStringLiteral("   "), kInformeDescricao, form_->edtIncid},
        {QStringLiteral("TROCA DE OLEO"), kDescricaoTomada, form_->edtDescIncid},
        {QStringLiteral("REVISAO 10000 KM"), QString(), form_->edtCodigoProduto},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.descricao.toStdString());
        // Sent back to the template's code, the clerk leaves it blank again for a new template.
        if (QApplication::focusWidget() == form_->edtIncid)
            Digitar(form_->edtIncid, QString(), form_->edtCodigoProduto);
        ASSERT_EQ(QApplication::focusWidget(), form_->edtDescIncid);
        Digitar(form_->edtDescIncid, caso.descricao, form_->edtCodigoProduto);
        // An empty `recusa` stands for a name that is accepted without any message.
        EXPECT_EQ(Novas(), caso.recusa.isEmpty() ? QStringList() : QStringList{caso.recusa});
        EXPECT_EQ(QApplication::focusWidget(), caso.foco);
    }
    // Nothing is stored by naming.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ORCAMENTOS_MODELOS")).toInt(), 1);
}

TEST_F(LanIncidencTest, StoredTemplateKeepsItsName)
{
    Digitar(form_->edtIncid, QStringLiteral("7"), form_->edtCodigoProduto);
    EXPECT_TRUE(Novas().isEmpty());
    EXPECT_EQ(form_->edtDescIncid->text(), QStringLiteral("TROCA DE OLEO"));
    // A stored template cannot be renamed here, so the focus goes straight on to the product code.
    EXPECT_FALSE(form_->edtDescIncid->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form_->edtCodigoProduto);
    EXPECT_EQ(form_->Dados().cdsItens.RecordCount(), 1);

    // No template 99 is stored, so the clerk is told and returned to the code box.
    Digitar(form_->edtIncid, QStringLiteral("99"), form_->edtCodigoProduto);
    EXPECT_EQ(Novas(), QStringList{QStringLiteral("Incidência Não Cadastrada!")});
    EXPECT_EQ(QApplication::focusWidget(), form_->edtIncid);
}

TEST_F(LanIncidencTest, ProductLookUpPrefillsTheTemplatesQuantity)
{
    Digitar(form_->edtIncid, QStringLiteral("7"), form_->edtCodigoProduto);
    // The box ends with the code of the product found, which is what the item stores.
    const struct {
        // Whether the typed text is looked up as a bar code. When true, "789123" finds product
        // 000020, but typing "000020" itself finds nothing.
        bool codBarras;
        // Written to TABPARAM: "T" looks the text up as a reference, so "REF-2" finds ABC and
        // "ABC" finds nothing; "F" looks it up as a code.
        const char* referenciaOuCodigo;
        QString digitado;
        QString codigo;
        QString descricao;
        // Template 7 holds 4 of product 000010, so 4 is offered for it; a found product that is
        // not in the template gets 1.
        double qtde;  // -1: left as it was
    } casos[] = {
        {false, "F", QStringLiteral("000010"), QStringLiteral("000010"), QStringLiteral("FILTRO DE OLEO"), 4},  // in the template
        {false, "F", QStringLiteral("ABC"), QStringLiteral("ABC"), QStringLiteral("PASTILHA DE FREIO"), 1},
        {false, "F", QStringLiteral("000099"), QStringLiteral("000099"), TLanIncidencias::kProdutoNaoCadastrado, -1},  // another store's
        {true, "F", QStringLiteral("789123"), QStringLiteral("000020"), QStringLiteral("JOGO DE VELAS"), 1},
        {true, "F", QStringLiteral("000020"), QStringLiteral("000020"), TLanIncidencias::kProdutoNaoCadastrado, -1},
        {false, "T", QStringLiteral("REF-2"), QStringLiteral("ABC"), QStringLiteral("PASTILHA DE FREIO"), 1},
        {false, "T", QStringLiteral("REF-1"), QStringLiteral("000010"), QStringLiteral("FILTRO DE OLEO"), 4},
        {false, "T", QStringLiteral("ABC"), QStringLiteral("ABC"), TLanIncidencias::kProdutoNaoCadastrado, -1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        GetLocalConfig().WriteBool(QStringLiteral("Dispositivos.UsarCodBarras"), caso.codBarras);
        Exec(QStringLiteral("update TABPARAM set LREFERENCIAOUCODIGO = '%1'; commit;")
                 .arg(QLatin1String(caso.referenciaOuCodigo)));
        // The parameter was changed directly by SQL, so the configuration has to be loaded again
        // for the form to see it.
        Config().Load();
        // A quantity that no look-up in the table produces, so finding 9 afterwards proves that
        // the box was left alone.
        form_->edtQtde->SetAsFloat(9);
        Digitar(form_->edtCodigoProduto, caso.digitado, form_->edtQtde);
        EXPECT_EQ(form_->edtCodigoProduto->text(), caso.codigo);
        EXPECT_EQ(form_->edtDescricao->text(), caso.descricao);
        EXPECT_DOUBLE_EQ(form_->edtQtde->GetAsFloat(), caso.qtde < 0 ? 9 : caso.qtde);
    }
}

TEST_F(LanIncidencTest, LaunchingAppendsAnItemEveryTime)
{
    Digitar(form_->edtIncid, QStringLiteral("7"), form_->edtCodigoProduto);
    // The same product is launched twice with different quantities and must give two items, not
    // one item of 5.
    for (double qtde : {2.0, 3.0}) {
        Digitar(form_->edtCodigoProduto, QStringLiteral("ABC"), form_->edtQtde);
        form_->edtQtde->SetAsFloat(qtde);
        form_->btnLancar->Click();
        // Each launch clears the line and returns to the code box, ready for the next item.
        EXPECT_TRUE(form_->edtCodigoProduto->text().isEmpty());
        EXPECT_DOUBLE_EQ(form_->edtQtde->GetAsFloat(), 0);
        EXPECT_EQ(QApplication::focusWidget(), form_->edtCodigoProduto);
    }
    // A product already in the template: its quantity is offered, and the launch is a new item.
    Digitar(form_->edtCodigoProduto, QStringLiteral("000010"), form_->edtQtde);
    EXPECT_DOUBLE_EQ(form_->edtQtde->GetAsFloat(), 4);
    form_->btnLancar->Click();
    TClientDataSet& itens = form_->Dados().cdsItens;
    // One stored item, two launches of ABC and one of 000010 make four.
    ASSERT_EQ(itens.RecordCount(), 4);
    // A launched item goes to the end, so the last row is the one just added, and it carries the
    // product's description.
    itens.Last();
    EXPECT_EQ(itens.FieldByName(QStringLiteral("ADESCRICAO")).AsString(), QStringLiteral("FILTRO DE OLEO"));

    // A negative quantity is refused with a warning, zero with an error; neither adds an item.
    Digitar(form_->edtCodigoProduto, QStringLiteral("ABC"), form_->edtQtde);
    form_->edtQtde->SetAsFloat(-1);
    form_->btnLancar->Click();
    EXPECT_EQ(Novas(), QStringList{QStringLiteral("Quantidade inválida")});
    form_->edtQtde->SetAsFloat(0);
    form_->btnLancar->Click();
    // This refusal arrives through the fixture's error list, while the negative quantity's arrives
    // as a message box.
    EXPECT_EQ(errors_, QStringList{QStringLiteral("Não é possível lançar um novo item com a qtde zero")});
    EXPECT_EQ(itens.RecordCount(), 4);
    // Nothing is stored before "&Gravar".
    EXPECT_EQ(ItensGravados(7), QStringList{QStringLiteral("000010:4:1")});

    // Answering "No" must write nothing yet keep the pending items, since the second click below
    // stores them all.
    seam_->ReplyMessage(QMessageBox::No);
    form_->btnGravar->Click();
    EXPECT_EQ(Novas(), QStringList{QStringLiteral("Confirma a gravação da Incidência Padrão?")});
    EXPECT_EQ(ItensGravados(7), QStringList{QStringLiteral("000010:4:1")});

    seam_->ReplyMessage(QMessageBox::Yes);
    form_->btnGravar->Click();
    EXPECT_EQ(Novas(), (QStringList{QStringLiteral("Confirma a gravação da Incidência Padrão?"),
                                    QStringLiteral("Registro Gravado com Sucesso!")}));
    // The success message is the last one, so the confirmation is the one before it.
    EXPECT_EQ(seam_->Messages().at(seam_->Messages().size() - 2).Title, QStringLiteral("Gravar Incidência Padrão"));
    // Product 000010 appears twice: the stored row is kept as it was and the launch became a row
    // of its own.
    EXPECT_EQ(ItensGravados(7), (QStringList{QStringLiteral("000010:4:1"), QStringLiteral("ABC:2:1"),
                                             QStringLiteral("ABC:3:1"), QStringLiteral("000010:4:1")}));
    EXPECT_FALSE(form_->Dados().HaAlteracoes());
}

TEST_F(LanIncidencTest, TemplatesSavedAsAndLaunchedGetDistinctIds)
{
    // The generator has passed the templates stored before it was made.
    EXPECT_EQ(Scalar(QStringLiteral("select gen_id(ORCAMENTOS_MODELOS_IDGEN, 0) from rdb$database")).toInt(), 7);
    // A quote's "Salvar Como..." takes its id this way.
    const int salvoComo = StoredProcedures::GetGenValue(Connection().Database1, Connection().IBTransaction1,
                                                        QStringLiteral("ORCAMENTOS_MODELOS"));
    // The generator stood at 7, so the next value is 8. The row inserted with it below makes any
    // reuse of that id by the window collide.
    EXPECT_EQ(salvoComo, 8);
    Exec(QStringLiteral("insert into ORCAMENTOS_MODELOS (ID, ADESCRICAO) values (%1, 'SALVO COMO'); commit;")
             .arg(salvoComo));

    NovaComItens(QStringLiteral("REVISAO 10000 KM"), {{QStringLiteral("ABC"), 2}, {QStringLiteral("SRV1"), 1}});
    seam_->ReplyMessage(QMessageBox::Yes);
    form_->btnGravar->Click();
    ASSERT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
    // The id is only given on saving, so the row is found by its description.
    const int id = Scalar(QStringLiteral("select ID from ORCAMENTOS_MODELOS where ADESCRICAO = 'REVISAO 10000 KM'")).toInt();
    EXPECT_EQ(id, 9);
    EXPECT_EQ(ItensGravados(id), (QStringList{QStringLiteral("ABC:2:1"), QStringLiteral("SRV1:1:1")}));
    // Shown as a stored template from then on.
    EXPECT_EQ(form_->edtIncid->text(), QStringLiteral("9"));
    EXPECT_FALSE(form_->edtDescIncid->isEnabled());

    // Bringing the database up again never moves the generator back.
    TIBScript(Connection().Database1).ExecuteFile(TestDatabase::SourceDir()
                                                  + QStringLiteral("/db/schema/32_quote_templates.sql"));
    // An increment of 0 reads the generator without advancing it. It stands at 9, the highest id
    // stored, and running the script again must leave it there.
    EXPECT_EQ(Scalar(QStringLiteral("select gen_id(ORCAMENTOS_MODELOS_IDGEN, 0) from rdb$database")).toInt(), 9);
}

TEST_F(LanIncidencTest, RefusedSaveLeavesTheDatabaseAndKeepsTheItems)
{
    // ABC would be accepted on its own; the trigger refuses the second item. This shows that one
    // refused row undoes the whole save.
    NovaComItens(QStringLiteral("FREIOS"), {{QStringLiteral("ABC"), 1}, {QStringLiteral("FALHA"), 1}});
    seam_->ReplyMessage(QMessageBox::Yes);
    form_->btnGravar->Click();
    // Fatal on a mismatch, because the next line reads the first element.
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(QStringLiteral("Item recusado pelo banco"))) << errors_[0].toStdString();
    // Only template 7 and its single item remain, so neither the new header nor the ABC row was
    // left behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ORCAMENTOS_MODELOS")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ORCAMENTOS_MODELOS_ITEMS")).toInt(), 1);
    // Both items are still pending and still count as changes, so the clerk's work is not lost.
    EXPECT_EQ(form_->Dados().cdsItens.RecordCount(), 2);
    EXPECT_TRUE(form_->Dados().HaAlteracoes());
    // The code box stays blank because the template never got a stored id.
    EXPECT_TRUE(form_->edtIncid->text().isEmpty());
}

TEST_F(LanIncidencTest, ClosingWithUnsavedDataAsks)
{
    // Merely opening a stored template is not a change, but starting a new one is, even with no
    // items. The lambdas read form_ through `this` when called, so they act on the window of their
    // own round.
    const struct {
        const char* caso;
        std::function<void()> preparar;
        bool pergunta;
    } casos[] = {
        {"nothing typed", [] {}, false},
        {"a stored template opened", [this] { Digitar(form_->edtIncid, QStringLiteral("7"), form_->edtCodigoProduto); }, false},
        {"a new template", [this] { Digitar(form_->edtIncid, QString(), form_->edtCodigoProduto); }, true},
        {"an item on a stored template",
         [this] {
             Digitar(form_->edtIncid, QStringLiteral("7"), form_->edtCodigoProduto);
             Digitar(form_->edtCodigoProduto, QStringLiteral("ABC"), form_->edtQtde);
             form_->btnLancar->Click();
         },
         true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The first round uses the window from SetUp; later rounds find the pointer null, because
        // each round ends by deleting its window.
        if (!form_) {
            form_ = new TfrmLanIncidenc();
            form_->show();
            QApplication::setActiveWindow(form_);
        }
        caso.preparar();
        // Discards any message shown while preparing, so the checks below see only the closing
        // question.
        Novas();
        if (caso.pergunta) {
            // Refusing first shows that "No" keeps the window open. The "Yes" queued afterwards
            // answers the same question when it is asked again by the other button.
            seam_->ReplyMessage(QMessageBox::No);
            form_->btnFechar->Click();
            ASSERT_EQ(Novas(), QStringList{kNaoGravados});
            EXPECT_EQ(seam_->Messages().back().Title, QStringLiteral("Cancelar alterações"));
            EXPECT_TRUE(form_->isVisible());
            seam_->ReplyMessage(QMessageBox::Yes);
        }
        form_->Button3->Click();
        // Without unsaved data no reply is queued and no box may appear.
        EXPECT_EQ(Novas(), caso.pergunta ? QStringList{kNaoGravados} : QStringList());
        ASSERT_TRUE(form_);
        EXPECT_FALSE(form_->isVisible());
        // Deleting the window here empties the pointer, so the next round starts with a fresh one
        // and no leftover changes.
        delete form_.data();
    }
    // Closing discards the pending data: only the fixture's template and its item are stored after
    // all the rounds.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ORCAMENTOS_MODELOS_ITEMS")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from ORCAMENTOS_MODELOS")).toInt(), 1);
}

TEST_F(LanIncidencTest, CheckingTheTemplatesOpensTheEditionsReport)
{
    // Both report dialogs are registered first, so that the button can open either of them.
    RegisterIncidPadrao();
    RegisterIncidPadrao_RM_Marvesa();
    // Editions 5 and 37 get the second dialog; 0 and 10 fall to the standard one.
    const struct {
        int edicao;
        QString dialogo;
    } casos[] = {
        {0, QStringLiteral("frmIncidPadrao")},
        {5, QStringLiteral("frmIncidPadrao_RM_Marvesa")},
        {37, QStringLiteral("frmIncidPadrao_RM_Marvesa")},
        {10, QStringLiteral("frmIncidPadrao")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.edicao);
        Exec(QStringLiteral("update TABPARAM set COD_CLIENTE = %1; commit;").arg(caso.edicao));
        // The edition is read from the loaded configuration, so each case reloads it after the
        // update.
        Config().Load();
        form_->Button1->Click();
        // Must be fatal: taking the last element of an empty list is undefined.
        ASSERT_FALSE(seam_->Dialogs().empty());
        EXPECT_EQ(seam_->Dialogs().back().Name, caso.dialogo);
    }
    EXPECT_TRUE(errors_.isEmpty());
}

}  // namespace
