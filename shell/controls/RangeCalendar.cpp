/*
 * Turns a single-date calendar into a range picker. User selections and SetSelectedRange both end
 * in SelectDay, which sets the anchor or stretches from it, limits the length, orders the ends and
 * repaints the highlight. The calendar's own selected date stays at the moving end.
 */
#include "shell/controls/RangeCalendar.h"

#include <QGuiApplication>
#include <QTextCharFormat>

TRangeCalendar::TRangeCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(this, &QCalendarWidget::selectionChanged, this, [this] {
        if (!selecting_)
            SelectDay(selectedDate(), QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    SelectDay(QDate::currentDate(), false);
}

void TRangeCalendar::SetSelectedRange(const QDate& first, const QDate& last)
{
    // The days may come in either order, as SelectDay sorts them; a range that is too long is cut
    // at the `last` side.
    SelectDay(first, false);
    SelectDay(last, true);
}

void TRangeCalendar::SelectDay(const QDate& day, bool extend)
{
    if (!day.isValid())
        return;
    QDate end = day;
    if (!extend || !anchor_.isValid()) {
        anchor_ = day;
    } else {
        // With a maximum of 7 and the anchor on the 10th, picking the 20th ends on the 16th.
        const qint64 limit = maxSelectRange_ - 1;  // the anchor's day counts
        if (anchor_.daysTo(end) > limit)
            end = anchor_.addDays(limit);
        else if (end.daysTo(anchor_) > limit)
            end = anchor_.addDays(-limit);
    }
    first_ = std::min(anchor_, end);
    last_ = std::max(anchor_, end);
    // setSelectedDate emits selectionChanged; without the flag the handler would call SelectDay
    // again and could move the anchor.
    selecting_ = true;
    setSelectedDate(end);
    selecting_ = false;
    Highlight();
}

void TRangeCalendar::Highlight()
{
    setDateTextFormat(QDate(), QTextCharFormat());  // clears every day's format
    QTextCharFormat inRange;
    inRange.setBackground(palette().color(QPalette::Highlight));
    inRange.setForeground(palette().color(QPalette::HighlightedText));
    for (QDate d = first_; d.isValid() && d <= last_; d = d.addDays(1))
        setDateTextFormat(d, inRange);
}
