#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class TReport;

// The print preview of a prepared report: page by page, zoom and fit to width, print, save as PDF
// and export as text, CSV or HTML. Esc closes it.
// Keys: Page Up / Page Down, Home / End move between pages; + and - zoom; Ctrl+P prints.
class TfrmReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReportPreview(TReport& report, QWidget* parent = nullptr);

    // Shows the report's prepared pages modally (through the modal seam).
    static void Execute(TReport& report);

    int CurrentPage() const { return page_; }  // 0-based
    double Zoom() const { return zoom_; }       // 1.0: actual size
    void ShowPage(int index);
    void SetZoom(double zoom);
    void FitWidth();
    void PrintReport();
    // Saves under the name; the kind follows the extension (.pdf, .txt, .csv, .html).
    void SaveAs(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Render();
    void AskFileAndSave(const QString& filter, const QString& suffix);

    TReport& report_;
    QScrollArea* scroll_;
    QLabel* pageView_;
    QLabel* lblPagina_;
    QPushButton* btnPrimeira_;
    QPushButton* btnAnterior_;
    QPushButton* btnProxima_;
    QPushButton* btnUltima_;
    int page_ = 0;
    double zoom_ = 1.0;
    bool fitWidth_ = true;
};
