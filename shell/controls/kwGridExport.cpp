/*
 * Turns the rows of an item model into CSV, tab-separated or HTML text and saves it to a file
 * chosen in a dialog. TextoExportacao collects the titles and cells as displayed, and the helpers
 * above it escape and join them for the format. ExportarGrid encodes that text and writes it. The
 * dialog keeps the file's extension in step with the chosen format, and its OK handler checks the
 * file name before it calls ExportarGrid. Failures are raised as exceptions.
 */
#include "shell/controls/kwGridExport.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/errors/Errors.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "platform/ui/ModalResult.h"
#include "platform/ui/ScreenCatalog.h"
#include "shell/controls/CustomEdit.h"
#include "shell/controls/kwButton.h"

namespace {

QString CampoCSV(const QString& texto)
{
    if (!texto.contains(u',') && !texto.contains(u'"') && !texto.contains(u'\n') && !texto.contains(u'\r'))
        return texto;
    // Inner quotes are doubled before the outer ones are added, otherwise the outer pair would be
    // doubled too: 5" x 3 becomes "5"" x 3".
    QString aspas = texto;
    aspas.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + aspas + u'"';
}

QString CampoTabulado(QString texto)
{
    texto.replace(u'\t', u' ');
    // The pair goes before the single characters, so a CR LF break leaves one space and not two.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(u'\n', u' ');
    texto.replace(u'\r', u' ');
    return texto;
}

// One line of either text format; titles and rows both pass through here, so they are escaped
// alike and both end in CR LF.
QString Linha(const QStringList& celulas, TFormatoExportacao formato)
{
    QStringList campos;
    for (const QString& celula : celulas)
        campos << (formato == TFormatoExportacao::CSV ? CampoCSV(celula) : CampoTabulado(celula));
    return campos.join(formato == TFormatoExportacao::CSV ? QStringLiteral(",") : QStringLiteral("\t"))
           + QStringLiteral("\r\n");
}

// Tag and cell go in through a single arg call, so a "%1" inside a cell stays as it is. Escaping
// turns a "<" in a cell into "&lt;", which keeps it from being read as markup.
QString LinhaHTML(const QStringList& celulas, const QString& tag)
{
    QString linha = QStringLiteral("<tr>");
    for (const QString& celula : celulas)
        linha += QStringLiteral("<%1>%2</%1>").arg(tag, celula.toHtmlEscaped());
    return linha + QStringLiteral("</tr>\n");
}

QString Extensao(TFormatoExportacao formato)
{
    switch (formato) {
    case TFormatoExportacao::CSV:
        return QStringLiteral("csv");
    case TFormatoExportacao::Tabulado:
        return QStringLiteral("txt");
    case TFormatoExportacao::HTML:
        break;
    }
    return QStringLiteral("html");
}

}  // namespace

// Reads the whole model into memory first and formats it afterwards. A model without rows still
// gives the title line, or a table with just its heading row.
QString TextoExportacao(QAbstractItemModel& model, TFormatoExportacao formato)
{
    // A grid's model brings its rows in as the view scrolls: every row goes out.
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    QStringList titulos;
    for (int coluna = 0; coluna < model.columnCount(); ++coluna)
        titulos << model.headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
    QList<QStringList> linhas;
    // The row count is only complete after the fetching above.
    for (int linha = 0; linha < model.rowCount(); ++linha) {
        QStringList celulas;
        for (int coluna = 0; coluna < model.columnCount(); ++coluna)
            celulas << model.data(model.index(linha, coluna), Qt::DisplayRole).toString();
        linhas << celulas;
    }
    if (formato != TFormatoExportacao::HTML) {
        QString texto = Linha(titulos, formato);
        for (const QStringList& celulas : linhas)
            texto += Linha(celulas, formato);
        return texto;
    }
    QString texto = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n<table border=\"1\">\n");
    texto += LinhaHTML(titulos, QStringLiteral("th"));
    for (const QStringList& celulas : linhas)
        texto += LinhaHTML(celulas, QStringLiteral("td"));
    return texto + QStringLiteral("</table>\n</body></html>\n");
}

void ExportarGrid(QAbstractItemModel& model, TFormatoExportacao formato, const QString& arquivo)
{
    // The text is built in full before the file is touched; a failed write raises an error that
    // shows the path with the platform's separators.
    if (!WriteWholeFile(arquivo, TextoExportacao(model, formato).toUtf8()))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
}

