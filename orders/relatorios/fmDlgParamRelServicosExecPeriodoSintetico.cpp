/*
 * Gathers a period, a service, a mechanic, a status and an order type for the summary of services
 * executed per mechanic, and passes them to Imprimir. Leaving a code field or searching with F3
 * updates the description beside it, but those labels are for the user alone. Parametros reads the
 * edits and radios again and checks the service code itself, so the report does not depend on an
 * earlier lookup. OK validates the period before any of this and leaves the dialog open.
 */
#include "orders/relatorios/fmDlgParamRelServicosExecPeriodoSintetico.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/Connection.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/OpcoesDialogo.h"
#include "orders/relatorios/PesquisaDialogo.h"
#include "orders/relatorios/uResumoPedidos.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/frPeriodo.h"

namespace {

// Shared by the lookup on leaving the field and by the F3 search, so both show the same text
// beside the code.
const QString kSemMecanico = QStringLiteral("Mecânico não cadastrado ou inativo");

}  // namespace

TfrmServicosExecPeriodoSintetico::TfrmServicosExecPeriodoSintetico(QWidget* parent) : QDialog(parent)
{
    // fmePeriodo is set by this call, and the returned layout receives the rest of the dialog from
    // top to bottom.
    QVBoxLayout* principal = ResumoPedidos::IniciarDialogo(
        *this, QStringLiteral("frmServicosExecPeriodoSintetico"), QString(), fmePeriodo,
        QStringLiteral("Serviços Executados no Período Por Mecânico - Sintético"), QStringLiteral("fmePeriodo1"));
    auto* campos = new QGridLayout;
    // Builds one row of label, code field and description. The edit and the description label are
    // references to pointers, so each call assigns the members passed to it.
    const auto linha = [this, campos](int row, const QString& rotulo, const char* nome, TkwEdit*& edit, QLabel*& nomeLabel,
                                      const char* nomeDescricao) {
        auto* label = new QLabel(rotulo, this);
        edit = new TkwEdit(this);
        edit->setObjectName(QLatin1String(nome));
        edit->setMaximumWidth(100);
        edit->setToolTip(QStringLiteral("F3 pesquisa"));
        label->setBuddy(edit);
        nomeLabel = new QLabel(this);
        nomeLabel->setObjectName(QLatin1String(nomeDescricao));
        nomeLabel->setMinimumWidth(260);
        campos->addWidget(label, row, 0);
        campos->addWidget(edit, row, 1);
        campos->addWidget(nomeLabel, row, 2);
    };
    linha(0, QStringLiteral("&Serviço:"), "edtCodServico", edtCodServico, edtDescricao, "edtDescricao");
    linha(1, QStringLiteral("Mecânico"), "edtCodMecanico", edtCodMecanico, edtNomeMecanico, "edtNomeMecanico");
    // 0 stands for no mechanic, which edtCodMecanicoExit shows as an empty name.
    edtCodMecanico->setText(QStringLiteral("0"));
    SomenteDigitos(*edtCodMecanico, 6);
    principal->addLayout(campos);

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GrupoStatus(this, "rgpStatus", rbPendentes, rbConcluidas, rbFaturadas, rbTodas));
    grupos->addWidget(GrupoOpcoes(this, QStringLiteral("Tipo de Relatório..."), "rgpTipoRel",
                                  {{&rbOS, "Ordem de Serviço"}, {&rbOrcamentos, "Orçamentos"}, {&rbAmbos, "Ambos"}}));
    // Matches the fallback in Parametros, where service orders are the value used when neither of
    // the other two types is checked.
    rbOS->setChecked(true);
    principal->addLayout(grupos);

    ResumoPedidos::TerminarDialogo(*this, *principal, btnOk, "btnOk", QStringLiteral("OK"),
                                   btnCancela, "btnCancela", QStringLiteral("Cancela"));

    // The buttons exist only after TerminarDialogo has run, so they are connected here and not
    // earlier.
    connect(btnOk, &QPushButton::clicked, this, &TfrmServicosExecPeriodoSintetico::btnOkClick);
    connect(edtCodMecanico, &QLineEdit::editingFinished, this, &TfrmServicosExecPeriodoSintetico::edtCodMecanicoExit);
    connect(edtCodServico, &QLineEdit::editingFinished, this, &TfrmServicosExecPeriodoSintetico::edtCodServicoExit);
    // The handler receives the focused widget and returns true when it belongs to one of the two
    // searchable fields, even if the search was cancelled; for another widget it returns false.
    new ResumoPedidos::TTeclasDialogo(*this, [this](QWidget* focado) {
        if (focado == edtCodMecanico) {
            PesquisarTecnico(*edtCodMecanico, *edtNomeMecanico, kSemMecanico);
        } else if (focado == edtCodServico) {
            // After a successful search the normal exit lookup runs as well, so the description
            // comes from the same query as for a typed code.
            if (PesquisarItem(*edtCodServico, *edtDescricao))
                edtCodServicoExit();
        } else {
            return false;
        }
        return true;
    });
}

