/*
 * Drives the address frame against a one-row in-memory dataset and checks both directions: field
 * values that must show in the controls, and typing or choosing that must reach the fields.
 * Endereco() builds the row, SetUp() loads it into data_ and binds the frame through source_. Much
 * of the frame's checking happens when a control loses focus, so the tests move focus on purpose
 * and then read errors_, which collects what reaches the application's exception handler. The
 * search dialog is answered by replies queued before it opens.
 */
#include "tests/registers/lugares/PlacesFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "core/bundle/IBundle.h"
#include "core/tasks/ApplicationErrorBox.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataPacket.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "registers/frames/frEndereco.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"
#include "shell/search/fmDlgPesquisa.h"

namespace {

// One address row in memory, as a host form holds it, under the host's column names.
std::shared_ptr<TDataPacket> Endereco(const QVariantList& values, const TCamposEndereco& c = TCamposEndereco())
{
    auto packet = std::make_shared<TDataPacket>();
    packet->Fields = {{c.CEP, TFieldType::ftString, 8},          {c.Endereco, TFieldType::ftString, 100},
                      {c.Numero, TFieldType::ftInteger},         {c.Bairro, TFieldType::ftString, 72},
                      {c.UF, TFieldType::ftString, 2},           {c.Cidade, TFieldType::ftString, 72},
                      {c.CodMunicipio, TFieldType::ftString, 8}, {c.CodPais, TFieldType::ftString, 4},
                      {c.PontoReferencia, TFieldType::ftString, 60}, {QStringLiteral("ROTA_ID"), TFieldType::ftInteger}};
    // These kinds must follow Fields position by position, because the values are stored by column
    // index. The two Int entries are the number at index 2 and ROTA_ID at index 9.
    packet->Store.Reset({TStoreKind::Text, TStoreKind::Text, TStoreKind::Int, TStoreKind::Text, TStoreKind::Text,
                         TStoreKind::Text, TStoreKind::Text, TStoreKind::Text, TStoreKind::Text, TStoreKind::Int});
    const int row = packet->Store.AddRow();
    // Values are matched by position, not by name, so a caller's list must keep the field order
    // and hold no more than the ten columns.
    for (int col = 0; col < values.size(); ++col)
        packet->Store.Set(row, col, values[col]);
    TRecord record;
    record.id = 1;
    // Both indexes point to the same stored row, so the record starts with no difference between
    // its base and its current values.
    record.base = record.cur = row;
    packet->Records.push_back(record);
    return packet;
}

class EnderecoFrameTest : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        // The search dialog keeps its column layout in the working folder.
        static QTemporaryDir work;
        // Being static, the folder is created once and outlives the single test, so the working
        // directory does not vanish between tests.
        QDir::setCurrent(work.path());
        // The handler captures this, so TearDown() has to put the previous one back before the
        // fixture is destroyed.
        previous_ = SetShowExceptionHandler([this](const Exception& e) { errors_ << e.Message(); });
        data_.SetData(Endereco({"13010000", "R. BARÃO DE JAGUARA", 10, "CENTRO", "SP", "CAMPINAS", "3509502", "1058",
                                QVariant(), QVariant()}));
        frame_ = std::make_unique<TfmeEndereco>();
        frame_->SetDataSource(&source_);
        frame_->show();
        // Qt gives keyboard focus only inside the active window. Without this, setFocus() would
        // cause no focus change and the checks made on leaving a control would not run.
        QApplication::setActiveWindow(frame_.get());
    }

    void TearDown() override
    {
        // The frame goes first, while its data source, the error handler and the base fixture's
        // set-up are still in place.
        frame_.reset();
        SetShowExceptionHandler(previous_);
        PlacesFixture::TearDown();
    }

    // Focus on a control, then on the next one: the control is left as a user leaves it.
    void Leave(QWidget* control)
    {
        // The control must be another one than edtPontoReferencia, otherwise the second call moves
        // no focus and nothing is left.
        control->setFocus();
        frame_->edtPontoReferencia->setFocus();
    }

    // Declaration order matters: source_ points to data_ and frame_ is bound to source_, and
    // members are destroyed in reverse, so each user goes before what it uses.
    TClientDataSet data_;
    TDataSource source_{&data_};
    std::unique_ptr<TfmeEndereco> frame_;
    QStringList errors_;
    TShowExceptionHandler previous_;
};

