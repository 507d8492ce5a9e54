#pragma once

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
    // After the dialog replaced the result while the grid went on showing the last one: reads the
    // first page, applies Columns, goes back to the first row and column and lays itself out,
    // so that the new result is painted once.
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
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ResizeSection(int logical, int width);

    TDataSetTableModel* model_;
    TDataSource* source_;
};
