/*
 * Shows one purchase request with three lists and lets the user queue history lines, new
 * attachments and attachment removals. The detail object holds the data and the queues; the form
 * binds its lists to grids through data sources and passes the typed text on. Reading stays in one
 * long session, while saving opens a second one, commits it, restarts the read transaction and
 * loads everything again. Abrir has to run before the form is shown, since the constructor leaves
 * the lists unopened.
 */
#include "products/solicitacoes/fmSolicitacaoCompraDetalhe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/connection/Connection.h"
#include "core/connection/SaveGuard.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/ib/IBTransaction.h"
#include "platform/ui/FileChoice.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/GuardedCall.h"
#include "shell/controls/kwButton.h"

namespace {

// Space kept free at the top of the dialog and the gap around the content, in pixels; resizeEvent
// places pnlConteudo with them.
constexpr int kCabecalhoDetalhe = 42;
constexpr int kMargemDetalhe = 8;

// Builds a read-only grid over a data source. The model belongs to the grid and keeps a pointer to
// the source, so the source must outlive the grid. Single row selection gives ExcluirAnexo one
// current row to work on.
QTableView* GradeDetalhe(QWidget* parent, TDataSource& source, const char* nome)
{
    auto* grade = new QTableView(parent);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(new TDataSetTableModel(&source, grade));
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

QPushButton* BotaoDetalhe(QWidget* parent, const QString& texto, const char* nome)
{
    auto* botao = new QPushButton(texto, parent);
    botao->setObjectName(QString::fromLatin1(nome));
    return botao;
}

}  // namespace

TfrmSolicitacaoCompraDetalhe::TfrmSolicitacaoCompraDetalhe(QWidget* parent)
    : TfrmDlgOkCancelHelpApp(parent), pnlConteudo(new QWidget(this))
{
    setObjectName(QStringLiteral("frmSolicitacaoCompraDetalhe"));
    setWindowTitle(QStringLiteral("Solicitação de Compra"));
    // The lists are read in a read-only session of their own; the writes go through another.
    leitura_ = Connection().NewSession();
    // With read_committed each query sees what other sessions have committed so far, and
    // rec_version reads the last committed version of a row instead of stopping at a change still
    // pending elsewhere.
    leitura_->StartTransaction(QStringLiteral("read_committed\nrec_version\nnowait\nread"));
    // The detail object works on the session's own database and transaction, so it must be
    // destroyed before the session; the members' order in the class, leitura_ first, ensures that.
    detalhe_ = std::make_unique<TSolicitacaoCompraDetalhe>(leitura_->GetDatabase(), leitura_->GetTransaction());
    dsHist_.SetDataSet(&detalhe_->cdsHist);
    dsAnexos_.SetDataSet(&detalhe_->cdsAnexos);
    dsEventos_.SetDataSet(&detalhe_->cdsEventos);

    pnlConteudo->setObjectName(QStringLiteral("pnlConteudo"));
    lblSolicitacao = new QLabel(pnlConteudo);
    lblSolicitacao->setObjectName(QStringLiteral("lblSolicitacao"));
    QFont negrito = lblSolicitacao->font();
    negrito.setBold(true);
    lblSolicitacao->setFont(negrito);
    lblProduto = new QLabel(pnlConteudo);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblSituacao = new QLabel(pnlConteudo);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    for (QLabel* label : {lblSolicitacao, lblProduto, lblSituacao})
        label->setWordWrap(true);

    pgcListas = new QTabWidget(pnlConteudo);
    pgcListas->setObjectName(QStringLiteral("pgcListas"));

    auto* tabHistorico = new QWidget(pgcListas);
    grdHistorico = GradeDetalhe(tabHistorico, dsHist_, "grdHistorico");
    auto* lblObservacoes = new QLabel(QStringLiteral("&Observações:"), tabHistorico);
    memObservacoes = new QPlainTextEdit(tabHistorico);
    memObservacoes->setObjectName(QStringLiteral("memObservacoes"));
    memObservacoes->setTabChangesFocus(true);
    memObservacoes->setMaximumHeight(fontMetrics().lineSpacing() * 4 + 12);
    lblObservacoes->setBuddy(memObservacoes);
    btnIncluirHistorico = BotaoDetalhe(tabHistorico, QStringLiteral("Incluir &histórico"), "btnIncluirHistorico");
    auto* layoutHistorico = new QGridLayout(tabHistorico);
    layoutHistorico->addWidget(grdHistorico, 0, 0, 1, 2);
    layoutHistorico->addWidget(lblObservacoes, 1, 0, 1, 2);
    layoutHistorico->addWidget(memObservacoes, 2, 0);
    layoutHistorico->addWidget(btnIncluirHistorico, 2, 1, Qt::AlignTop);
    layoutHistorico->setColumnStretch(0, 1);
    pgcListas->addTab(tabHistorico, QStringLiteral("Histórico"));

    auto* tabAnexos = new QWidget(pgcListas);
    grdAnexos = GradeDetalhe(tabAnexos, dsAnexos_, "grdAnexos");
    auto* lblAssunto = new QLabel(QStringLiteral("A&ssunto/Descrição:"), tabAnexos);
    edtAssunto = new TkwEdit(tabAnexos);
    edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
    edtAssunto->setMaxLength(100);
    lblAssunto->setBuddy(edtAssunto);
    auto* lblArquivo = new QLabel(QStringLiteral("A&rquivo:"), tabAnexos);
    edtArquivo = new TkwEdit(tabAnexos);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setMaxLength(255);
    lblArquivo->setBuddy(edtArquivo);
    btnProcurarArquivo = BotaoDetalhe(tabAnexos, QStringLiteral("..."), "btnProcurarArquivo");
    btnProcurarArquivo->setToolTip(QStringLiteral("Procurar o arquivo"));
    btnIncluirAnexo = BotaoDetalhe(tabAnexos, QStringLiteral("&Incluir anexo"), "btnIncluirAnexo");
    btnExcluirAnexo = BotaoDetalhe(tabAnexos, QStringLiteral("E&xcluir anexo"), "btnExcluirAnexo");
    auto* layoutAnexos = new QGridLayout(tabAnexos);
    layoutAnexos->addWidget(grdAnexos, 0, 0, 1, 4);
    layoutAnexos->addWidget(lblAssunto, 1, 0);
    layoutAnexos->addWidget(edtAssunto, 1, 1, 1, 2);
    layoutAnexos->addWidget(btnIncluirAnexo, 1, 3);
    layoutAnexos->addWidget(lblArquivo, 2, 0);
    layoutAnexos->addWidget(edtArquivo, 2, 1);
    layoutAnexos->addWidget(btnProcurarArquivo, 2, 2);
    layoutAnexos->addWidget(btnExcluirAnexo, 2, 3);
    layoutAnexos->setColumnStretch(1, 1);
    pgcListas->addTab(tabAnexos, QStringLiteral("Anexos"));

    auto* tabEventos = new QWidget(pgcListas);
    grdEventos = GradeDetalhe(tabEventos, dsEventos_, "grdEventos");
    auto* layoutEventos = new QVBoxLayout(tabEventos);
    layoutEventos->addWidget(grdEventos);
    pgcListas->addTab(tabEventos, QStringLiteral("Eventos"));

    auto* layout = new QVBoxLayout(pnlConteudo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblSolicitacao);
    layout->addWidget(lblProduto);
    layout->addWidget(lblSituacao);
    layout->addWidget(pgcListas, 1);

    btnOk->setText(QStringLiteral("Gravar"));
    // The button must not close the dialog by itself. mrOk is set after Gravar returns, so an
    // exception skips it and the dialog stays open with the pending rows still queued.
    btnOk->SetModalResult(mrNone);
    btnAjuda->setEnabled(false);
    GuardOkClick([this] {
        Gravar();
        SetModalResult(mrOk);
    });
    // Including raises EValidationError on bad input, and an exception must not escape into Qt's
    // event loop, so these handlers run inside GuardedCall.
    connect(btnIncluirHistorico, &QPushButton::clicked, this, [this] { GuardedCall([this] { IncluirHistorico(); }); });
    connect(btnIncluirAnexo, &QPushButton::clicked, this, [this] { GuardedCall([this] { IncluirAnexo(); }); });
    connect(btnExcluirAnexo, &QPushButton::clicked, this, [this] { GuardedCall([this] { ExcluirAnexo(); }); });
    connect(btnProcurarArquivo, &QPushButton::clicked, this, [this] { ProcurarArquivo(); });

    resize(760, 520);
    setMinimumSize(620, 420);
}

TfrmSolicitacaoCompraDetalhe::~TfrmSolicitacaoCompraDetalhe()
{
    // The grids' models watch the data sources: they go first.
    delete pnlConteudo;
    // resizeEvent tests this pointer.
    pnlConteudo = nullptr;
    // Detached while detalhe_, which owns the lists, is still alive.
    dsHist_.SetDataSet(nullptr);
    dsAnexos_.SetDataSet(nullptr);
    dsEventos_.SetDataSet(nullptr);
}

void TfrmSolicitacaoCompraDetalhe::resizeEvent(QResizeEvent* event)
{
    TfrmDlgOkCancelHelpApp::resizeEvent(event);
    // At 760 by 520 the panel starts at (8, 50) and measures 744 by 421: 520 less 42, three
    // margins of 8, 25 and one more 8. It ends at 471, which leaves 49 pixels for the button row.
    if (pnlConteudo)
        pnlConteudo->setGeometry(kMargemDetalhe, kCabecalhoDetalhe + kMargemDetalhe, width() - 2 * kMargemDetalhe,
                                 height() - kCabecalhoDetalhe - 3 * kMargemDetalhe - 25 - kMargemDetalhe);
}

void TfrmSolicitacaoCompraDetalhe::showEvent(QShowEvent* event)
{
    TfrmDlgOkCancelHelpApp::showEvent(event);
    memObservacoes->setFocus();
}

// The answer tells whether the request was found, not whether anything was saved: it is true after
// a cancelled dialog too.
bool TfrmSolicitacaoCompraDetalhe::Execute(int id)
{
    TfrmSolicitacaoCompraDetalhe form;
    if (!form.Abrir(id))
        return false;
    form.ShowModal();
    return true;
}

// Also refreshes the screen when the request is missing; the header then shows code zero and empty
// texts, and the caller decides by the result whether to show the form.
bool TfrmSolicitacaoCompraDetalhe::Abrir(int id)
{
    const bool existe = detalhe_->Abrir(id);
    // The lists get their titles and hidden columns once open: the grids take them on a new bind.
    for (TDataSource* source : {&dsHist_, &dsAnexos_, &dsEventos_}) {
        TDataSet* lista = source->DataSet();
        source->SetDataSet(nullptr);
        source->SetDataSet(lista);
    }
    MostrarCabecalho();
    for (QTableView* grade : {grdHistorico, grdAnexos, grdEventos})
        grade->resizeColumnsToContents();
    return existe;
}

void TfrmSolicitacaoCompraDetalhe::MostrarCabecalho()
{
    const TSolicitacaoCompraDetalhe& d = *detalhe_;
    // The code is padded to nine digits, so 123 reads 000000123. The description goes in last, so
    // a "%1" inside it is not taken for a placeholder.
    lblSolicitacao->setText(QStringLiteral("Solicitação No.: %1 - %2")
                                .arg(d.GetCodigo(), 9, 10, QLatin1Char('0'))
                                .arg(d.GetDescricao()));
    lblProduto->setText(QStringLiteral("Produto: ") + d.GetProduto());
    lblSituacao->setText(QStringLiteral("Status: %1    Status de Aprovação: %2").arg(d.GetStatus(), d.GetStatusAprov()));
}

void TfrmSolicitacaoCompraDetalhe::Gravar()
{
    // Without pending rows no write session is opened, and "Gravar" simply closes the dialog.
    if (!detalhe_->HasAlteracoes())
        return;
    IConnectionSessionPtr escrita = Connection().NewSession();
    escrita->StartTransaction();
    TSaveGuard guard(*escrita->GetTransaction());
    detalhe_->Gravar(escrita->GetTransaction());
    // The read session is touched only after this commit; if anything above throws, the lists and
    // the queues stay as the user left them.
    guard.Commit();
    // A fresh read of what was just written.
    leitura_->Commit();
    leitura_->StartTransaction(QStringLiteral("read_committed\nrec_version\nnowait\nread"));
    // The detail's Gravar leaves its queues filled. Loading again empties them, so a second save
    // does not write the same rows twice, and it replaces the provisional rows by the stored ones
    // with their ids.
    Abrir(detalhe_->GetId());
}

void TfrmSolicitacaoCompraDetalhe::IncluirHistorico()
{
    detalhe_->IncluirHistorico(memObservacoes->toPlainText());
    // Reached only when the line was accepted; a refusal leaves the text in place for correction.
    memObservacoes->clear();
}

void TfrmSolicitacaoCompraDetalhe::IncluirAnexo()
{
    detalhe_->IncluirAnexo(edtAssunto->text(), edtArquivo->text());
    edtAssunto->clear();
    edtArquivo->clear();
}

void TfrmSolicitacaoCompraDetalhe::ExcluirAnexo()
{
    const QModelIndex atual = grdAnexos->currentIndex();
    if (!atual.isValid())
        return;
    // The detail object deletes its list's current record, so the grid's row is carried over
    // first: row 2 means First and two steps on, the third record. This relies on the grid showing
    // the records in list order.
    detalhe_->cdsAnexos.First();
    detalhe_->cdsAnexos.MoveBy(atual.row());
    detalhe_->ExcluirAnexo();
}

void TfrmSolicitacaoCompraDetalhe::ProcurarArquivo()
{
    const QString arquivo = ChooseFileToOpen(this, QStringLiteral("Arquivo a ser anexado"));
    // An empty answer means nothing was chosen, and the path already typed is kept.
    if (!arquivo.isEmpty())
        edtArquivo->setText(arquivo);
}

REGISTER_MODAL_SCREEN("TfrmSolicitacaoCompraDetalhe", [] {
    TfrmSolicitacaoCompraDetalhe form;
    // Execute would return without showing anything for an id that is not found, so the form is
    // opened directly here. Id 0 stands for no request, and including rows is then refused.
    form.Abrir(0);
    form.ShowModal();
});
