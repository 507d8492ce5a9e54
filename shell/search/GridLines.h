#pragma once

class QColor;
class QPainter;
class QTableView;

// The lines between a table's cells, filled as one-pixel rectangles where the view draws them with
// its pen (a pen line is rasterised pixel by pixel; a page of a grid has a thousand pixels of lines
// per row). The rows' lines run across the columns, the columns' lines down the rows, each ending
// where the last column or row ends; what the paint event did not ask for is clipped by the widget.
// For views laid out left to right, with the view's own grid pen set to Qt::NoPen.
void PaintGridLines(const QTableView& view, QPainter& painter, const QColor& color);
