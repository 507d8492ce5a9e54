/*
 * Lays out the car check-list of an order and turns what it shows into a printable inspection
 * sheet. The constructor builds the groups with the base's helpers, which bind many of the
 * controls to the order or to the check-list row. Execute hands both data sets to the base's
 * Executar, which runs the dialog and saves the row. On Ok the pending typing goes to the row
 * first, then MontarFicha fills the sheet from the order, the row and the dialog's own edits and
 * slider, so it has to run while the data sets are still attached.
 */
#include "orders/forms/fmDlgCheckList.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSize>
#include <QSlider>

#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/NivelTanque.h"
#include "orders/forms/qrCheckBox.h"
#include "orders/forms/qrCheckList.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ScreenCatalog.h"
#include "reports/engine/ReportControls.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwDbValueCombobox.h"
#include "shell/controls/kwLabel.h"
#include "shell/forms/FieldControls.h"

namespace {

// Trims each part and leaves out the blank ones, so no stray separator appears: "Rua A", "", "
// Centro " and "SP" give "Rua A - Centro - SP". With nothing filled in, the result is empty.
QString Juntar(std::initializer_list<QString> partes)
{
    QStringList preenchidas;
    for (const QString& parte : partes)
        if (!parte.trimmed().isEmpty())
            preenchidas << parte.trimmed();
    return preenchidas.join(QStringLiteral(" - "));
}

}  // namespace

// The codes are the values cmbTipoPneus stores, compared exactly, so a new make needs an entry
// both here and in that combo. An empty or unknown code gives an empty string.
QString MarcaPneus(const QString& tipo, const QString& outraMarca)
{
    if (tipo == QLatin1String("F"))
        return QStringLiteral("Firestone");
    if (tipo == QLatin1String("H"))
        return QStringLiteral("Hankok");
    if (tipo == QLatin1String("P"))
        return QStringLiteral("Pirelli");
    if (tipo == QLatin1String("O"))
        return outraMarca;
    return QString();
}

