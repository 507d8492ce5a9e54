/*
 * Puts the rows of the query model into a grid, with a footer for the total and a bar for the
 * answers received. Consultar goes straight to the model, which reports back through three
 * callbacks: Iniciado sizes the bar, Alterado copies the product's codes, the count and the total
 * to the widgets, and Concluido empties the bar. The grid reads the model's data set through
 * dsEstoque_, so the rows need no copying here.
 */
#include "products/estoquelojas/fmeEstoqueLojas.h"

#include "core/codes/StatusServicoRemoto.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSetTableModel.h"
#include "platform/data/Field.h"
#include "platform/rtl/SysUtils.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// The grid's footer: texts drawn under the columns they belong to, following the header.
class TGridFooterEstoque : public QWidget {
public:
    TGridFooterEstoque(QTableView* grid, TDataSetTableModel* model, QWidget* parent)
        : QWidget(parent), grid_(grid), model_(model)
    {
        setFixedHeight(fontMetrics().height() + 8);
        // The footer has no columns of its own, so a resized or rearranged header has to trigger a
        // repaint or the texts would stay at the old positions.
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
        connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { update(); });
    }

    void SetText(const QString& fieldName, const QString& text, Qt::Alignment alignment)
    {
        // Keys are stored in upper case, and paintEvent and Text look them up the same way, so the
        // case of a field name does not matter. Setting a text again replaces the earlier one.
        texts_[fieldName.toUpper()] = {text, alignment};
        update();
    }
    QString Text(const QString& fieldName) const { return texts_.value(fieldName.toUpper()).text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        const QHeaderView* header = grid_->horizontalHeader();
        const int offset = grid_->viewport()->x() + grid_->frameWidth();
        for (int column = 0; column < model_->columnCount(); ++column) {
            const TField* field = model_->FieldOfColumn(column);
            if (!field || !texts_.contains(field->FieldName.toUpper()))
                continue;
            const TFooter& footer = texts_.value(field->FieldName.toUpper());
            // sectionViewportPosition already allows for the header's horizontal scrolling, so the
            // cell is taken from where the column stands at the moment of painting.
            const QRect cell(offset + header->sectionViewportPosition(column), 0, header->sectionSize(column), height());
            painter.drawText(cell.adjusted(3, 0, -3, 0), int(footer.alignment | Qt::AlignVCenter), footer.text);
        }
    }

private:
    struct TFooter {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    QTableView* grid_;
    TDataSetTableModel* model_;
    QHash<QString, TFooter> texts_;
};

namespace {

// Rows still asking or that could not be reached are silver; this store's row is bold on the
// button face.
class TEstoqueDelegate : public QStyledItemDelegate {
public:
    TEstoqueDelegate(TDataSet* dataSet, QObject* parent) : QStyledItemDelegate(parent), dataSet_(dataSet) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Selected or focused cells keep the colours the style gives them; a brush set here would
        // compete with the highlight.
        if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))
            return;
        // The view can ask for a row the data set no longer holds, for example while it is being
        // emptied, so the row is checked before any value is read.
        if (index.row() >= dataSet_->RecordCount())
            return;
        const int id = dataSet_->ValueAt(index.row(), dataSet_->FieldByName(QStringLiteral("ID"))).toInt();
        const int status = dataSet_->ValueAt(index.row(), dataSet_->FieldByName(QStringLiteral("COD_STATUS"))).toInt();
        const QPalette palette = option->widget ? option->widget->palette() : QPalette();
        // The ID is tested before the status, so this store's row keeps its own look whatever
        // COD_STATUS says.
        if (id == 0) {
            option->backgroundBrush = palette.color(QPalette::Button);
            option->font.setBold(true);
        } else if (status == TStatusServicoRemoto::Inacessivel || status == TStatusServicoRemoto::Consultando) {
            option->backgroundBrush = QColor(192, 192, 192);
        } else {
            option->backgroundBrush = palette.color(QPalette::Base);
        }
    }

private:
    TDataSet* dataSet_;
};

