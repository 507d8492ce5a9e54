/*
 * Drives the client form's address page against a seeded database and checks what the boxes show,
 * what the dataset holds and what ends up in table CLIENTE. A test gets the form from Cliente10,
 * which loads client 10 and turns to the address page, then works the two address frames as a user
 * would, by focus changes, keys and list choices. Search dialogs are modal, so their answer is
 * queued through EscolherCEP before the key or button that opens them. Values pass from box to
 * dataset to database, and Coluna reads the last of these after a save.
 */
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/config/EmpresaUsuarioAtual.h"
#include "platform/ui/ModalResult.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/clientesform/fmCadClientes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/KeyboardRules.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"
#include "shell/search/fmDlgPesquisa.h"
#include "tests/registers/clientesform/ClientesFormFixture.h"

namespace {

// Client 10 lives in São Paulo; a postal code of Rio de Janeiro, the city of Campinas and two
// routes are on file.
class FormClientesEnderecosTest : public ClientesFormFixture {
protected:
    // The rows lean on the base seed: the postal code 20040002 points to district 2, inserted
    // here, but to city 2, which is not, so the base seed has to supply it as RIO DE JANEIRO for
    // the search test to pass. Client 10 starts with route 2 and with no second address.
    QString Seed() const override
    {
        return ClientesFormFixture::Seed() + QStringLiteral(R"(
            insert into CIDADE (ID, CIDADE_COD_IBGE, CIDADE_DESCRICAO, UF_COD_IBGE) values (5, '3509502', 'CAMPINAS', 35);
            insert into BAIRRO (BAIRRO_ID, BAIRRO_DESCRICAO, CIDADE_COD_IBGE) values (2, 'CENTRO', '3304557');
            insert into CEPS (ACEP, ALOGRADOURO, AUF, BAIRRO_ID, CIDADE_ID, TIPO_ID) values ('20040002', 'RIO BRANCO', 'RJ', 2, 2, null);
            insert into CADROTAS (ROTA_ID, DESCRICAO) values (1, 'CENTRO');
            insert into CADROTAS (ROTA_ID, DESCRICAO) values (2, 'ZONA NORTE');
            insert into CLIENTE (ACODCLIENTE, ACODEMPRESA, ANOME, ATIPO, TIPO_CADASTRO, ACPF, AUF, ACEP, ACIDADE,
                                 COD_MUNICIPIO, COD_PAIS, AENDERECO, NNUMERO, ABAIRRO, ROTA_ID)
              values (10, '1', 'ANA PESSOA', 'F', 'N', '52998224725', 'SP', '01310100', 'SÃO PAULO', '3550308', '1058',
                      'AV PAULISTA', 100, 'BELA VISTA', 2);
        )");
    }
    // The folder is static, so the tests of this class share it and it lives until the process
    // ends. A folder owned by one test would be deleted while still being the process's current
    // directory.
    void SetUp() override
    {
        ClientesFormFixture::SetUp();
        // The postal-code search keeps its column layout in the working folder.
        static QTemporaryDir work;
        QDir::setCurrent(work.path());
        SetCodUsuarioAtualProvider([] { return QVariant(1); });
    }
    void TearDown() override
    {
        // The provider is set outside the fixture object and would carry over into later tests, so
        // it is taken back here.
        SetCodUsuarioAtualProvider(nullptr);
        ClientesFormFixture::TearDown();
    }

    // Typing the code and moving on to the name box is what loads the client; page 1 is the
    // address page. The caller owns the form, so it is destroyed at the end of the test body,
    // before TearDown runs.
    std::unique_ptr<TfrmCadClientes> Cliente10()
    {
        auto form = Show<TfrmCadClientes>();
        TypeAndLeave(form->edtCodigo, QStringLiteral("10"), form->edtNome);
        form->pgcDados->setCurrentIndex(1);
        return form;
    }