TfrmDlgCheckList::TfrmDlgCheckList(QWidget* parent) : TfrmDlgCheckListBase(parent)
{
    setObjectName(QStringLiteral("frmDlgCheckList"));
    setWindowTitle(QStringLiteral("Check List"));
    QGridLayout* gPedido = nullptr;
    QGroupBox* grpPedido = GrupoPedido(gPedido);
    // GrupoPedido leaves the third label and edit pair of row 1 free, and this field takes it:
    // label in column 4, edit in column 5.
    edtQtdeTanque =
        EditPedido(gPedido, 1, 4, QStringLiteral("Combustível"), "edtQtdeTanque", QStringLiteral("QTDE_TANQUE"));
    QGroupBox* grpCliente = GrupoCliente();

    QGroupBox* grpVeiculo = Grupo(QStringLiteral("VEÍCULO"), "grpVeiculo");
    auto* gVeiculo = new QGridLayout(grpVeiculo);
    // Spanning three columns, the edit covers columns 1 to 3 and so ends level with the two label
    // and edit pairs of row 2.
    edtTipoVeiculo = EditLeitura(gVeiculo, 0, 0, QStringLiteral("Tipo"), "edtTipoVeiculo", 3);
    edtModelo = EditLeitura(gVeiculo, 1, 0, QStringLiteral("Modelo"), "edtModelo", 3);
    edtAno = EditLeitura(gVeiculo, 2, 0, QStringLiteral("Ano"), "edtAno");
    edtCor = EditLeitura(gVeiculo, 2, 2, QStringLiteral("Cor"), "edtCor");
    CaberTexto(edtAno, QStringLiteral("2015/2016"));
    edtTipoCombustivel = EditLeitura(gVeiculo, 3, 0, QStringLiteral("Tipo Combustível"), "edtTipoCombustivel", 3);

    // These 18 boxes fill rows 0 to 2 at six per row. Row 3 belongs to the two "Outros" pairs
    // added below, so a nineteenth entry would land on the first of them. A new accessory also
    // needs its pair in MontarFicha to be printed.
    QGroupBox* grpAcessorios = GrupoAcessorios({
        {&chkExtintor, "chkExtintor", QStringLiteral("Extintor"), QStringLiteral("LEXTINTOR")},
        {&chkMacaco, "chkMacaco", QStringLiteral("Macaco"), QStringLiteral("LMACACO")},
        {&chkEstepe, "chkEstepe", QStringLiteral("Estepe"), QStringLiteral("LESTEPE")},
        {&chkDocumentos, "chkDocumentos", QStringLiteral("Documentos"), QStringLiteral("LDOCUMENTOS")},
        {&chkCalotas, "chkCalotas", QStringLiteral("Calotas"), QStringLiteral("LCALOTAS")},
        {&chkIsqueiro, "chkIsqueiro", QStringLiteral("Isqueiro"), QStringLiteral("LISQUEIRO")},
        {&chkTapetes, "chkTapetes", QStringLiteral("Tapetes"), QStringLiteral("LTAPETES")},
        {&chkRetrovisores, "chkRetrovisores", QStringLiteral("Retrovisores"), QStringLiteral("LRETROVISORES")},
        {&chkLuzes, "chkLuzes", QStringLiteral("Luzes"), QStringLiteral("LLUZES")},
        {&chkAlarme, "chkAlarme", QStringLiteral("Alarme"), QStringLiteral("LALARME")},
        {&chkProtetorMotor, "chkProtetorMotor", QStringLiteral("Protetor Motor"), QStringLiteral("LPROTETOR_MOTOR")},
        {&chkProtetorCarter, "chkProtetorCarter", QStringLiteral("Protetor Carter"), QStringLiteral("LPROTETOR_CARTER")},
        {&chkVidrosEletricos, "chkVidrosEletricos", QStringLiteral("Vidros Elétricos"), QStringLiteral("LVIDROS_ELETRICOS")},
        {&chkTravasEletricas, "chkTravasEletricas", QStringLiteral("Travas Elétricas"), QStringLiteral("LTRAVAS_ELETRICAS")},
        {&chkArCondicionado, "chkArCondicionado", QStringLiteral("Ar Condicionado"), QStringLiteral("LAR_CONDICIONADO")},
        {&chkTacografo, "chkTacografo", QStringLiteral("Tacógrafo"), QStringLiteral("LTACOGRAFO")},
        {&chkChaves, "chkChaves", QStringLiteral("Chaves do Veículo"), QStringLiteral("LCHAVES")},
        {&chkTriangulo, "chkTriangulo", QStringLiteral("Triângulo"), QStringLiteral("LTRIANGULO")},
    });
    Outro(grpAcessorios, 1, chkOutros_1, edtOutros_1);
    Outro(grpAcessorios, 2, chkOutros_2, edtOutros_2);

    QGroupBox* grpSom = Grupo(QStringLiteral("SOM"), "grpSom");
    auto* gSom = new QGridLayout(grpSom);
    chkSom = Caixa(grpSom, "chkSom", QStringLiteral("Possui som"), QStringLiteral("LSOM"));
    gSom->addWidget(chkSom, 0, 0, 1, 2);
    edtMarcaSom = EditCheckList(gSom, 1, 0, QStringLiteral("Marca"), "edtMarcaSom", QStringLiteral("ASOM_MARCA"), 30);
    edtModeloSom = EditCheckList(gSom, 2, 0, QStringLiteral("Modelo"), "edtModeloSom", QStringLiteral("ASOM_MODELO"), 30);

    QGroupBox* grpBateria = Grupo(QStringLiteral("BATERIA"), "grpBateria");
    auto* gBateria = new QGridLayout(grpBateria);
    chkBateria = Caixa(grpBateria, "chkBateria", QStringLiteral("Possui bateria"), QStringLiteral("LBATERIA"));
    gBateria->addWidget(chkBateria, 0, 0, 1, 2);
    edtMarcaBateria =
        EditCheckList(gBateria, 1, 0, QStringLiteral("Marca"), "edtMarcaBateria", QStringLiteral("ABATERIA_MARCA"), 30);
    edtNumeroBateria = EditCheckList(gBateria, 2, 0, QStringLiteral("Número"), "edtNumeroBateria",
                                     QStringLiteral("ABATERIA_REFERENCIA"), 30);

    QGroupBox* grpPneus = Grupo(QStringLiteral("PNEUS"), "grpPneus");
    auto* gPneus = new QGridLayout(grpPneus);
    // Texts and stored values pair up by position: choosing "Pirelli" stores "P". "O" is the value
    // that opens the free-text brand below.
    cmbTipoPneus = ComboCheckList(gPneus, 0, 0, QStringLiteral("Marca"), "cmbTipoPneus", QStringLiteral("ATIPOPNEUS"),
                                  {QStringLiteral("Firestone"), QStringLiteral("Hankok"), QStringLiteral("Pirelli"),
                                   QStringLiteral("Outros")},
                                  {QStringLiteral("F"), QStringLiteral("H"), QStringLiteral("P"), QStringLiteral("O")});
    edtOutros_3 = EditCheckList(gPneus, 1, 0, QStringLiteral("Outra"), "edtOutros_3", QStringLiteral("AOUTROS_3"), 20);
    gPneus->setRowStretch(2, 1);

    QGroupBox* grpEstadoPneus = Grupo(QStringLiteral("ESTADO DOS PNEUS"), "grpEstadoPneus");
    auto* gEstado = new QGridLayout(grpEstadoPneus);
    cmbEstadoPneuDianteiro = ComboEstadoPneu(gEstado, 0, QStringLiteral("Dianteiro"), "cmbEstadoPneuDianteiro",
                                             QStringLiteral("AESTADO_PNEU_DIANT"));
    cmbEstadoPneuTraseiro = ComboEstadoPneu(gEstado, 1, QStringLiteral("Traseiro"), "cmbEstadoPneuTraseiro",
                                            QStringLiteral("AESTADO_PNEU_TRAS"));
    cmbEstadoPneuEstepe = ComboEstadoPneu(gEstado, 2, QStringLiteral("Estepe"), "cmbEstadoPneuEstepe",
                                          QStringLiteral("AESTADO_PNEU_ESTEPE"));

    // Comes after the groups because it places them in the dialog's layout. The title stands
    // beside the order group, and the four groups in braces share one row.
    Dispor(grpPedido, true, grpCliente, grpVeiculo, grpAcessorios, {grpSom, grpBateria, grpPneus, grpEstadoPneus}, 4,
           QSize(980, 660));

    GuardOkClick([this] { btnOkClick(); });
    // FocarPrimeiroCampo takes the first of these that is not read-only. The two "Outros" names
    // are locked while their boxes are unticked, and then the sound system's make gets the focus.
    CamposIniciais = {edtOutros_1, edtOutros_2, edtMarcaSom};
    FocarPrimeiroCampo();
}

