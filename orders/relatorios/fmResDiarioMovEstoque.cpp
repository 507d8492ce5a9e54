/*
 * Asks for a period and previews the daily stock movement summary over it. Printing reads the two
 * dates, has TResDiarioMovEstoque fill cdsDados with the lines, and builds the report on that data
 * set. Leaving the product field looks up the description in PRODUTOS and shows it beside the
 * code. The data set belongs to the dialog, while the report lives only for one preview.
 */
#include "orders/relatorios/fmResDiarioMovEstoque.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/config/EmpresaUsuarioAtual.h"
#include "core/connection/ConsultaFactory.h"
#include "orders/relatorios/LayoutRelatorios.h"
#include "orders/relatorios/repResDiarioMovEstoque.h"
#include "orders/relatorios/uResDiarioMovEstoque.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/frPeriodo.h"
#include "shell/controls/kwButton.h"
#include "shell/main/FormRegistry.h"

TfrmResDiarioMovEstoque::TfrmResDiarioMovEstoque(QWidget* parent) : TfrmDlgGeneric(parent)
{
    setObjectName(QStringLiteral("frmResDiarioMovEstoque"));
    setWindowTitle(QStringLiteral("Resumo Diário de Movimentação de Estoque"));
    fmePeriodo1 = new TfmePeriodo(this);
    fmePeriodo1->setObjectName(QStringLiteral("fmePeriodo1"));
    auto* rotulo = new QLabel(QStringLiteral("&Produto:"), this);
    edtItem = new TkwEdit(this);
    edtItem->setObjectName(QStringLiteral("edtItem"));
    edtItem->setMaxLength(14);
    edtItem->setFixedWidth(110);
    rotulo->setBuddy(edtItem);
    edtNomeItem = new TkwEdit(this);
    edtNomeItem->setObjectName(QStringLiteral("edtNomeItem"));
    // The description is only a result of the lookup, so it cannot be typed in and the focus
    // passes it by.
    edtNomeItem->setReadOnly(true);
    edtNomeItem->setFocusPolicy(Qt::NoFocus);
    btnImprimir = BotaoRelatorio(this, "btnImprimir", QStringLiteral("Imprimir"));
    btnImprimir->SetDefault(true);
    btnFechar = BotaoRelatorio(this, "btnFechar", QStringLiteral("Fechar"));
    btnFechar->SetModalResult(mrCancel);

    auto* produto = new QHBoxLayout;
    produto->addWidget(rotulo);
    produto->addWidget(edtItem);
    produto->addWidget(edtNomeItem, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(fmePeriodo1);
    layout->addLayout(produto);
    layout->addStretch();
    layout->addLayout(botoes);
    setMinimumSize(520, 200);
    resize(minimumSizeHint().expandedTo(minimumSize()));

    // The lookup is skipped when the dialog is no longer visible or the focus has gone to the
    // close button, so that leaving the dialog does not run a query.
    connect(edtItem, &TkwCustomEdit::exited, this, [this] {
        if (isVisible() && focusWidget() != btnFechar)
            GuardedCall([this] { edtItemExit(); });
    });
    connect(btnImprimir, &TkwButton::clicked, this, [this] { GuardedCall([this] { btnImprimirClick(); }); });
    fmePeriodo1->edtDataIni->setFocus();
}

TfrmResDiarioMovEstoque::~TfrmResDiarioMovEstoque() = default;

// Shows the description of the typed product. A blank code clears it without touching the
// database, and an unknown code leaves it empty with no message.
void TfrmResDiarioMovEstoque::edtItemExit()
{
    const QString codigo = edtItem->text().trimmed();
    if (codigo.isEmpty()) {
        edtNomeItem->clear();
        return;
    }
    // The code is searched together with the current company, so a product registered only under
    // another company is not found.
    IConsultaPtr consulta = ConsultaFactory()->CreateConsulta();
    consulta->SetSQL({QStringLiteral(
        "select ADESCRICAO from PRODUTOS where ACODPRODUTO = :CODIGO and ACODEMPRESA = :ACODEMPRESA")});
    consulta->ParamByName(QStringLiteral("CODIGO")).SetAsString(codigo);
    consulta->ParamByName(QStringLiteral("ACODEMPRESA")).SetAsString(GetCodEmpresaAtualText());
    consulta->Open();
    edtNomeItem->setText(consulta->IsEmpty() ? QString()
                                             : consulta->FieldByName(QStringLiteral("ADESCRICAO")).AsString().trimmed());
}

// The lines must be built before the report is created on them. Since cdsDados is a member of the
// dialog, the lines outlive the report returned here, and the next call fills the same data set
// again.
std::unique_ptr<TqrResDiarioMovEstoque> TfrmResDiarioMovEstoque::CriarRelatorio()
{
    const QDate inicio = fmePeriodo1->GetDataIni().toDate();
    const QDate fim = fmePeriodo1->GetDataFin().toDate();
    TResDiarioMovEstoque::Montar(cdsDados, inicio, fim);
    return std::make_unique<TqrResDiarioMovEstoque>(cdsDados);
}

// The report is destroyed at the end of the inner block, before pending events are processed.
void TfrmResDiarioMovEstoque::btnImprimirClick()
{
    {
        std::unique_ptr<TqrResDiarioMovEstoque> report = CriarRelatorio();
        report->Preview();
    }
    QCoreApplication::processEvents();
}

void RegisterResDiarioMovEstoque()
{
    FormRegistry().RegisterDialog(QStringLiteral("TfrmResDiarioMovEstoque"),
                                  [] { return std::unique_ptr<QDialog>(new TfrmResDiarioMovEstoque()); });
}

REGISTER_SCREEN(TfrmResDiarioMovEstoque);