void TfrmServicosExecPeriodoSintetico::Execute()
{
    // A new dialog for each opening: nothing chosen in an earlier one is kept.
    TfrmServicosExecPeriodoSintetico dialog;
    ExecModal(dialog);
}

TqrServicosExecNoPeriodoSintetico::TParametros TfrmServicosExecPeriodoSintetico::Parametros() const
{
    TqrServicosExecNoPeriodoSintetico::TParametros parametros;
    parametros.Inicio = fmePeriodo->GetDataIni().toDate();
    parametros.Fim = fmePeriodo->GetDataFin().toDate();
    // Blank text converts to 0 and max turns a negative number into 0, so the report receives
    // either 0 or a positive mechanic code.
    parametros.Mecanico = std::max(0, edtCodMecanico->text().trimmed().toInt());
    // The statuses count up in the order of the radios; rbTodas is not listed and is covered by
    // the last argument, 3.
    parametros.Status = Escolha({{rbPendentes, 0}, {rbConcluidas, 1}, {rbFaturadas, 2}}, 3);
    // Here the fallback 0 stands for rbOS, while quotes give 1 and both kinds together give 2.
    parametros.TipoPedido = Escolha({{rbOrcamentos, 1}, {rbAmbos, 2}}, 0);
    // A service code that opens no product adds no filter.
    const QString servico = edtCodServico->text().trimmed();
    if (!servico.isEmpty()) {
        TkwIBQuery produto(Connection().GetDatabase(), Connection().GetTransaction());
        // Only the existence of the row matters, so the query selects a constant and the typed
        // code is what goes on to the report.
        produto.SetSQL(QStringLiteral(
            "select 1 from produtos where acodproduto = :acodproduto and acodempresa = :acodempresa"));
        produto.ParamByName(QStringLiteral("acodproduto")).SetAsVariant(servico);
        produto.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
        produto.Open();
        if (!produto.Eof())
            parametros.Servico = servico;
    }
    return parametros;
}

void TfrmServicosExecPeriodoSintetico::btnOkClick()
{
    // Passes its own message for a reversed period; a false result ends the click before
    // Parametros queries the database.
    if (!ResumoPedidos::ValidarPeriodo(*fmePeriodo, QStringLiteral("A data inicial não pode ser maior do que a final")))
        return;
    // Imprimir can be replaced from outside, and an empty function would throw if it were called.
    if (Imprimir)
        Imprimir(Parametros());
}

void TfrmServicosExecPeriodoSintetico::edtCodMecanicoExit()
{
    // Blank and 0 both convert to 0, so clearing the field removes the name without a search.
    if (edtCodMecanico->text().trimmed().toInt() == 0)
        edtNomeMecanico->clear();
    else
        BuscarTecnico(*edtCodMecanico, *edtNomeMecanico, kSemMecanico);
}

// The label has three outcomes: empty for a blank code, the description for a known product, and a
// not-registered text for a code missing from the current company. No message box interrupts the
// user.
void TfrmServicosExecPeriodoSintetico::edtCodServicoExit()
{
    const QString codigo = edtCodServico->text().trimmed();
    if (codigo.isEmpty()) {
        edtDescricao->clear();
        return;
    }
    TkwIBQuery produto(Connection().GetDatabase(), Connection().GetTransaction());
    produto.SetSQL(QStringLiteral(
        "select adescricao from produtos where acodproduto = :acodproduto and acodempresa = :acodempresa"));
    produto.ParamByName(QStringLiteral("acodproduto")).SetAsVariant(codigo);
    produto.ParamByName(QStringLiteral("acodempresa")).SetAsVariant(GetCodEmpresaAtualText());
    produto.Open();
    edtDescricao->setText(produto.Eof() ? QStringLiteral("Serviço não cadastrado")
                                        : produto.FieldByName(QStringLiteral("ADESCRICAO")).AsString());
}

REGISTER_SCREEN(TfrmServicosExecPeriodoSintetico);
