#pragma once

#include "model/calendars/MiniMonthGrid.h"

#include "ui/controls/AccessibleItems.h"
#include <QPointer>

#include <QWidget>

#include <functional>

class CalendarModel;

/// The sidebar's small month: weekday letters over six weeks, a band behind
/// the days the calendar shows, today marked, and a click on a day moving the
/// calendar there. It follows the calendar's month unless browsed, and
/// follows it again as soon as the calendar moves.
class MiniMonth : public QWidget, public AccessibleItems {
    Q_OBJECT

public:
    static constexpr double columnGap = 3.4;
    static constexpr double weekdayHeight = 22;
    static constexpr double headerHeight = 16 + 9;

    explicit MiniMonth(CalendarModel& model, double rowHeight = 28, double fontSize = 13,
        std::function<void()> picked = {}, bool header = true, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    /// The frame of cell `index` (0...41).
    QRectF cellRect(int index) const;
    /// The cells as last drawn.
    const QList<MiniMonthGrid::Cell>& cells() const { return m_cells; }
    /// The header buttons' frames: back (only while browsed), up, down.
    QRectF backButton() const;
    QRectF upButton() const;
    QRectF downButton() const;
    /// Clicks the day of cell `index`.
    void pick(int index);
    /// The back button's hover tip (also its name for a screen reader).
    static QString backTip();

    // A screen reader's table: the 42 days ("Monday 14 December", the shown
    // days selected, today marked), then the header's buttons while shown.
    int accessibleItemCount() const override;
    QString accessibleItemName(int index) const override;
    QRect accessibleItemRect(int index) const override;
    QAccessible::State accessibleItemState(int index) const override;
    void accessibleItemPress(int index) override;
    QAccessible::Role accessibleItemRole(int index) const override;
    QAccessible::Role containerRole() const override { return QAccessible::Table; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Takes the back button's tip away while it is the model's tip.
    void clearBackTip();
    void recompute();
    double top() const { return m_header ? headerHeight : 0; }
    double columnWidth() const;

    QPointer<CalendarModel> m_model;
    double m_rowHeight;
    double m_fontSize;
    std::function<void()> m_picked;
    bool m_header;
    QList<MiniMonthGrid::Cell> m_cells;
    QStringList m_labels;
    bool m_backTipShown = false;
};