    // The postal-code search answers with that code.
    void EscolherCEP(const QString& cep)
    {
        // The script runs later, when the dialog opens, so it holds its own copy of the code. The
        // cast to a reference throws if some other dialog turns up, which fails the test instead
        // of driving the wrong window.
        seam_->ReplyDialog([cep](QDialog& shown) {
            auto& dialog = dynamic_cast<TfrmDlgPesquisaCEP&>(shown);
            dialog.SetCampo(0);
            dialog.edtWhat->setText(cep);
            dialog.Search();
            dialog.Confirm();
        });
    }

    // Picks an entry by its stored value, not its caption: "1" selects the route whose stored code
    // is 1. Qt does not emit activated when the index is set from code, so the signal is sent by
    // hand to look like a user's choice. Focus then goes to the widget in depois, so that the list
    // is also left. A value missing from the list gives index -1, which selects nothing.
    static void Escolher(TkwDbValueCombobox* lista, const QString& valor, QWidget* depois)
    {
        lista->setFocus();
        lista->setCurrentIndex(lista->Values().indexOf(valor));
        emit lista->activated(lista->currentIndex());
        depois->setFocus();
    }

    // Reads the stored row, not the form's dataset, so it shows a change only once that has been
    // saved. Trimming keeps the padding of fixed-width columns out of the comparison, and a null
    // reads as an empty string.
    QString Coluna(const char* coluna)
    {
        return Scalar(QStringLiteral("select %1 from CLIENTE where ACODCLIENTE = 10").arg(QLatin1String(coluna)))
            .toString()
            .trimmed();
    }
};

// Two searches are made, one by key and one by button, each with a different code, so that a value
// written to the wrong frame would show. Nothing is read from the database until the single save
// at the end.
TEST_F(FormClientesEnderecosTest, PostalCodeSearchOfEachFrameFillsItsAddressAndSaves)
{
    auto form = Cliente10();
    TfmeEndereco* f1 = form->fmeEndereco1;
    TfmeEndereco* f2 = form->fmeEndereco2;
    EXPECT_EQ(f1->lblTitulo->text(), QStringLiteral("ENDEREÇO 1"));
    EXPECT_EQ(f1->lblSubTitulo->text(), QStringLiteral("(Faturamento/Trabalho)"));
    EXPECT_EQ(f2->lblTitulo->text(), QStringLiteral("ENDEREÇO 2"));
    EXPECT_EQ(f2->lblSubTitulo->text(), QStringLiteral("(Cobrança)"));
    // The caption joins code and description of the seeded ROTA_ID 2.
    EXPECT_EQ(f1->lkRota->currentText(), QStringLiteral("2 - ZONA NORTE"));
    EXPECT_FALSE(f2->lkRota->isVisible());

    // F3 on frame 1's postal code opens its search; the choice completes address 1.
    EscolherCEP(QStringLiteral("20040002"));
    f1->edtCEP->setFocus();
    Key(form.get(), Qt::Key_F3);
    EXPECT_EQ(f1->edtCEP->text(), QStringLiteral("20040002"));
    EXPECT_EQ(f1->lkEditUF->currentText(), QStringLiteral("Rio de Janeiro - RJ"));
    EXPECT_EQ(f1->dlcbCidade->currentText(), QStringLiteral("3304557 - RIO DE JANEIRO"));
    EXPECT_EQ(f1->edtCod_Municipio->text(), QStringLiteral("3304557"));
    EXPECT_EQ(f1->edtBairro->text(), QStringLiteral("CENTRO"));
    EXPECT_TRUE(f1->edtEndereco->text().contains(QStringLiteral("RIO BRANCO")));
    // The choice puts the row in edit without posting it; the database still holds the old address
    // at this point.
    EXPECT_EQ(form->BizObj().GetDataSet().State(), TDataSetState::dsEdit);
    EXPECT_TRUE(f2->edtCEP->text().isEmpty());

    // Frame 2's button: address 2 only; then a route chosen for address 1.
    EscolherCEP(QStringLiteral("01310100"));
    // The client had no second address, so district and municipality code of address 2 can come
    // only from this search.
    f2->spdFindCEP->click();
    EXPECT_EQ(f2->edtCEP->text(), QStringLiteral("01310100"));
    EXPECT_EQ(f2->edtCod_Municipio->text(), QStringLiteral("3550308"));
    EXPECT_EQ(f1->edtCEP->text(), QStringLiteral("20040002"));
    Escolher(f1->lkRota, QStringLiteral("1"), f1->edtNumero);
    f2->edtNumero->setFocus();
    // With the content selected, the typed digits replace it instead of being added to it.
    f2->edtNumero->selectAll();
    QTest::keyClicks(f2->edtNumero, QStringLiteral("55"));
    // The search dialogs took the window's activation; the clerk is back on the form.
    QApplication::setActiveWindow(form.get());
    // Leaving the number box first means the save does not depend on a box that is still being
    // edited.
    form->edtNome->setFocus();
    Key(form.get(), Qt::Key_S, Qt::ControlModifier);
    // Both queued answers were consumed, so the key and the button each did open a dialog.
    EXPECT_TRUE(seam_->AllRepliesUsed());
    ASSERT_EQ(Coluna("ACEP"), QStringLiteral("20040002")) << Texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Coluna("AUF"), QStringLiteral("RJ"));
    EXPECT_EQ(Coluna("ACIDADE"), QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(Coluna("COD_MUNICIPIO"), QStringLiteral("3304557"));
    EXPECT_EQ(Coluna("ROTA_ID"), QStringLiteral("1"));
    EXPECT_EQ(Coluna("ACEP2"), QStringLiteral("01310100"));
    EXPECT_EQ(Coluna("AUF2"), QStringLiteral("SP"));
    // Never typed: the district came with postal code 01310100.
    EXPECT_EQ(Coluna("ABAIRRO2"), QStringLiteral("BELA VISTA"));
    EXPECT_EQ(Coluna("COD_MUNICIPIO2"), QStringLiteral("3550308"));
    EXPECT_EQ(Coluna("NNUMERO2"), QStringLiteral("55"));
}

// The link between city and municipality code is tried both ways: a chosen city sets the code,
// then a typed code sets state and city.
TEST_F(FormClientesEnderecosTest, ChosenCitySetsTheMunicipalityCodeAndAnUnknownCodeIsTold)
{
    auto form = Cliente10();
    TfmeEndereco* f1 = form->fmeEndereco1;
    TfmeEndereco* f2 = form->fmeEndereco2;
    TDataSet& ds = form->BizObj().GetDataSet();

    // A city chosen in a frame's list: that address's municipality code follows, the row in edit.
    Escolher(f1->dlcbCidade, QStringLiteral("CAMPINAS"), f1->edtPontoReferencia);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD_MUNICIPIO")).AsString(), QStringLiteral("3509502"));
    EXPECT_EQ(f1->edtCod_Municipio->text(), QStringLiteral("3509502"));
    // The city is picked by its position in the list, so BELO HORIZONTE has to be there by then;
    // the state MG is therefore chosen first.
    Escolher(f2->lkEditUF, QStringLiteral("MG"), f2->edtPontoReferencia);
    Escolher(f2->dlcbCidade, QStringLiteral("BELO HORIZONTE"), f2->edtPontoReferencia);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD_MUNICIPIO2")).AsString(), QStringLiteral("3106200"));
    // Address 1 keeps Campinas' code although address 2 has just changed.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD_MUNICIPIO")).AsString(), QStringLiteral("3509502"));

    // A municipality code no city has is told and changes neither state nor city.
    f1->edtCod_Municipio->setFocus();
    f1->edtCod_Municipio->selectAll();
    QTest::keyClicks(f1->edtCod_Municipio, QStringLiteral("1234567"));
    f1->edtPontoReferencia->setFocus();
    // Guards the next line, since last() must not be called on an empty list.
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts().last(), QStringLiteral("Município não localizado."));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AUF")).AsString(), QStringLiteral("SP"));
    // CAMPINAS is the choice made above, not the seeded SÃO PAULO, so the refused code did not
    // bring back the stored row either.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ACIDADE")).AsString(), QStringLiteral("CAMPINAS"));
    // A known one sets state and city, and the code stays its own.
    f1->edtCod_Municipio->setFocus();
    f1->edtCod_Municipio->selectAll();
    QTest::keyClicks(f1->edtCod_Municipio, QStringLiteral("3106200"));
    f1->edtPontoReferencia->setFocus();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AUF")).AsString(), QStringLiteral("MG"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ACIDADE")).AsString(), QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("COD_MUNICIPIO")).AsString(), QStringLiteral("3106200"));
}

