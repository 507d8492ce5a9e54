#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QGridLayout;
class QLabel;
class TDataSource;
class TkwEdit;

// The read-only display of the current row under a search grid: labelled grey edits bound to the
// result's fields, never tab stops.
class TRowDisplay : public QWidget {
    Q_OBJECT
public:
    TRowDisplay(TDataSource* source, QWidget* parent);

    // An edit showing `field`, labelled `caption`, at a cell of the display's grid.
    TkwEdit* AddField(const QString& caption, const QString& field, int row, int column, int columnSpan = 1);
    // A widget of the caller's (a value combo box, a plain box) under its caption at a cell.
    QLabel* AddWidget(const QString& caption, QWidget* widget, int row, int column, int columnSpan = 1);

    TkwEdit* Edit(const QString& field) const { return edits_.value(field.toUpper()); }
    QLabel* Label(const QString& field) const { return labels_.value(field.toUpper()); }
    // Binds an edit made by AddField to another field of the result.
    void Rebind(TkwEdit* edit, const QString& field);

    // Puts the caption and edit of `field` at another cell.
    void MoveField(const QString& field, int row, int column, int columnSpan);

    // The height the display needs.
    int PreferredHeight() const;

private:
    TDataSource* source_;
    QGridLayout* layout_;
    QHash<QString, TkwEdit*> edits_;
    QHash<QString, QLabel*> labels_;
};

// Takes `height` pixels from the bottom of the search grid for the display.
void PlaceUnderGrid(QWidget* grid, QWidget* display, int height);
