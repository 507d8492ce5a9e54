/*
 * Shows one page of the report at a time as an image, and prints or saves the whole of it. The
 * buttons and keys that move or zoom end in ShowPage, SetZoom or FitWidth, which change page_ or
 * zoom_ and then call Render to draw the page anew. fitWidth_ starts on and lasts until a zoom is
 * chosen; while it is on, showing or resizing the window fits the page again. Errors raised while
 * printing or saving from the buttons appear in a message box, and the preview stays open.
 */
#include "reports/engine/fmReportPreview.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/rtl/Exception.h"
#include "platform/ui/FileChoice.h"
#include "platform/ui/ModalSeam.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportExport.h"
#include "reports/engine/ReportRender.h"

namespace {

// Actual size is taken as 96 pixels per inch: Letter paper, 215.9 mm wide, takes 816 pixels at
// zoom 1.0.
constexpr double kScreenPixelsPerMm = 96.0 / 25.4;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;

QPushButton* MakeButton(QWidget* parent, QLayout* layout, const char* name, const QString& text,
                        const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    // Push buttons in a QDialog are auto-default, and Enter would click one of them.
    button->setAutoDefault(false);
    // As narrow as its text allows, so the bar fits a 1024-pixel screen.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(QString(text).remove(u'&')) + 16);
    layout->addWidget(button);
    return button;
}

void ShowError(const QString& text)
{
    TMessageRequest request;
    request.Title = QStringLiteral("Erro");
    request.Text = text;
    request.Icon = QMessageBox::Critical;
    ShowMessageBox(request);
}

}  // namespace