// The model is not owned: it has to outlive the dialog. It may be null, and then OK writes
// nothing.
TfrmDlgExportarGrid::TfrmDlgExportarGrid(QAbstractItemModel* model, QWidget* parent)
    : TfrmDlgOkCancelHelp(parent), model_(model)
{
    setObjectName(QStringLiteral("frmDlgExportarGrid"));
    setWindowTitle(QStringLiteral("Exportar"));
    btnAjuda->hide();
    auto* titulo = new QLabel(QStringLiteral("&Formato:"), this);
    rbCSV = new QRadioButton(QStringLiteral("CSV (separado por vírgulas)"), this);
    rbCSV->setObjectName(QStringLiteral("rbCSV"));
    rbTabulado = new QRadioButton(QStringLiteral("Texto separado por tabulações"), this);
    rbTabulado->setObjectName(QStringLiteral("rbTabulado"));
    rbHTML = new QRadioButton(QStringLiteral("HTML"), this);
    rbHTML->setObjectName(QStringLiteral("rbHTML"));
    titulo->setBuddy(rbCSV);
    // Checked before the toggled signals are connected, because FormatoMudou uses edtArquivo,
    // which does not exist yet at this point.
    rbCSV->setChecked(true);
    auto* rotuloArquivo = new QLabel(QStringLiteral("&Arquivo:"), this);
    edtArquivo = new TkwEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    rotuloArquivo->setBuddy(edtArquivo);
    edtArquivo->setText(QDir(QDir::homePath()).filePath(QStringLiteral("exportacao.csv")));
    for (QRadioButton* botao : {rbCSV, rbTabulado, rbHTML})
        connect(botao, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of format toggles two buttons, one off and one on; only the one turned on
            // renames the file.
            if (marcado)
                FormatoMudou();
        });

    auto* layout = new QVBoxLayout(this);
    // The base dialog's buttons are not in this layout; the bottom margin of 45 leaves a strip
    // free for them.
    layout->setContentsMargins(16, 12, 16, 8 + 25 + 12);
    layout->addWidget(titulo);
    layout->addWidget(rbCSV);
    layout->addWidget(rbTabulado);
    layout->addWidget(rbHTML);
    layout->addWidget(rotuloArquivo);
    layout->addWidget(edtArquivo);
    layout->addStretch();
    setMinimumSize(420, 240);
    resize(minimumSizeHint().expandedTo(minimumSize()));
    QWidget::setTabOrder(edtArquivo, rbCSV);
    QWidget::setTabOrder(rbCSV, rbTabulado);
    QWidget::setTabOrder(rbTabulado, rbHTML);
    QWidget::setTabOrder(rbHTML, btnOk);
    GuardOkClick([this] { btnOkClick(); });
    edtArquivo->setFocus();
}

TFormatoExportacao TfrmDlgExportarGrid::Formato() const
{
    if (rbTabulado->isChecked())
        return TFormatoExportacao::Tabulado;
    // CSV is also the answer when no button is checked.
    return rbHTML->isChecked() ? TFormatoExportacao::HTML : TFormatoExportacao::CSV;
}

void TfrmDlgExportarGrid::FormatoMudou()
{
    const QFileInfo arquivo(edtArquivo->text().trimmed());
    // An empty text or a path ending in a separator has no file name to rename and is left alone.
    if (arquivo.fileName().isEmpty())
        return;
    // Only the last extension is replaced and the folder is kept: "vendas.sul.csv" becomes
    // "vendas.sul.html" for HTML. A name without an extension gets one.
    edtArquivo->setText(arquivo.dir().filePath(arquivo.completeBaseName() + u'.' + Extensao(Formato())));
}

void TfrmDlgExportarGrid::btnOkClick()
{
    const QString arquivo = edtArquivo->text().trimmed();
    if (arquivo.isEmpty()) {
        // The focus moves before the error is raised, so the clerk is already in the field to fill
        // in.
        edtArquivo->setFocus();
        throw EValidationError(QStringLiteral("Informe o arquivo para onde exportar."));
    }
    if (model_)
        ExportarGrid(*model_, Formato(), arquivo);
}

bool TfrmDlgExportarGrid::Executar(QAbstractItemModel& model, QWidget* parent)
{
    TfrmDlgExportarGrid dialog(&model, parent);
    return dialog.ShowModal() == mrOk;
}

REGISTER_SCREEN(TfrmDlgExportarGrid);
