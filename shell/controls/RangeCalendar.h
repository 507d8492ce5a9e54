#pragma once

#include <QCalendarWidget>
#include <QDate>

// A month calendar that selects a range of days: a click (or a move of the current day) picks one
// day, Shift with a click or an arrow stretches the range from the anchor, never beyond
// MaxSelectRange days.
class TRangeCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TRangeCalendar(QWidget* parent = nullptr);

    int MaxSelectRange() const { return maxSelectRange_; }
    void SetMaxSelectRange(int days) { maxSelectRange_ = std::max(1, days); }

    QDate FirstSelected() const { return first_; }
    QDate LastSelected() const { return last_; }
    void SetSelectedRange(const QDate& first, const QDate& last);
    // Picks `day` alone, or stretches the range from the anchor to it.
    void SelectDay(const QDate& day, bool extend);

private:
    void Highlight();

    int maxSelectRange_ = 365;
    QDate anchor_;
    QDate first_;
    QDate last_;
    bool selecting_ = false;
};
