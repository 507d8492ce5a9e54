#pragma once

#include <QTableView>

// Keeps the first column of a table in sight while the table scrolls sideways: a second view of
// the same rows and selection, showing that column only, lies over the table's left edge and
// follows its rows, its height and the column's width. Clicks on it choose the row as on the table.
class TFrozenColumn : public QTableView {
    Q_OBJECT
public:
    explicit TFrozenColumn(QTableView* table);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The model came (or was rebuilt): the same columns, only the first one shown.
    void FollowModel();
    void UpdateGeometry();
    void FollowRowHeight();

    QTableView* table_;
};