TEST_F(EnderecoFrameTest, ShowsTheRowAndTheStatesCities)
{
    EXPECT_EQ(frame_->edtCEP->text(), QStringLiteral("13010000"));
    EXPECT_EQ(frame_->lkEditUF->currentText(), QStringLiteral("São Paulo - SP"));
    EXPECT_EQ(frame_->dlcbCidade->Items(),
              (QStringList{"3509502 - CAMPINAS", "3550308 - SÃO PAULO"}));
    EXPECT_EQ(frame_->dlcbCidade->currentText(), QStringLiteral("3509502 - CAMPINAS"));
    EXPECT_EQ(frame_->dlcbCodPais->currentText(), QStringLiteral("1058 - BRASIL"));

    // Another state reloads the city list.
    data_.Edit();
    // The field is written, not the combo box, so the new city list can only come from the frame
    // reacting to the dataset change.
    data_.FieldByName(QStringLiteral("AUf")).SetAsString(QStringLiteral("RJ"));
    EXPECT_EQ(frame_->dlcbCidade->Items(), QStringList{"3304557 - RIO DE JANEIRO"});
    EXPECT_EQ(frame_->dlcbCidade->currentIndex(), -1);  // Campinas is not of that state
    // The same reload, now started from the control. Values() holds the bare state codes, while
    // the visible text reads like "São Paulo - SP", hence the lookup by "CE".
    frame_->lkEditUF->setCurrentIndex(frame_->lkEditUF->Values().indexOf(QStringLiteral("CE")));
    EXPECT_EQ(frame_->dlcbCidade->Items(), QStringList{"2304400 - FORTALEZA"});
}