// A null field means the whole row is being shown: the lock on the other brand is worked out
// again, but its stored text stays. Only a change of ATIPOPNEUS itself to something other than "O"
// erases that text. The base runs first, since it refreshes the two "Outros" names on a null
// field.
void TfrmDlgCheckList::DSCheckListDataChange(TField* field)
{
    TfrmDlgCheckListBase::DSCheckListDataChange(field);
    // Changes to other fields stop here, including one reported for AOUTROS_3 when it is cleared
    // below.
    if (field && field->FieldName.compare(QLatin1String("ATIPOPNEUS"), Qt::CaseInsensitive) != 0)
        return;
    const bool outros = CheckListTexto(QStringLiteral("ATIPOPNEUS")) == QLatin1String("O");
    // The field test keeps the mere display of a row from altering its data.
    if (!outros && field) {
        TDataSet* checkList = DSCheckList.DataSet();
        checkList->FieldByName(QStringLiteral("AOUTROS_3")).Clear();
        edtOutros_3->clear();
    }
    Liberar(edtOutros_3, outros);
}

// Customer and vehicle details come from the edits, because the base looked them up and put them
// there. Accessories, sound, battery, tyres and remarks come from the check-list row, so typing
// not yet written to the row would be absent from the sheet. The caller owns the result.
std::unique_ptr<TqrCheckList> TfrmDlgCheckList::MontarFicha()
{
    auto ficha = std::make_unique<TqrCheckList>();
    ficha->ClearFields();
    TDataSet* pedido = DSPedidos.DataSet();
    // Gives an empty text when there is no open order with a row, so the captions below need no
    // test of their own.
    const auto doPedido = [pedido](const char* campo) {
        return pedido && pedido->Active() && !pedido->IsEmpty()
                   ? pedido->FieldByName(QString::fromLatin1(campo)).AsString().trimmed()
                   : QString();
    };
    ficha->Titulo = QStringLiteral("CHECK LIST  - Ficha de Vistoria N° ") + doPedido("NUMERO") + QStringLiteral("  ")
                    + doPedido("DATAEMISSAO");
    ficha->qrlNome->Caption = doPedido("NOMECLIENTE");
    ficha->qrlCPF->Caption = edtCPF->text();
    ficha->qrlCep->Caption = edtCEP->text();
    ficha->qrlTelefone->Caption = edtTelefone->text();
    ficha->qrlCelular->Caption = edtCelular->text();
    ficha->qrlPlaca->Caption = edtPlaca->text();
    ficha->qrlTipoVeiculo->Caption = edtTipoVeiculo->text();
    ficha->qrlModelo->Caption = edtModelo->text();
    ficha->qrlCor->Caption = edtCor->text();
    ficha->qrlAno->Caption = edtAno->text();
    ficha->qrlTipoCombustivel->Caption = edtTipoCombustivel->text();
    ficha->qrlEndereco->Caption = Juntar({edtEndereco->text(), edtBairro->text(), edtCidade->text(), edtUF->text()});
    // Each column name must match the one its box is bound to in the constructor or in Outro,
    // because the ticks are read from the row and not from the dialog's boxes.
    MarcarCaixas({
        {ficha->chkExtintor, "LEXTINTOR"},         {ficha->chkMacaco, "LMACACO"},
        {ficha->chkEstepe, "LESTEPE"},             {ficha->chkDocumentos, "LDOCUMENTOS"},
        {ficha->chkCalotas, "LCALOTAS"},           {ficha->chkIsqueiro, "LISQUEIRO"},
        {ficha->chkTapetes, "LTAPETES"},           {ficha->chkRetrovisores, "LRETROVISORES"},
        {ficha->chkLuzes, "LLUZES"},               {ficha->chkAlarme, "LALARME"},
        {ficha->chkProtetorMotor, "LPROTETOR_MOTOR"}, {ficha->chkProtetorCarter, "LPROTETOR_CARTER"},
        {ficha->chkVidrosEletricos, "LVIDROS_ELETRICOS"}, {ficha->chkTravasEletricas, "LTRAVAS_ELETRICAS"},
        {ficha->chkArCondicionado, "LAR_CONDICIONADO"}, {ficha->chkTacografo, "LTACOGRAFO"},
        {ficha->chkChaves, "LCHAVES"},             {ficha->chkTriangulo, "LTRIANGULO"},
        {ficha->chkOutros_1, "LOUTROS_1"},         {ficha->chkOutros_2, "LOUTROS_2"},
        {ficha->chkSom, "LSOM"},                   {ficha->chkBateria, "LBATERIA"},
    });
    // On the sheet the typed name replaces the general "Outros" caption that the dialog shows.
    ficha->chkOutros_1->Caption = CheckListTexto(QStringLiteral("AOUTROS_1"));
    ficha->chkOutros_2->Caption = CheckListTexto(QStringLiteral("AOUTROS_2"));
    ficha->qrlMarcaSom->Caption = CheckListTexto(QStringLiteral("ASOM_MARCA"));
    ficha->qrlModeloSom->Caption = CheckListTexto(QStringLiteral("ASOM_MODELO"));
    ficha->qrlMarcaBateria->Caption = CheckListTexto(QStringLiteral("ABATERIA_MARCA"));
    ficha->qrlNumeroBateria->Caption = CheckListTexto(QStringLiteral("ABATERIA_REFERENCIA"));
    ficha->qrlOdometro->Caption = doPedido("ODOMETRO");
    ficha->qrlCombustivel->Caption = doPedido("QTDE_TANQUE");
    // Read from the slider and not from the row: Executar stores NNIVEL_COMBUSTIVEL only after the
    // dialog has closed, so at this point the row can still hold the old level.
    ficha->imgNivelTanque->Picture = ImagemNivelTanque(trbNivelCombustivel->value());
    ficha->qrlPneus->Caption =
        MarcaPneus(CheckListTexto(QStringLiteral("ATIPOPNEUS")), CheckListTexto(QStringLiteral("AOUTROS_3")));
    ficha->qrlEstPneuDianteiro->Caption = CheckListTexto(QStringLiteral("AESTADO_PNEU_DIANT"));
    ficha->qrlEstPneuTraseiro->Caption = CheckListTexto(QStringLiteral("AESTADO_PNEU_TRAS"));
    ficha->qrlEstPneuEstepe->Caption = CheckListTexto(QStringLiteral("AESTADO_PNEU_ESTEPE"));
    ficha->qrmObservacoes->Caption = CheckListTexto(QStringLiteral("AOBSERVACAO"));
    return ficha;
}

// The sheet is a temporary that lives until Preview returns and is destroyed right after it.
void TfrmDlgCheckList::btnOkClick()
{
    ConfirmarImprimindo([this] { MontarFicha()->Preview(); });
}

// The data sets stay the form's own: the dialog borrows them and Executar detaches them before
// returning.
bool TfrmDlgCheckList::Execute(TCustomCadOrcamentosController& form)
{
    TfrmDlgCheckList dialog;
    return dialog.Executar(form.Pedido, form.Check_List);
}

// Shown on the demo shop's first quote, as its form opens it.
REGISTER_MODAL_SCREEN("TfrmDlgCheckList", [] {
    // The controller must outlive the dialog, which works directly on its data sets, and the order
    // has to be loaded before Execute reads them.
    TCustomCadOrcamentosController form;
    form.Abrir();
    form.CarregarPedido(1);
    TfrmDlgCheckList::Execute(form);
});
