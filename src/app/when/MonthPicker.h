#pragma once

#include "base/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

/// The month grid of the day field's drop-down: a title with paging arrows,
/// the weekday labels and six rows of seven days. Shades the days of a span,
/// fills today, outlines the typed day; a click on any day picks it.
class MonthPicker : public QWidget {
    Q_OBJECT

public:
    using Pick = std::function<void(const QDateTime& day)>;

    static constexpr int cellWidth = 30;
    static constexpr int cellHeight = 28;
    static constexpr int rowGap = 2;
    static constexpr int inset = 12;

    MonthPicker(const QDateTime& shown, std::optional<QDateTime> typed, std::pair<QDateTime, QDateTime> days,
        const Calendar& calendar, Pick pick, QWidget* parent = nullptr);

    /// New inputs; a change of `shown` drops a paged-to month.
    void update(const QDateTime& shown, std::optional<QDateTime> typed, std::pair<QDateTime, QDateTime> days,
        const Calendar& calendar, Pick pick);

    /// The first day of the month the grid shows.
    QDateTime monthStart() const;
    /// The 42 days of the grid, row by row.
    QList<QDateTime> gridDays() const;
    /// Pages one month back (-1) or forward (+1).
    void page(int months);
    /// The day cell's rectangle at `index` (0 ... 41) in the picker.
    QRect cellRect(int index) const;
    QRect arrowRect(int direction) const;

    // The pure parts of the grid.
    /// The first day of the month holding `anchor`.
    static QDateTime monthOf(const QDateTime& anchor, const Calendar& calendar);
    /// The 42 days from the first weekday on or before `month`'s first day.
    static QList<QDateTime> grid(const QDateTime& month, const Calendar& calendar, int firstWeekday);
    /// The seven column labels from `firstWeekday` on: the short standalone
    /// day names cut to two characters.
    static QStringList labels(int firstWeekday, const QLocale& locale);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Calendar gridCalendar() const;

    QDateTime m_shown;
    std::optional<QDateTime> m_typed;
    std::pair<QDateTime, QDateTime> m_days;
    Calendar m_calendar;
    Pick m_pick;
    std::optional<QDateTime> m_month;
};