// Enter as Tab walks address 1, its route, address 2, then the further-address grid.
TEST_F(FormClientesEnderecosTest, FocusGoesThroughBothFramesInOrder)
{
    auto form = Cliente10();
    TfmeEndereco* f1 = form->fmeEndereco1;
    TfmeEndereco* f2 = form->fmeEndereco2;
    SetTabEnterSource([] { return true; });
    // The expected path has 20 stops, so Enter is pressed 19 times from the first. Frame 2 has no
    // route stop because its route list is hidden.
    const QList<QWidget*> caminho = {f1->edtCEP,  f1->edtEndereco, f1->edtNumero, f1->edtBairro,
                                     f1->lkEditUF, f1->dlcbCidade, f1->edtCod_Municipio, f1->dlcbCodPais,
                                     f1->edtPontoReferencia, f1->lkRota, f2->edtCEP, f2->edtEndereco,
                                     f2->edtNumero, f2->edtBairro, f2->lkEditUF, f2->dlcbCidade,
                                     f2->edtCod_Municipio, f2->dlcbCodPais, f2->edtPontoReferencia,
                                     form->grdEnderecos};
    f1->edtCEP->setFocus();
    for (int i = 1; i < caminho.size(); ++i) {
        Key(form.get(), Qt::Key_Return);
        // Stops at the first wrong stop, because the later ones would be compared with a shifted
        // path.
        ASSERT_EQ(QApplication::focusWidget(), caminho[i]) << i;
    }
    SetTabEnterSource(nullptr);
}