QLineEdit* SomenteLeitura(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TfmeEstoqueLojas::TfmeEstoqueLojas(QWidget* parent)
    : QWidget(parent), model_(TConsultaEstoqueLojasModel::Create())
{
    setObjectName(QStringLiteral("fmeEstoqueLojas"));
    edtCodigo = SomenteLeitura("edtCodigo", this);
    edtDescricao = SomenteLeitura("edtDescricao", this);
    edtReferencia = SomenteLeitura("edtReferencia", this);
    edtCodigoBarras = SomenteLeitura("edtCodigoBarras", this);

    auto* dados = new QGridLayout();
    const auto rotulo = [this](const QString& text, QLineEdit* buddy) {
        auto* label = new QLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    dados->addWidget(rotulo(QStringLiteral("Código"), edtCodigo), 0, 0);
    dados->addWidget(rotulo(QStringLiteral("Descrição"), edtDescricao), 0, 1);
    dados->addWidget(edtCodigo, 1, 0);
    dados->addWidget(edtDescricao, 1, 1);
    dados->addWidget(rotulo(QStringLiteral("Referência"), edtReferencia), 2, 0);
    dados->addWidget(rotulo(QStringLiteral("Cód. Barras"), edtCodigoBarras), 2, 1);
    dados->addWidget(edtReferencia, 3, 0);
    dados->addWidget(edtCodigoBarras, 3, 1);
    dados->setColumnStretch(0, 1);
    dados->setColumnStretch(1, 2);

    dsEstoque_ = std::make_unique<TDataSource>(model_->GetDataSet());
    dbgEstoque = new QTableView(this);
    dbgEstoque->setObjectName(QStringLiteral("dbgEstoque"));
    gridModel_ = new TDataSetTableModel(dsEstoque_.get(), dbgEstoque);
    dbgEstoque->setModel(gridModel_);
    dbgEstoque->setItemDelegate(new TEstoqueDelegate(model_->GetDataSet(), dbgEstoque));
    dbgEstoque->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgEstoque->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgEstoque->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgEstoque->verticalHeader()->hide();
    dbgEstoque->horizontalHeader()->setStretchLastSection(true);
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Display widths are in characters: a field 10 wide with a 7 pixel zero gets 10 * 7 + 12 = 82
    // pixels.
    for (int column = 0; column < gridModel_->columnCount(); ++column)
        dbgEstoque->setColumnWidth(column, gridModel_->FieldOfColumn(column)->GetDisplayWidth() * charWidth + 12);

    footer_ = new TGridFooterEstoque(dbgEstoque, gridModel_, this);
    // The trailing blanks keep the right-aligned word off the edge of its cell.
    footer_->SetText(QStringLiteral("DESC_STATUS"), QStringLiteral("Total  "), Qt::AlignRight);
    footer_->SetText(QStringLiteral("NESTOQATUAL"), QStringLiteral("0"), Qt::AlignRight);

    gauProgress = new QProgressBar(this);
    gauProgress->setObjectName(QStringLiteral("gauProgress"));
    gauProgress->setTextVisible(false);
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator, so the idle bar uses 0
    // to 1.
    gauProgress->setRange(0, 1);
    gauProgress->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(dados);
    layout->addWidget(dbgEstoque, 1);
    layout->addWidget(footer_);
    layout->addWidget(gauProgress);

    // The handlers write to the edits, the footer and the bar, so they are connected after all of
    // these exist.
    model_->SetOnAlterar([this] { Alterado(); });
    model_->SetOnIniciar([this] { Iniciado(); });
    model_->SetOnConcluir([this] { Concluido(); });
}

TfmeEstoqueLojas::~TfmeEstoqueLojas()
{
    // The callbacks capture this and the model is held by a shared pointer, so another owner could
    // keep it alive longer than the frame. Clearing them stops later calls into a destroyed frame.
    model_->SetOnAlterar(nullptr);
    model_->SetOnIniciar(nullptr);
    model_->SetOnConcluir(nullptr);
    // The grid and its table model are children, destroyed by the QWidget base after the members
    // dsEstoque_ and model_. Detaching the data set here, while everything still exists, ends the
    // source's link to it first.
    dsEstoque_->SetDataSet(nullptr);
}

QString TfmeEstoqueLojas::FooterText(const QString& fieldName) const
{
    return footer_->Text(fieldName);
}

void TfmeEstoqueLojas::Alterado()
{
    edtCodigo->setText(model_->GetCodigo());
    edtDescricao->setText(model_->GetDescricao());
    edtReferencia->setText(model_->GetReferencia());
    edtCodigoBarras->setText(model_->GetCodigoBarras());
    if (model_->IsConsultando())
        dbgEstoque->setCursor(Qt::WaitCursor);
    else
        dbgEstoque->unsetCursor();
    // QProgressBar ignores a value outside its range, so the count is capped: 3 answers against a
    // maximum of 1 show as 1 instead of leaving the old value.
    gauProgress->setValue(std::min(model_->GetQtdeConcluidas(), gauProgress->maximum()));
    footer_->SetText(QStringLiteral("NESTOQATUAL"), FloatToStr(model_->GetTotalEstoque()), Qt::AlignRight);
}

void TfmeEstoqueLojas::Iniciado()
{
    // With no stores to count the maximum still becomes 1, which avoids the busy indicator; with 3
    // stores the range is 0 to 3.
    gauProgress->setRange(0, std::max(1, model_->GetQtdeLojas()));
    gauProgress->setValue(std::min(model_->GetQtdeConcluidas(), gauProgress->maximum()));
}

void TfmeEstoqueLojas::Concluido()
{
    // The finished bar goes back to empty instead of staying full; the range is left for the next
    // Iniciado to set.
    gauProgress->setValue(0);
}
