/*
 * Checks the input filter of the code boxes by building dialogs from a table and typing and
 * pasting into one box of each. A row pairs a factory with the object name of the box, and the
 * same steps run for every row. The technique needs no database lookup: it reads back the text of
 * the box after the key presses and after the paste.
 */
#include "tests/orders/relatorios/RelatoriosFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "orders/relatorios/fmDlgComissaoServicos.h"
#include "orders/relatorios/fmDlgComissaoServicos_Nexo.h"
#include "orders/relatorios/fmDlgComissoes_OS_Orcamentos.h"
#include "orders/relatorios/fmDlgParamRelServicosExecNoPeriodoPorFormaDePgto.h"
#include "orders/relatorios/fmDlgParamRelServicosExecPeriodoSintetico.h"
#include "orders/relatorios/fmDlgParamRelTempoDeServico.h"
#include "orders/relatorios/fmDlgServicosExecutadosNoPeriodoSimplificado.h"
#include "orders/relatorios/fmDlgServicosExecutados_Tecnico.h"
#include "orders/relatorios/fmResumoPedidos.h"
#include "orders/relatorios/fmResumoPedidos2.h"
#include "orders/relatorios/fmResumoPedidos3.h"
#include "orders/relatorios/fmServExecutados.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/controls/CustomEdit.h"

namespace {

using FiltrosDeCodigoTest = RelatoriosFixture;

// The technician, mechanic, receptionist, salesperson, client and class codes of the order reports'
// dialogs take digits only: letters and signs typed are dropped, a pasted text with them is refused.
TEST_F(FiltrosDeCodigoTest, CodeBoxesTakeDigitsOnly)
{
    using Criar = std::function<std::unique_ptr<QWidget>()>;
    // A dialog with two code boxes has two rows, so each box is tried in a newly built dialog.
    const struct {
        Criar criar;
        const char* caixa;
    } caixas[] = {
        {[] { return std::make_unique<TfrmServExecutados>(); }, "edtTecServico"},
        {[] { return std::make_unique<TfrmServExecutados>(); }, "edtCliente"},
        {[] { return std::make_unique<TfrmDlgServicosExecutados_Tecnico>(); }, "edtTecServico"},
        {[] { return std::make_unique<TfrmDlgServicosExecutadosNoPeriodoSimplificado>(); }, "edtVendedor"},
        {[] { return std::make_unique<TfrmComissaoServicos>(); }, "edtVendedor"},
        {[] { return std::make_unique<TfrmDlgComissaoServicos_Nexo>(); }, "edtVendedor"},
        {[] { return std::make_unique<TfrmDlgComissoes_OS_Orcamentos>(); }, "edtCodigo"},
        {[] { return std::make_unique<TfrmServicosExecPeriodoSintetico>(); }, "edtCodMecanico"},
        {[] { return std::make_unique<TfrmDlgParamRelTempoDeServico>(); }, "edtCodMecanico"},
        {[] { return std::make_unique<TfrmDlgParamRelTempoDeServico>(); }, "edtCodCliente"},
        {[] { return std::make_unique<TfrmResumoPedidos>(); }, "edtCliente"},
        {[] { return std::make_unique<TfrmResumoPedidos2>(); }, "edtVendedor"},
        {[] { return std::make_unique<TfrmResumoPedidos3>(); }, "edtClasse"},
        {[] { return std::make_unique<TfrmDlgParamRelServicosExecNoPeriodoPorFormaDePgto>(); }, "edtCliente"},
    };
    TModalSeamScope seam;
    for (const auto& caixa : caixas) {
        std::unique_ptr<QWidget> tela = caixa.criar();
        // The trace joins the class name and the box name, because the same box name occurs in
        // several dialogs.
        SCOPED_TRACE(tela->metaObject()->className() + std::string(" ") + caixa.caixa);
        // findChild searches by object name and gives null when nothing matches, so a renamed box
        // ends the test here before the pointer is used.
        auto* edit = tela->findChild<TkwCustomEdit*>(QLatin1String(caixa.caixa));
        ASSERT_NE(edit, nullptr);
        edit->setEnabled(true);  // boxes of a filter not ticked yet
        // A box may start with a code in it, which would otherwise mix with the typed digits.
        edit->clear();
        // Of the six characters only 1 and 2 remain, giving "12".
        QTest::keyClicks(edit, QStringLiteral("a1b-2c"));
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("x9"));
        // The whole pasted text must be refused. If just the letter were dropped, the 9 would be
        // added and the box would read "129".
        edit->paste();
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
    }
}

}  // namespace