// The page holds both frames and the grid at the form's own size: nothing cut, nothing covered.
TEST_F(FormClientesEnderecosTest, AddressPageFits)
{
    auto form = Cliente10();
    // Pending layout work has to be done before sizes and positions are read.
    QApplication::processEvents();
    QWidget* pagina = form->pgcDados->currentWidget();
    // A picture of the page is written only when this variable names a folder; the checks do not
    // depend on it.
    if (qEnvironmentVariableIsSet("OFICINEX_SCREEN_DIR"))
        form->grab().save(QDir(qEnvironmentVariable("OFICINEX_SCREEN_DIR")).filePath(QStringLiteral("enderecos.png")));
    for (TfmeEndereco* frame : {form->fmeEndereco1, form->fmeEndereco2}) {
        SCOPED_TRACE(frame->objectName().toStdString());
        // Positions are translated into the page's coordinates, as a frame's own geometry is
        // relative to its direct parent.
        EXPECT_TRUE(pagina->rect().contains(QRect(frame->mapTo(pagina, QPoint(0, 0)), frame->size())));
        EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
        EXPECT_GE(frame->width(), frame->minimumSizeHint().width());
        for (QWidget* w : frame->findChildren<QWidget*>()) {
            // findChildren also returns nested widgets. Their geometry is relative to another
            // parent, so comparing it with the frame would mean nothing.
            if (!w->isVisible() || w->parentWidget() != frame)
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(frame->rect().contains(w->geometry()));
            // A label narrower than its size hint would show its text cut.
            if (auto* label = qobject_cast<QLabel*>(w))
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    // Both rectangles are in page coordinates, so an overlap would be a real one on screen.
    EXPECT_FALSE(QRect(form->fmeEndereco1->mapTo(pagina, QPoint(0, 0)), form->fmeEndereco1->size())
                     .intersects(QRect(form->fmeEndereco2->mapTo(pagina, QPoint(0, 0)), form->fmeEndereco2->size())));
    // At the form's smallest size the grid still shows its header and a row.
    EXPECT_GE(form->grdEnderecos->viewport()->height(), form->grdEnderecos->verticalHeader()->defaultSectionSize());
    EXPECT_TRUE(pagina->rect().contains(QRect(form->grdEnderecos->mapTo(pagina, QPoint(0, 0)), form->grdEnderecos->size())));
}

}  // namespace