TEST_F(EnderecoFrameTest, MunicipalityCodeSetsStateAndCity)
{
    // The cases run in order on one row, so each expectation builds on the case before. 3304557
    // moves the row from SP to RJ; the unknown 1234567 raises the error and leaves RJ; 2304400
    // moves it to CE; clearing the code raises nothing and leaves CE.
    const struct {
        const char* codigo;
        const char* erro;  // nullptr: found
        const char* uf;
        const char* cidade;
    } cases[] = {
        {"3304557", nullptr, "RJ", "RIO DE JANEIRO"},
        {"1234567", "Município não localizado.", "RJ", "RIO DE JANEIRO"},  // nothing changes
        {"2304400", nullptr, "CE", "FORTALEZA"},
        {"", nullptr, "CE", "FORTALEZA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        errors_.clear();
        frame_->edtCod_Municipio->setFocus();
        frame_->edtCod_Municipio->selectAll();
        // An empty text would send no keys at all, so the selected code is deleted with Backspace
        // instead.
        if (*c.codigo)
            QTest::keyClicks(frame_->edtCod_Municipio, QString::fromLatin1(c.codigo));
        else
            QTest::keyClick(frame_->edtCod_Municipio, Qt::Key_Backspace);
        // Leaving the field is what starts the lookup of the code.
        frame_->edtPontoReferencia->setFocus();
        EXPECT_EQ(errors_, c.erro ? QStringList{QString::fromUtf8(c.erro)} : QStringList());
        // The typed code is kept in the row even when no municipality has it; only state and city
        // stay as they were.
        EXPECT_EQ(data_.FieldByName(QStringLiteral("cod_municipio")).AsString(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(data_.FieldByName(QStringLiteral("AUf")).AsString(), QString::fromLatin1(c.uf));
        EXPECT_EQ(data_.FieldByName(QStringLiteral("ACIDADE")).AsString(), QString::fromUtf8(c.cidade));
        // Drops the code before the separator: "3304557 - RIO DE JANEIRO" gives "RIO DE JANEIRO".
        EXPECT_EQ(frame_->dlcbCidade->currentText().section(QStringLiteral(" - "), 1), QString::fromUtf8(c.cidade));
    }
}

TEST_F(EnderecoFrameTest, CityNoMunicipalityHasIsRefusedOnLeaving)
{
    Leave(frame_->dlcbCidade);
    EXPECT_EQ(errors_, QStringList());

    data_.Edit();
    // One letter short of CAMPINAS, so it matches no city of the state.
    data_.FieldByName(QStringLiteral("ACIDADE")).SetAsString(QStringLiteral("CAMPINA"));
    Leave(frame_->dlcbCidade);
    EXPECT_EQ(errors_, QStringList{"Cidade não localizada"});
    // The refusal brings focus back to the city, and the wrong name stays in the field for the
    // user to correct.
    EXPECT_EQ(QApplication::focusWidget(), frame_->dlcbCidade);
    EXPECT_EQ(data_.FieldByName(QStringLiteral("ACIDADE")).AsString(), QStringLiteral("CAMPINA"));
}

TEST_F(EnderecoFrameTest, KeysAreFilteredAndNamesUpperCase)
{
    data_.Edit();
    // Rejected keys are skipped and the rest still counts: "13a01-0000" loses the letter and the
    // dash and leaves eight digits, while "12b345678" loses the b and then stops at five digits,
    // 12345.
    const struct {
        TkwCustomEdit* edit;
        const char* digitado;
        const char* mostrado;
    } cases[] = {
        {frame_->edtCEP, "13a01-0000", "13010000"},
        {frame_->edtNumero, "12b345678", "12345"},
        {frame_->edtCod_Municipio, "35x0", "350"},
        {frame_->edtBairro, "vila nova", "VILA NOVA"},
        {frame_->edtEndereco, "rua x", "RUA X"},
        {frame_->edtPontoReferencia, "perto", "PERTO"},
    };
    for (const auto& c : cases) {
        c.edit->setFocus();
        c.edit->clear();
        // keyClicks sends one key event per character, so the filters act as they do for a user;
        // setText would send none.
        QTest::keyClicks(c.edit, QString::fromLatin1(c.digitado));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.mostrado)) << c.digitado;
    }
}

TEST_F(EnderecoFrameTest, ChosenPostalCodeGoesToTheHost)
{
    TModalSeamScope seam;
    IBundlePtr recebido;
    int chamadas = 0;
    // The reply is queued first because FindCEP() does not return until its dialog closes. The
    // cast holds only as long as the dialog shown is the postal code search.
    seam->ReplyDialog([](QDialog& shown) {
        auto& dialog = static_cast<TfrmDlgPesquisaCEP&>(shown);
        dialog.SetCampo(0);
        dialog.edtWhat->setText(QStringLiteral("01310100"));
        dialog.Search();
        dialog.Confirm();
    });
    frame_->FindCEP();  // without a handler the choice is not used
    frame_->OnCEPSelecionado = [&](TfmeEndereco& frame, const IBundlePtr& cep) {
        EXPECT_EQ(&frame, frame_.get());
        recebido = cep;
        ++chamadas;
    };
    seam->ReplyDialog([](QDialog& shown) {
        auto& dialog = static_cast<TfrmDlgPesquisaCEP&>(shown);
        dialog.SetCampo(0);
        dialog.edtWhat->setText(QStringLiteral("01310100"));
        dialog.Search();
        dialog.Confirm();
    });
    // The second search goes through the button, to show that it leads to the same handler as a
    // direct FindCEP() call.
    frame_->spdFindCEP->click();
    seam->ReplyDialog(mrCancel);
    frame_->FindCEP();
    // Three dialogs open, but only the confirmed one with a handler set counts: the first had no
    // handler and the third is cancelled. The test must stop here on failure, since recebido would
    // still be null.
    ASSERT_EQ(chamadas, 1);
    EXPECT_EQ(recebido->GetString(QStringLiteral("cep")), QStringLiteral("01310100"));
    EXPECT_EQ(recebido->GetString(QStringLiteral("uf")), QStringLiteral("SP"));
    EXPECT_TRUE(seam->AllRepliesUsed());
}

// A host binds the frame to its own columns: what the row holds is shown, what is typed or
// chosen goes into those columns, and the route list offered writes the row's route.
TEST_F(EnderecoFrameTest, BindsTheHostsColumnsAndTheRoute)
{
    // Rota is not renamed here and keeps its default, which is the ROTA_ID column that Endereco()
    // adds under a fixed name.
    TCamposEndereco campos;
    campos.CEP = QStringLiteral("ACEP2");
    campos.Endereco = QStringLiteral("AENDERECO2");
    campos.Numero = QStringLiteral("NNUMERO2");
    campos.Bairro = QStringLiteral("ABAIRRO2");
    campos.UF = QStringLiteral("AUF2");
    campos.Cidade = QStringLiteral("ACIDADE2");
    campos.CodMunicipio = QStringLiteral("COD_MUNICIPIO2");
    campos.CodPais = QStringLiteral("COD_PAIS2");
    campos.PontoReferencia = QStringLiteral("APONTO_REFERENCIA2");
    TClientDataSet host;
    host.SetData(Endereco({"01310100", "AV PAULISTA", 900, "BELA VISTA", "SP", "SÃO PAULO", "3550308", "1058",
                           "ESQUINA", 2},
                          campos));
    TDataSource hostSource(&host);
    TfmeEndereco frame;
    // The frame is not shown yet, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the control itself is hidden.
    EXPECT_FALSE(frame.lkRota->isVisibleTo(&frame));  // no routes offered
    frame.SetRotas({{1, QStringLiteral("CENTRO")}, {2, QStringLiteral("ZONA NORTE")}});
    frame.SetDataSource(&hostSource, campos);
    frame.show();
    // The fixture's own frame was the active window, so focus has to be handed to this one before
    // typing.
    QApplication::setActiveWindow(&frame);

    EXPECT_EQ(frame.Campos().Cidade, QStringLiteral("ACIDADE2"));
    EXPECT_EQ(frame.edtCEP->text(), QStringLiteral("01310100"));
    EXPECT_EQ(frame.edtEndereco->text(), QStringLiteral("AV PAULISTA"));
    EXPECT_EQ(frame.edtNumero->text(), QStringLiteral("900"));
    EXPECT_EQ(frame.edtBairro->text(), QStringLiteral("BELA VISTA"));
    EXPECT_EQ(frame.lkEditUF->currentText(), QStringLiteral("São Paulo - SP"));
    EXPECT_EQ(frame.dlcbCidade->currentText(), QStringLiteral("3550308 - SÃO PAULO"));
    EXPECT_EQ(frame.edtCod_Municipio->text(), QStringLiteral("3550308"));
    EXPECT_EQ(frame.dlcbCodPais->currentText(), QStringLiteral("1058 - BRASIL"));
    EXPECT_EQ(frame.edtPontoReferencia->text(), QStringLiteral("ESQUINA"));
    EXPECT_TRUE(frame.lkRota->isVisible());
    EXPECT_EQ(frame.lkRota->currentText(), QStringLiteral("2 - ZONA NORTE"));
    EXPECT_EQ(frame.CodIBGECidadeSelecionada(), QStringLiteral("3550308"));

    // Typing and choosing write the host's columns.
    host.Edit();
    frame.edtBairro->setFocus();
    frame.edtBairro->selectAll();
    QTest::keyClicks(frame.edtBairro, QStringLiteral("jardins"));
    frame.edtNumero->setFocus();
    EXPECT_EQ(host.FieldByName(QStringLiteral("ABAIRRO2")).AsString(), QStringLiteral("JARDINS"));
    frame.dlcbCidade->setFocus();
    frame.dlcbCidade->setCurrentIndex(frame.dlcbCidade->Values().indexOf(QStringLiteral("CAMPINAS")));
    // setCurrentIndex() does not emit activated, which Qt reserves for a user's choice, so the
    // test emits it by hand.
    emit frame.dlcbCidade->activated(frame.dlcbCidade->currentIndex());
    frame.lkRota->setFocus();
    // Index 0 is an entry for no route, ahead of routes 1 and 2, so choosing it turns ROTA_ID from
    // 2 to null.
    frame.lkRota->setCurrentIndex(0);
    emit frame.lkRota->activated(0);
    frame.edtNumero->setFocus();
    EXPECT_EQ(host.FieldByName(QStringLiteral("ACIDADE2")).AsString(), QStringLiteral("CAMPINAS"));
    EXPECT_EQ(frame.CodIBGECidadeSelecionada(), QStringLiteral("3509502"));
    EXPECT_TRUE(host.FieldByName(QStringLiteral("ROTA_ID")).IsNull());
    EXPECT_EQ(errors_, QStringList());

    // A host without a route column binds no route.
    campos.Rota.clear();
    // Binding again with an empty column name must release the route control and leave the other
    // columns bound.
    frame.SetDataSource(&hostSource, campos);
    EXPECT_EQ(frame.lkRota->DataSource(), nullptr);
    EXPECT_EQ(frame.edtCEP->text(), QStringLiteral("01310100"));
}

TEST_F(EnderecoFrameTest, NothingIsCutOrCovered)
{
    frame_->resize(frame_->sizeHint());
    QApplication::processEvents();
    QList<QWidget*> shown;
    // Only direct children are compared, because geometry() is relative to the parent and nested
    // widgets would use another origin. Hidden ones, such as the route list without routes, take
    // no part.
    for (QWidget* widget : frame_->findChildren<QWidget*>())
        if (widget->isVisible() && widget->parentWidget() == frame_.get())
            shown << widget;
    for (QWidget* widget : shown) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_TRUE(frame_->rect().contains(widget->geometry()));
        // A label narrower than its size hint would show its text cut off.
        if (auto* label = qobject_cast<QLabel*>(widget))
            EXPECT_GE(label->width(), label->sizeHint().width());
        for (QWidget* other : shown)
            if (other != widget)
                EXPECT_FALSE(widget->geometry().intersects(other->geometry())) << other->objectName().toStdString();
    }
    // Typing starts at the postal code.
    EXPECT_EQ(frame_->focusProxy(), frame_->edtCEP);
}

}  // namespace
