/*
 * Shows the photos of the current product in a strip of thumbnails and opens the one clicked.
 * AtualizarFotos keeps the product on show in codigoFotos_, which AbrirFoto and LimparCacheFotos
 * then use. MontarFotos connects to the selection of dbgItems, so the grid must exist before it
 * runs.
 */
#include <QAction>
#include <QItemSelectionModel>

#include "core/config/Config.h"
#include "core/errors/Errors.h"
#include "orders/forms/CadOrcamentosItens.h"
#include "orders/forms/CadOrcamentosItensExtras.h"
#include "orders/forms/CustomCadOrcamentosController.h"
#include "orders/forms/fmCadOrcamentos.h"
#include "platform/ui/WorkstationSeam.h"
#include "products/fotos/fmDlgProductImageView.h"
#include "products/pesquisa/fmeProductThumbnailsView.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwDBGrid.h"

TfmeProductThumbnailsView* TfrmCadOrcamentos::MontarFotos()
{
    fmeThumbnails = new TfmeProductThumbnailsView(Panel2);
    connect(fmeThumbnails, &TfmeProductThumbnailsView::imageClicked, this,
            [this](int posicao) { GuardedCall([this, posicao] { AbrirFoto(posicao); }); });
    auto* limpar = new QAction(QStringLiteral("Limpar cache"), fmeThumbnails);
    limpar->setToolTip(
        QStringLiteral("Use essa opção para o cache de fotos locais e carregar as fotos atualizadas do servidor"));
    connect(limpar, &QAction::triggered, this, [this] { GuardedCall([this] { LimparCacheFotos(); }); });
    fmeThumbnails->setContextMenuPolicy(Qt::ActionsContextMenu);
    fmeThumbnails->addAction(limpar);
    // The strip follows the grid's current item while the grid has the focus.
    connect(dbgItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (dbgItems->hasFocus())
            AtualizarFotos();
    });
    dbgItems->installEventFilter(this);
    return fmeThumbnails;
}

// The grid's current item wins while the grid has the focus and holds rows; otherwise the product
// loaded in the entry line is used. An empty result means there is nothing to show.
QString TfrmCadOrcamentos::CodigoFotos()
{
    TDataSet& items = Controller().Items;
    if (dbgItems->hasFocus() && items.Active() && !items.IsEmpty())
        return items.FieldByName(QStringLiteral("PRODUTO_ID")).AsString().trimmed();
    return itens_->ProdutoCarregado() ? itens_->Linha.Codigo.trimmed() : QString();
}

void TfrmCadOrcamentos::AtualizarFotos()
{
    const QString codigo = CodigoFotos();
    // Changes of row and exits from the code box often bring the same product, whose photos need
    // no second load.
    if (codigo == codigoFotos_)
        return;
    // Stored before the look-up, so a code that is not found is not searched again until a
    // different one has come between.
    codigoFotos_ = codigo;
    fmeThumbnails->ClearThumbnails();
    if (codigo.isEmpty())
        return;
    TProductImageData dados;
    try {
        dados = DadosFotoProduto(codigo);
    } catch (const ERecNotFoundError&) {
        return;  // a code the register no longer has shows no photos
    }
    TBusyCursor espera;
    fmeThumbnails->LoadImages(dados, Config().GetTemIntegracaoWms() && Config().GetUsaFotosServidorWms());
}

void TfrmCadOrcamentos::AbrirFoto(int posicao)
{
    // The product's data is read again for the dialog, and posicao tells it which thumbnail was
    // clicked.
    TfrmDlgProductImageView dialogo(this, DadosFotoProduto(codigoFotos_), false, posicao);
    dialogo.Execute();
}

void TfrmCadOrcamentos::LimparCacheFotos()
{
    fmeThumbnails->ClearCache(DadosFotoProduto(codigoFotos_), !Config().GetEndPointWms().isEmpty());
}
