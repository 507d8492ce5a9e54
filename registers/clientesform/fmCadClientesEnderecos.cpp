// The client form's two address frames: binding, route list, postal-code searches and the
// municipality code that follows the chosen city (called from the form's data-change handler).

#include <QGridLayout>

#include "core/bizobj/DataSetBizObj.h"
#include "core/connection/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "core/text/DataSetUtils.h"
#include "platform/ib/IBSQL.h"
#include "registers/clientesform/fmCadClientes.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwLabel.h"

// The suffix goes onto the end of each column name, so "" gives ACEP and AUF while "2" gives ACEP2
// and AUF2. CidadeEscolhida joins ACIDADE and COD_MUNICIPIO to the suffix on its own, so a renamed
// column has to change in both places.
TCamposEndereco TfrmCadClientes::CamposEndereco(const QString& sufixo)
{
    TCamposEndereco campos;
    campos.CEP = QStringLiteral("ACEP") + sufixo;
    campos.Endereco = QStringLiteral("AENDERECO") + sufixo;
    campos.Numero = QStringLiteral("NNUMERO") + sufixo;
    campos.Bairro = QStringLiteral("ABAIRRO") + sufixo;
    campos.UF = QStringLiteral("AUF") + sufixo;
    campos.Cidade = QStringLiteral("ACIDADE") + sufixo;
    campos.CodMunicipio = QStringLiteral("COD_MUNICIPIO") + sufixo;
    campos.CodPais = QStringLiteral("COD_PAIS") + sufixo;
    campos.PontoReferencia = QStringLiteral("APONTO_REFERENCIA") + sufixo;
    // ROTA_ID takes no suffix; a null name stands for the missing route column of address 2.
    campos.Rota = sufixo.isEmpty() ? QStringLiteral("ROTA_ID") : QString();
    return campos;
}

void TfrmCadClientes::CriarEnderecos(QWidget* pagina, QGridLayout* layout)
{
    fmeEndereco1 = new TfmeEndereco(pagina);
    fmeEndereco1->setObjectName(QStringLiteral("fmeEndereco1"));
    fmeEndereco1->lblTitulo->setText(QStringLiteral("ENDEREÇO 1"));
    fmeEndereco1->lblSubTitulo->setText(QStringLiteral("(Faturamento/Trabalho)"));
    fmeEndereco2 = new TfmeEndereco(pagina);
    fmeEndereco2->setObjectName(QStringLiteral("fmeEndereco2"));
    fmeEndereco2->lblTitulo->setText(QStringLiteral("ENDEREÇO 2"));
    fmeEndereco2->lblSubTitulo->setText(QStringLiteral("(Cobrança)"));
    // Fills the list of fmeEndereco1, so that frame must exist by now; the routes are in place
    // before ROTA_ID is bound.
    CarregarRotas();
    fmeEndereco1->SetDataSource(DSDados, CamposEndereco(QString()));
    fmeEndereco2->SetDataSource(DSDados, CamposEndereco(QStringLiteral("2")));
    for (TfmeEndereco* frame : {fmeEndereco1, fmeEndereco2}) {
        frame->setFrameShape(QFrame::StyledPanel);
        // One handler serves both frames: the frame that raised the search comes in as origem, and
        // its own Campos() later tells which column to write.
        frame->OnCEPSelecionado = [this](TfmeEndereco& origem, const IBundlePtr& cep) { CEPEscolhido(origem, cep); };
    }
    // One above the other, above the further addresses.
    layout->addWidget(fmeEndereco1, 0, 0, 1, 4);
    layout->addWidget(fmeEndereco2, 1, 0, 1, 4);
}

void TfrmCadClientes::CarregarRotas()
{
    QList<std::pair<int, QString>> rotas;
    TIBSQL query(Connection().Database1, Connection().IBTransaction1);
    query.SetSQL(QStringLiteral("select ROTA_ID,DESCRICAO from CADROTAS order by ROTA_ID"));
    // With no routes on file the body never runs and the frame gets an empty list.
    for (query.ExecQuery(); !query.Eof(); query.Next())
        rotas.append({query.Fields()[0].AsInteger(), query.Fields()[1].AsTrimString()});
    query.Close();
    fmeEndereco1->SetRotas(rotas);
}

bool TfrmCadClientes::PesquisarCEP(QWidget* focused)
{
    for (TfmeEndereco* frame : {fmeEndereco1, fmeEndereco2}) {
        if (focused != frame->edtCEP)
            continue;
        // The result of the search is not looked at: true means that the focus was on a
        // postal-code edit, even when no code was chosen.
        GuardedCall([frame] { frame->FindCEP(); });
        return true;
    }
    return false;
}

void TfrmCadClientes::CEPEscolhido(TfmeEndereco& frame, const IBundlePtr& cep)
{
    TDataSet& ds = BizObj().GetDataSet();
    // Leaves before EnsureEditing, so a search without a choice does not touch the state of the
    // row.
    if (!cep || !ds.Active())
        return;
    EnsureEditing();
    // The state is tested again after the request to edit; if the row is still not in editing, the
    // chosen code is dropped instead of written.
    if (!DataSetIsEditing(ds))
        return;
    // The completion from the postal-code table follows the change of the field.
    ds.FieldByName(frame.Campos().CEP).SetAsString(cep->GetString(QStringLiteral("cep")));
}

void TfrmCadClientes::CidadeEscolhida(const QString& sufixo)
{
    // The postal-code completion writes the municipality code itself.
    if (completando_)
        return;
    TDataSet& ds = BizObj().GetDataSet();
    if (!ds.Active() || ds.FieldByName(QStringLiteral("ACIDADE") + sufixo).IsNull())
        return;
    TfmeEndereco* frame = sufixo.isEmpty() ? fmeEndereco1 : fmeEndereco2;
    // The code comes from the frame's city list, not from the row, so that list must already match
    // the state shown.
    const QString codigo = frame->CodIBGECidadeSelecionada();
    // A city the list does not hold (another state's, an old name) leaves the code as it is.
    if (codigo.isEmpty())
        return;
    EnsureEditing();
    TField& municipio = ds.FieldByName(QStringLiteral("COD_MUNICIPIO") + sufixo);
    // Writes only a different code: when the row already holds the one selected, the field is not
    // set again and raises no further change.
    if (municipio.AsString() != codigo)
        municipio.SetAsString(codigo);
}
