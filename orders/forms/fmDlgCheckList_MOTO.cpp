/*
 * Lets the clerk fill in a motorcycle's check-list and prints the inspection sheet from it. The
 * constructor builds the controls and ties them to column names; the data arrives later, when
 * Execute hands the form's data sets to the base dialog's Executar. On Ok, btnOkClick has the base
 * class write what is being typed to the row, and MontarFicha then builds the sheet from that row.
 * Screen and sheet meet only through the column names, so a column renamed in the constructor must
 * be renamed in MontarFicha too. The fuel level is the exception: it is read from the track bar.
 */
#include "orders/forms/fmDlgCheckList_MOTO.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSize>
#include <QSlider>

#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/NivelTanque.h"
#include "orders/forms/qrCheckBox.h"
#include "orders/forms/qrCheckList_MOTO.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Variants.h"
#include "platform/ui/ScreenCatalog.h"
#include "reports/engine/ReportControls.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "shell/forms/FieldControls.h"

// The groups are created in the order the clerk reads them, because the tab order follows
// creation. Moving a block here changes the path of the Tab key even if Dispor still places the
// group in the same spot.
TfrmDlgCheckList_MOTO::TfrmDlgCheckList_MOTO(QWidget* parent) : TfrmDlgCheckListBase(parent)
{
    setObjectName(QStringLiteral("frmDlgCheckList_MOTO"));
    setWindowTitle(QStringLiteral("Check List"));
    QGridLayout* gPedido = nullptr;
    QGroupBox* grpPedido = GrupoPedido(gPedido);
    QGroupBox* grpCliente = GrupoCliente();

    QGroupBox* grpVeiculo = Grupo(QStringLiteral("VEÍCULO"), "grpVeiculo");
    auto* gVeiculo = new QGridLayout(grpVeiculo);
    // Label and box pairs start at grid columns 0 and 2. Type and description stand alone on their
    // rows and span 3 columns, so their boxes run as wide as the two pairs on the other rows.
    edtTipoVeiculo = EditLeitura(gVeiculo, 0, 0, QStringLiteral("Tipo"), "edtTipoVeiculo", 3);
    edtModelo = EditLeitura(gVeiculo, 1, 0, QStringLiteral("Modelo"), "edtModelo");
    edtAno = EditLeitura(gVeiculo, 1, 2, QStringLiteral("Ano"), "edtAno");
    edtChassi = EditLeitura(gVeiculo, 2, 0, QStringLiteral("N° Chassi"), "edtChassi");
    edtTipoCombustivel = EditLeitura(gVeiculo, 2, 2, QStringLiteral("Combustível"), "edtTipoCombustivel");
    edtDescricaoVeiculo = EditLeitura(gVeiculo, 3, 0, QStringLiteral("Descrição Veiculo"), "edtDescricaoVeiculo", 3);
    CaberTexto(edtChassi, QStringLiteral("9BWZZZ377VT004251"));  // a whole 17-character chassis number
    CaberTexto(edtAno, QStringLiteral("2015/2016"));
    CaberTexto(edtTipoCombustivel, QStringLiteral("(Não informado)"));

    // Each entry passes the address of a member pointer, which the builder fills with the box it
    // creates, so these members are not usable before this call. The 17 boxes go six to a row, 6 +
    // 6 + 5, and take three rows. One more still fits; a nineteenth would run into the fourth row,
    // where Outro puts its boxes.
    QGroupBox* grpAcessorios = GrupoAcessorios({
        {&chkFarolAlto, "chkFarolAlto", QStringLiteral("Farol Alto"), QStringLiteral("LFAROL_ALTO")},
        {&chkFarolBaixo, "chkFarolBaixo", QStringLiteral("Farol Baixo"), QStringLiteral("LFAROL_BAIXO")},
        {&chkFarolMilha, "chkFarolMilha", QStringLiteral("Farol de Milha"), QStringLiteral("LFAROL_MILHA")},
        {&chkBuzina, "chkBuzina", QStringLiteral("Buzina"), QStringLiteral("LBUZINA")},
        {&chkRetrovisorEsq, "chkRetrovisorEsq", QStringLiteral("Retrovisor Esquerdo"), QStringLiteral("LRETRO_ESQ")},
        {&chkRetrovisorDir, "chkRetrovisorDir", QStringLiteral("Retrovisor Direito"), QStringLiteral("LRETRO_DIR")},
        {&chkKitFerramentas, "chkKitFerramentas", QStringLiteral("Kit Ferramentas"), QStringLiteral("LKIT_FERRAMENTAS")},
        {&chkDocumentos, "chkDocumentos", QStringLiteral("Documentos"), QStringLiteral("LDOCUMENTOS")},
        {&chkLanternaTras, "chkLanternaTras", QStringLiteral("Lanterna Traseira"), QStringLiteral("LLANTERNA_TRAS")},
        {&chkAlarme, "chkAlarme", QStringLiteral("Alarme"), QStringLiteral("LALARME")},
        {&chkProtetorMotor, "chkProtetorMotor", QStringLiteral("Protetor Motor MC"), QStringLiteral("LPROTETOR_MOTOR")},
        // The motorcycle's crankcase guard keeps the column the car's uses.
        {&chkProtetorCarter, "chkProtetorCarter", QStringLiteral("Protetor Carter"), QStringLiteral("LPROTETOR_CARTER")},
        {&chkPiscaDE, "chkPiscaDE", QStringLiteral("Pisca Diant. Esq."), QStringLiteral("LPISCA_DIANT_ESQ")},
        {&chkPiscaDD, "chkPiscaDD", QStringLiteral("Pisca Diant. Dir."), QStringLiteral("LPISCA_DIANT_DIR")},
        {&chkPiscaTE, "chkPiscaTE", QStringLiteral("Pisca Tras. Esq."), QStringLiteral("LPISCA_TRAS_ESQ")},
        {&chkPiscaTD, "chkPiscaTD", QStringLiteral("Pisca Tras. Dir."), QStringLiteral("LPISCA_TRAS_DIR")},
        {&chkChaves, "chkChaves", QStringLiteral("Chaves da Moto"), QStringLiteral("LCHAVES")},
    });
    // The first two pairs fill members of the base class, the third fills members of this class.
    // The number picks the pair's place and columns, so it must match the members passed with it.
    Outro(grpAcessorios, 1, chkOutros_1, edtOutros_1);
    Outro(grpAcessorios, 2, chkOutros_2, edtOutros_2);
    Outro(grpAcessorios, 3, chkOutros_3, edtOutros_3);

    QGroupBox* grpEstadoPneus = Grupo(QStringLiteral("ESTADO DOS PNEUS"), "grpEstadoPneus");
    auto* gEstado = new QGridLayout(grpEstadoPneus);
    // The combo shows the state as a word but stores its letter in the column, and that stored
    // text is what MontarFicha later prints.
    cmbEstadoPneuDiant = ComboEstadoPneu(gEstado, 0, QStringLiteral("Dianteiro"), "cmbEstadoPneuDiant",
                                         QStringLiteral("AESTADO_PNEU_DIANT"));
    cmbEstadoPneuTras = ComboEstadoPneu(gEstado, 1, QStringLiteral("Traseiro"), "cmbEstadoPneuTras",
                                        QStringLiteral("AESTADO_PNEU_TRAS"));

    QGroupBox* grpMarcaPneus = Grupo(QStringLiteral("MARCA DOS PNEUS"), "grpMarcaPneus");
    auto* gMarca = new QGridLayout(grpMarcaPneus);
    edtMarcaPneuDiant = EditCheckList(gMarca, 0, 0, QStringLiteral("Dianteiro"), "edtMarcaPneuDiant",
                                      QStringLiteral("AMARCA_PNEU_DIANT"), 30);
    edtMarcaPneuTras = EditCheckList(gMarca, 1, 0, QStringLiteral("Traseiro"), "edtMarcaPneuTras",
                                     QStringLiteral("AMARCA_PNEU_TRAS"), 30);

    QGroupBox* grpBateria = Grupo(QStringLiteral("BATERIA"), "grpBateria");
    auto* gBateria = new QGridLayout(grpBateria);
    edtMarcaBateria =
        EditCheckList(gBateria, 0, 0, QStringLiteral("Marca"), "edtMarcaBateria", QStringLiteral("ABATERIA_MARCA"), 30);
    edtNumeroBateria = EditCheckList(gBateria, 1, 0, QStringLiteral("Número"), "edtNumeroBateria",
                                     QStringLiteral("ABATERIA_REFERENCIA"), 30);

    // Called after the groups exist and hold their controls. The false puts the title above the
    // order's group instead of beside it, and the three groups in braces share one row between the
    // accessories and the remarks.
    Dispor(grpPedido, false, grpCliente, grpVeiculo, grpAcessorios, {grpEstadoPneus, grpMarcaPneus, grpBateria}, 5,
           QSize(980, 640));

    GuardOkClick([this] { btnOkClick(); });
    // The order matters: typing starts in the first edit that accepts it. The three name edits are
    // editable only while their boxes are ticked, so with none ticked the choice falls to the
    // front tyre's brand.
    CamposIniciais = {edtOutros_1, edtOutros_2, edtOutros_3, edtMarcaPneuDiant};
    FocarPrimeiroCampo();
}

