/*
 * Builds a panel of captioned, read-only edits that follow the current record of a data source,
 * and splits a grid's area to make room for it. Each edit gets its value through a link object
 * that is its child, and the panel remembers edits and captions by the field they were added
 * under.
 */
#include "shell/regsearch/RowDisplay.h"

#include <QGridLayout>
#include <QLabel>

#include "shell/controls/CustomEdit.h"
#include "shell/controls/EditFieldLink.h"

TRowDisplay::TRowDisplay(TDataSource* source, QWidget* parent)
    : QWidget(parent), source_(source), layout_(new QGridLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setHorizontalSpacing(4);
    layout_->setVerticalSpacing(0);
}

TkwEdit* TRowDisplay::AddField(const QString& caption, const QString& field, int row, int column, int columnSpan)
{
    auto* edit = new TkwEdit(this);
    edit->setObjectName(QStringLiteral("edt") + field);
    edit->setFocusPolicy(Qt::NoFocus);
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, QColor(224, 224, 224));
    edit->setPalette(grey);
    auto* link = new TEditFieldLink(edit);
    // Read-only is set before the link gets its source and field.
    link->DataLink().ReadOnly = true;
    link->SetDataSource(source_);
    link->SetDataField(field);
    // Upper-case keys make lookups ignore case. A later Rebind leaves the key alone, so the edit
    // is still found under its first field.
    labels_.insert(field.toUpper(), AddWidget(caption, edit, row, column, columnSpan));
    edits_.insert(field.toUpper(), edit);
    return edit;
}

QLabel* TRowDisplay::AddWidget(const QString& caption, QWidget* widget, int row, int column, int columnSpan)
{
    auto* label = new QLabel(caption, this);
    // A display row takes two layout rows, caption above widget: row 1 uses layout rows 2 and 3.
    layout_->addWidget(label, row * 2, column, 1, columnSpan);
    layout_->addWidget(widget, row * 2 + 1, column, 1, columnSpan);
    return label;
}

void TRowDisplay::Rebind(TkwEdit* edit, const QString& field)
{
    if (auto* link = edit->findChild<TEditFieldLink*>(); link && link->DataField() != field)
        link->SetDataField(field);
}

void TRowDisplay::MoveField(const QString& field, int row, int column, int columnSpan)
{
    QLabel* label = Label(field);
    TkwEdit* edit = Edit(field);
    // An unknown field changes nothing.
    if (!label || !edit)
        return;
    layout_->removeWidget(label);
    layout_->removeWidget(edit);
    layout_->addWidget(label, row * 2, column, 1, columnSpan);
    layout_->addWidget(edit, row * 2 + 1, column, 1, columnSpan);
}

int TRowDisplay::PreferredHeight() const
{
    // Each caption and widget pair counts 36 pixels: three display rows give 6 / 2 * 36 = 108.
    return layout_->rowCount() / 2 * 36;
}

void PlaceUnderGrid(QWidget* grid, QWidget* display, int height)
{
    const QRect area = grid->geometry();
    // A grid 300 high with a display of 108 keeps 300 - 108 - 4 = 188; it never gets less than 40.
    const int gridHeight = std::max(40, area.height() - height - 4);
    grid->setGeometry(area.left(), area.top(), area.width(), gridHeight);
    display->setGeometry(area.left(), area.top() + gridHeight + 4, area.width(), height);
}