TfrmReportPreview::TfrmReportPreview(TReport& report, QWidget* parent) : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(report.ReportTitle.isEmpty() ? QStringLiteral("Visualização de impressão")
                                                : QStringLiteral("Visualização de impressão - ") + report.ReportTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);

    auto* btnLargura = MakeButton(this, bar, "btnAjustarLargura", QStringLiteral("Ajustar à largura"),
                                  QStringLiteral("Página na largura da janela"));
    auto* btnReduzir = MakeButton(this, bar, "btnReduzir", QStringLiteral("Reduzir (-)"), QStringLiteral("Diminuir o zoom"));
    auto* btnAmpliar = MakeButton(this, bar, "btnAmpliar", QStringLiteral("Ampliar (+)"), QStringLiteral("Aumentar o zoom"));
    btnPrimeira_ = MakeButton(this, bar, "btnPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página (Home)"));
    btnAnterior_ = MakeButton(this, bar, "btnAnterior", QStringLiteral("<"), QStringLiteral("Página anterior (Page Up)"));
    lblPagina_ = new QLabel(this);
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(lblPagina_);
    btnProxima_ = MakeButton(this, bar, "btnProxima", QStringLiteral(">"), QStringLiteral("Próxima página (Page Down)"));
    btnUltima_ = MakeButton(this, bar, "btnUltima", QStringLiteral(">|"), QStringLiteral("Última página (End)"));
    auto* btnImprimir = MakeButton(this, bar, "btnImprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir (Ctrl+P)"));
    auto* btnPdf = MakeButton(this, bar, "btnSalvarPdf", QStringLiteral("Salvar &PDF"), QStringLiteral("Salvar como PDF"));
    auto* btnExportar = MakeButton(this, bar, "btnExportar", QStringLiteral("&Exportar"),
                                   QStringLiteral("Exportar como texto, CSV ou HTML"));
    bar->addStretch();
    auto* btnFechar = MakeButton(this, bar, "btnFechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar (Esc)"));

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    pageView_ = new QLabel;
    pageView_->setObjectName(QStringLiteral("pageView"));
    scroll_->setWidget(pageView_);
    scroll_->setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter see the scroll area's keys before the scroll area acts on them.
    scroll_->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    connect(btnLargura, &QPushButton::clicked, this, &TfrmReportPreview::FitWidth);
    // The same factor both ways, so one step in and one step out cancel each other unless a zoom
    // limit is met.
    connect(btnReduzir, &QPushButton::clicked, this, [this] { SetZoom(zoom_ / 1.25); });
    connect(btnAmpliar, &QPushButton::clicked, this, [this] { SetZoom(zoom_ * 1.25); });
    connect(btnPrimeira_, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(btnAnterior_, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(btnProxima_, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
    // Gives -1 when there are no pages; ShowPage brings that back to 0.
    connect(btnUltima_, &QPushButton::clicked, this, [this] { ShowPage(report_.Document().PageCount() - 1); });
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmReportPreview::PrintReport);
    connect(btnPdf, &QPushButton::clicked, this,
            [this] { AskFileAndSave(QStringLiteral("Documento PDF (*.pdf)"), QStringLiteral("pdf")); });
    connect(btnExportar, &QPushButton::clicked, this, [this] {
        AskFileAndSave(QStringLiteral("Texto (*.txt);;Texto separado por vírgulas (*.csv);;Página HTML (*.html)"),
                       QStringLiteral("txt"));
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    resize(900, 700);
    // Comes after all the widgets are made, since it sets the page label and buttons and draws
    // into the page view.
    ShowPage(0);
    scroll_->setFocus();
}

// The dialog lives for this call only. It keeps a reference to the report, which must exist until
// the call returns.
void TfrmReportPreview::Execute(TReport& report)
{
    TfrmReportPreview preview(report);
    ExecModal(preview);
}

void TfrmReportPreview::ShowPage(int index)
{
    const int count = report_.Document().PageCount();
    // An index outside the pages goes to the nearest one: of 3 pages, -1 gives 0 and 3 gives 2.
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // pages, which std::clamp does not allow.
    page_ = std::clamp(index, 0, std::max(0, count - 1));
    lblPagina_->setText(QStringLiteral("Página %1 de %2").arg(count == 0 ? 0 : page_ + 1).arg(count));
    // With no pages page_ is 0 and count is 0, so all four buttons are disabled and the label
    // reads 0 of 0.
    btnPrimeira_->setEnabled(page_ > 0);
    btnAnterior_->setEnabled(page_ > 0);
    btnProxima_->setEnabled(page_ + 1 < count);
    btnUltima_->setEnabled(page_ + 1 < count);
    Render();
    // Starts each page at its top, whatever part of the one before was in view.
    scroll_->verticalScrollBar()->setValue(0);
}

void TfrmReportPreview::SetZoom(double zoom)
{
    // A zoom chosen by hand ends the fitting; otherwise the next resize would overwrite it.
    fitWidth_ = false;
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    Render();
}

void TfrmReportPreview::FitWidth()
{
    fitWidth_ = true;
    const double paperWidth = report_.Document().PaperMm().width() * kScreenPixelsPerMm;
    // Leaves 24 pixels free beside the page: a viewport 840 wide gives 816 for the page, which is
    // zoom 1.0 for upright Letter paper.
    const int available = scroll_->viewport()->width() - 24;
    // Without a usable width the zoom stays as it is. fitWidth_ is on by then, so the next resize
    // tries again.
    if (paperWidth > 0 && available > 0)
        zoom_ = std::clamp(available / paperWidth, kMinZoom, kMaxZoom);
    Render();
}

void TfrmReportPreview::Render()
{
    const TReportDocument& document = report_.Document();
    // page_ is 0 even without pages, so Pages[page_] below would read past the end.
    if (document.PageCount() == 0) {
        pageView_->clear();
        return;
    }
    const double scale = kScreenPixelsPerMm * zoom_;
    const QSizeF paper = document.PaperMm();
    QImage image(qRound(paper.width() * scale), qRound(paper.height() * scale), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(96.0 / 0.0254);
    // With the image declared as 96 dpi, the zoom that RenderPage's text drawing works out from
    // the scale equals zoom_, whatever the screen's own resolution.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, document.Pages[page_], scale);
    // The painter must let go of the image before it is turned into a pixmap.
    painter.end();
    pageView_->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not size its widget by itself here, so the label takes the image's size
    // and the scroll bars follow from it.
    pageView_->resize(image.size());
}

void TfrmReportPreview::PrintReport()
{
    try {
        // The default printer serves only when the report names none. A named printer that is not
        // found gives a null info and the error below, not a print on another printer.
        const QPrinterInfo info = report_.PrinterName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                                : QPrinterInfo::printerInfo(report_.PrinterName);
        if (info.isNull())
            throw EPrinter(QStringLiteral("Nenhuma impressora disponível para imprimir o relatório."));
        QPrinter printer(info, QPrinter::HighResolution);
        report_.Print(printer);
    } catch (const Exception& error) {
        ShowError(error.Message());
    }
}

void TfrmReportPreview::SaveAs(const QString& fileName)
{
    const TReportDocument& document = report_.Document();
    // Compared in lower case, so .CSV works like .csv. Any other extension, or none, is saved as
    // PDF. Errors go to the caller; AskFileAndSave shows them.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"csv")
        ReportExport::SaveText(ReportExport::ToCsv(document), fileName);
    else if (suffix == u"html" || suffix == u"htm")
        ReportExport::SaveText(ReportExport::ToHtml(document, report_.ReportTitle), fileName);
    else if (suffix == u"txt")
        ReportExport::SaveText(ReportExport::ToText(document), fileName);
    else
        WritePdf(document, fileName, report_.ReportTitle);
}

void TfrmReportPreview::AskFileAndSave(const QString& filter, const QString& suffix)
{
    QFileDialog dialog(this, QStringLiteral("Salvar relatório"), QString(), filter);
    dialog.setObjectName(QStringLiteral("dlgSalvarRelatorio"));
    dialog.setDefaultSuffix(suffix);
    PrepareFileDialog(dialog, true);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString fileName = dialog.selectedFiles().first();
    // An extension in the name wins over the filter: a name ending in .csv is saved as CSV even
    // with the text filter chosen.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        // The chosen filter names the kind when the name has no extension.
        const QString chosen = dialog.selectedNameFilter();
        const qsizetype star = chosen.indexOf(QStringLiteral("*."));
        // Takes what lies between the star and the closing bracket: in "Texto (*.txt)" the star is
        // at 7 and the bracket at 12, so 4 characters from 8 give ".txt".
        fileName += chosen.mid(star + 1, chosen.indexOf(u')', star) - star - 1);
    }
    try {
        SaveAs(fileName);
    } catch (const Exception& error) {
        ShowError(error.Message());
    }
}

bool TfrmReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The page keys turn pages rather than scroll the page in view.
    if (watched == scroll_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_Home
            || key->key() == Qt::Key_End || key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus) {
            // Handled by the dialog and reported as consumed, so the scroll area does not scroll
            // as well. Other keys, such as the arrows, still reach it.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmReportPreview::keyPressEvent(QKeyEvent* event)
{
    const int count = report_.Document().PageCount();
    switch (event->key()) {
    case Qt::Key_PageDown:
        ShowPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        ShowPage(page_ - 1);
        return;
    case Qt::Key_Home:
        ShowPage(0);
        return;
    case Qt::Key_End:
        ShowPage(count - 1);
        return;
    case Qt::Key_Plus:
        SetZoom(zoom_ * 1.25);
        return;
    case Qt::Key_Minus:
        SetZoom(zoom_ / 1.25);
        return;
    case Qt::Key_P:
        if (event->modifiers() & Qt::ControlModifier) {
            PrintReport();
            return;
        }
        // P without Ctrl goes on to QDialog like any key not handled here; Esc closes the window
        // there.
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TfrmReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (fitWidth_)
        FitWidth();
}

void TfrmReportPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The constructor draws at zoom 1.0, as the viewport has no final width before the window is
    // shown.
    if (fitWidth_)
        FitWidth();
}
