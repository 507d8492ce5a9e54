#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTableView>

#include "shell/search/SearchColumns.h"

class TDataSetTableModel;
class TDataSource;
class TField;

// The read-only result grid of a search dialog. It shows the rows of its data source through the
// grid model (rows are read as the view scrolls), lays the columns out as `Columns` say (every
// field when the list is empty), and tells the dialog about title clicks, double clicks and
// printable keys.
class TSearchGrid : public QTableView {
    Q_OBJECT
public:
    TSearchGrid(TDataSource* source, QWidget* parent);

    TSearchColumns Columns;

    TDataSetTableModel* DataModel() const { return model_; }
    // Titles, order, widths and visibility of Columns on the open result.
    void ApplyColumns();
    // The result is about to be replaced and ShowNewResult will follow: the reset of the model
    // leaves selecting the current row to it.
    void ExpectNewResult();
    // Reads the rows of the first page of a new result and one row below it, so that the view
    // asks for no more until the clerk scrolls. Called before the grid learns of the new result,
    // it takes in the whole page at once.
    void ReadFirstPage();
    // After the dialog replaced the result while the grid went on showing the last one: reads the
    // first page, applies Columns, goes back to the first row and column, lays itself out and
    // selects the current row, so that the new result is laid out and painted once.
    void ShowNewResult();
    // Columns as the user left them (order and widths on screen).
    TSearchColumns CurrentColumns() const;
    // The result field and the title of a column of the model.
    TField* FieldOfColumn(int column) const;
    QString TitleOfColumn(int column) const;

signals:
    void titleClicked(int column);
    void gridDoubleClicked();
    void printableKey(const QString& text);
    void entered();
    void exited();

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ResizeSection(int logical, int width);
    int TitleWidth(const QString& title);
    void SelectCurrentRow();

    TDataSetTableModel* model_;
    TDataSource* source_;
    bool newResultPending_ = false;
    bool layoutStale_ = true;  // rows or columns changed since the grid was last laid out
    // Widths of the titles in the titles' font, measured once per text.
    QFont titleFont_;
    QHash<QString, int> titleWidths_;
};
