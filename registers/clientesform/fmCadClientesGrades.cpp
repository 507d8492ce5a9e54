// The client form's editable grids: further addresses and commercial references.

#include <QApplication>
#include <QHeaderView>

#include "core/bundle/IBundle.h"
#include "core/errors/Errors.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetTableModel.h"
#include "registers/clientes/dmClientesMD.h"
#include "registers/clientesform/fmCadClientes.h"
#include "shell/controls/kwDBGrid.h"
#include "shell/forms/RegisterRights.h"
#include "shell/regsearch/fmDlgPesquisaCEP.h"

// Sets up the address and commercial-reference grids and answers which of the two has the focus.
// ConfigurarGrades needs both grids already created, since it uses them unchecked. The columns
// look up states, cities and countries in the data module's own data sets, so a dropdown works on
// shared cursors. TemFoco is the one test behind both focus queries, and KeyPreview follows the
// one for the references. PesquisarCEPGrade puts a searched postal code into the current address
// row.
TkwDBGrid* TfrmCadClientes::GradeEditavel(QWidget* parent, const char* name, TDataSource* source)
{
    auto* grid = new TkwDBGrid(source, parent);
    grid->setObjectName(QLatin1String(name));
    return grid;
}

void TfrmCadClientes::ConfigurarGrades()
{
    TClientesMD& clientes = Clientes();

    // Values and texts pair up by position: a stored T shows as Sim and F as Não. An entry added
    // to one list needs its partner at the same place in the other.
    TkwDBGridColumn principal{QStringLiteral("PRINCIPAL")};
    principal.PickValues = QStringList{QStringLiteral("T"), QStringLiteral("F")};
    principal.PickTexts = QStringList{QStringLiteral("Sim"), QStringLiteral("Não")};
    TkwDBGridColumn tipo{QStringLiteral("TIPO")};
    tipo.PickValues = QStringList{QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("F"), QStringLiteral("O")};
    tipo.PickTexts = QStringList{QStringLiteral("R - Residencial"), QStringLiteral("C - Comercial"),
                                 QStringLiteral("F - Faturamento"), QStringLiteral("O - Outros")};
    TkwDBGridColumn uf{QStringLiteral("AUF")};
    uf.LookupDataSet = &clientes.cdsRegioes;
    uf.LookupKeyField = QStringLiteral("AUF");
    TkwDBGridColumn cidade{QStringLiteral("ACIDADE")};
    cidade.LookupDataSet = &clientes.cdsCidades;
    cidade.LookupKeyField = QStringLiteral("cidade_descricao");
    // The city list is the one of the row's state.
    cidade.BeforeDropDown = [&clientes] {
        // The lambda keeps a reference to the data module, which must therefore outlive the grid.
        // With a state such as SP the region cursor moves to SP; a row without a state leaves the
        // cursor where it is.
        const QString sigla = clientes.cdsEnderecos.FieldByName(QStringLiteral("AUF")).AsString().trimmed();
        if (!sigla.isEmpty())
            clientes.cdsRegioes.Locate(QStringLiteral("AUF"), sigla);
    };
    // The country is chosen by name and stored by its code.
    TkwDBGridColumn pais{QStringLiteral("NOME_PAIS")};
    pais.LookupDataSet = &clientes.cdsPaises;
    pais.LookupKeyField = QStringLiteral("codigo");
    pais.LookupResultField = QStringLiteral("nome");
    pais.KeyField = QStringLiteral("COD_PAIS");
    auto coluna = [](const char* nome) { return TkwDBGridColumn{QLatin1String(nome)}; };
    grdEnderecos->SetColumns({principal, tipo, coluna("DESCRICAO"), coluna("ACEP"), coluna("AENDERECO"),
                              coluna("NNUMERO"), uf, cidade, coluna("COD_MUNICIPIO"), coluna("ABAIRRO"), pais,
                              coluna("APONTO_REFERENCIA")});
    grdEnderecos->SetUpperCase(true);
    // Room for a few addresses under the two address blocks.
    grdEnderecos->setMinimumHeight(grdEnderecos->horizontalHeader()->sizeHint().height()
                                   + 5 * grdEnderecos->verticalHeader()->defaultSectionSize());

    grdRefComerciais->SetColumns({coluna("nome_empresa"), coluna("fone"), coluna("cliente_desde"),
                                  coluna("limite_credito"), coluna("vr_maior_compra"), coluna("prazo_pgto"),
                                  coluna("contato"), coluna("observacoes")});

}

static bool TemFoco(const QWidget* grade)
{
    // While a cell is edited the focus may sit on an editor inside the grid, hence the ancestor
    // test. A missing grid or no focused widget counts as no focus.
    const QWidget* focused = QApplication::focusWidget();
    return grade && focused && (focused == grade || grade->isAncestorOf(focused));
}

bool TfrmCadClientes::GradeEnderecosComFoco() const
{
    return TemFoco(grdEnderecos);
}

bool TfrmCadClientes::GradeRefComerciaisComFoco() const
{
    return TemFoco(grdRefComerciais);
}

// Keys typed into the references reach only the grid: no form shortcuts, no Enter as Tab.
bool TfrmCadClientes::KeyPreview() const
{
    return TfrmCadBizObj::KeyPreview() && !GradeRefComerciaisComFoco();
}

void TfrmCadClientes::PesquisarCEPGrade()
{
    const TField* campo = grdEnderecos->SelectedField();
    if (!campo || campo->FieldName.compare(QStringLiteral("ACEP"), Qt::CaseInsensitive) != 0)
        return;
    // The right is tested after the column, so the call does nothing in other columns even for a
    // user without access to CEPS.
    if (!HasRegisterRight(QStringLiteral("CEPS"), TRegisterRight::Acessar))
        throw ESecurityError(QStringLiteral("Acesso negado"));
    IBundlePtr escolha;
    if (!TfrmDlgPesquisaCEP::Execute(escolha) || !escolha)
        return;
    // The open editor is dropped first, so text half typed in the cell cannot be written over the
    // chosen code.
    grdEnderecos->DiscardEditor();
    TDataSet& enderecos = Clientes().cdsEnderecos;
    enderecos.Edit();  // an empty list gets its first address
    // The detail module completes street, district, state, city and codes from the postal code.
    enderecos.FieldByName(QStringLiteral("ACEP")).SetText(escolha->GetString(QStringLiteral("cep")));
}