// Builds the sheet from the check-list row, not from the edits, so text still being typed is
// missing unless it was written to the row first; btnOkClick gets that from ConfirmarImprimindo.
// The caller owns the sheet.
std::unique_ptr<TqrCheckList_MOTO> TfrmDlgCheckList_MOTO::MontarFicha()
{
    auto ficha = std::make_unique<TqrCheckList_MOTO>();
    ficha->QRMemo1->Caption = CheckListTexto(QStringLiteral("AOBSERVACAO"));
    // Each box of the sheet is paired with the column its twin on the dialog is tied to. A box
    // left out of this list would not follow the row.
    MarcarCaixas({
        {ficha->chkFarolAlto, "LFAROL_ALTO"},       {ficha->chkFarolBaixo, "LFAROL_BAIXO"},
        {ficha->chkFarolMilha, "LFAROL_MILHA"},     {ficha->chkBuzina, "LBUZINA"},
        {ficha->chkRetrovisorEsq, "LRETRO_ESQ"},    {ficha->chkRetrovisorDir, "LRETRO_DIR"},
        {ficha->chkKitFerramentas, "LKIT_FERRAMENTAS"}, {ficha->chkDocumentos, "LDOCUMENTOS"},
        {ficha->chkLanternaTras, "LLANTERNA_TRAS"}, {ficha->chkAlarme, "LALARME"},
        {ficha->chkProtetorMotor, "LPROTETOR_MOTOR"}, {ficha->chkProtetorCarter, "LPROTETOR_CARTER"},
        {ficha->chkPiscaDE, "LPISCA_DIANT_ESQ"},    {ficha->chkPiscaDD, "LPISCA_DIANT_DIR"},
        {ficha->chkPiscaTE, "LPISCA_TRAS_ESQ"},     {ficha->chkPiscaTD, "LPISCA_TRAS_DIR"},
        {ficha->chkChaves, "LCHAVES"},              {ficha->chkOutros_1, "LOUTROS_1"},
        {ficha->chkOutros_2, "LOUTROS_2"},          {ficha->chkOutros_3, "LOUTROS_3"},
    });
    // The three free accessories have no fixed legend: the name the clerk typed becomes the
    // caption beside the tick.
    ficha->chkOutros_1->Caption = CheckListTexto(QStringLiteral("AOUTROS_1"));
    ficha->chkOutros_2->Caption = CheckListTexto(QStringLiteral("AOUTROS_2"));
    ficha->chkOutros_3->Caption = CheckListTexto(QStringLiteral("AOUTROS_3"));
    ficha->qrlEstadoPneuDiant->Caption = CheckListTexto(QStringLiteral("AESTADO_PNEU_DIANT"));
    ficha->qrlEstadoPneuTras->Caption = CheckListTexto(QStringLiteral("AESTADO_PNEU_TRAS"));
    ficha->qrlMarcaPneuDiant->Caption = CheckListTexto(QStringLiteral("AMARCA_PNEU_DIANT"));
    ficha->qrlMarcaPneuTras->Caption = CheckListTexto(QStringLiteral("AMARCA_PNEU_TRAS"));
    ficha->qrlMarca_Bateria->Caption = CheckListTexto(QStringLiteral("ABATERIA_MARCA"));
    ficha->qrlNumero_Bateria->Caption = CheckListTexto(QStringLiteral("ABATERIA_REFERENCIA"));
    TDataSet* pedido = DSPedidos.DataSet();
    // The id stays null when no order is bound, or its data set is closed or empty. Otherwise
    // PEDIDO_ID is preferred, and ID is used for a data set that lacks that column.
    QVariant pedidoId = VarNull();
    if (pedido && pedido->Active() && !pedido->IsEmpty()) {
        TField* id = pedido->FindField(QStringLiteral("PEDIDO_ID"));
        pedidoId = id ? id->Value() : pedido->FieldByName(QStringLiteral("ID")).Value();
    }
    ficha->SetPedidoId(pedidoId);
    // Taken from the track bar because the row receives the gauge's level only after the dialog
    // has closed with Ok, and the sheet is printed before that.
    ficha->imgNivelTanque->Picture = ImagemNivelTanque(trbNivelCombustivel->value());
    return ficha;
}

void TfrmDlgCheckList_MOTO::btnOkClick()
{
    // The sheet is a temporary owned by this expression, so it lives until Preview returns and is
    // destroyed right after.
    ConfirmarImprimindo([this] { MontarFicha()->Preview(); });
}

// The dialog lives only for this call and works directly on the form's own data sets, so the
// clerk's changes land in the order the form holds. The items are attached before the dialog opens
// and detached once it has closed.
bool TfrmDlgCheckList_MOTO::Execute(TCustomCadOrcamentosController& form)
{
    TfrmDlgCheckList_MOTO dialog;
    dialog.DSItems.SetDataSet(&form.Items);
    const bool ok = dialog.Executar(form.Pedido, form.Check_List);
    dialog.DSItems.SetDataSet(nullptr);
    return ok;
}

// Shown on the demo shop's first quote, as its form opens it.
REGISTER_MODAL_SCREEN("TfrmDlgCheckList_MOTO", [] {
    // The controller must outlive the dialog, which keeps working on its data sets, and the quote
    // has to be loaded before Execute binds them.
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.CarregarPedido(1);
    TfrmDlgCheckList_MOTO::Execute(form);
});
