#pragma once

#include "model/range/RangeRow.h"

#include <QPointer>
#include <QWidget>

class CalendarModel;
class RangePanelState;

/// The hover rule shared by cards and row lines: entering an enabled row
/// lights it; leaving the lit row clears it; anything else leaves the lit row
/// as it is (so the order of one row's exit and the next one's entry does
/// not matter, and a row the keys moved away from is not cleared).
void light(RangePanelState& state, const RangeRow& row, bool on);

/// A clickable card of the range panel: its content on the card ground,
/// tinted while its row is lit, dimmed and deaf while the row is disabled.
class RangeCard : public QWidget {
    Q_OBJECT

public:
    /// `leading` pads the content's start; with `fill` the card takes the
    /// whole width offered, else only its padded content's.
    RangeCard(
        CalendarModel& model, RangeRow row, double leading, bool fill, QWidget* content, QWidget* parent = nullptr);

    const RangeRow& row() const { return m_row; }
    bool lit() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<CalendarModel> m_model;
    RangeRow m_row;
    bool m_pressed = false;
};

/// A compact one-line action: an optional colour dot, then the title cut
/// short on one line; a 7 % tint shows while it is lit.
class RowLine : public QWidget {
    Q_OBJECT

public:
    RowLine(CalendarModel& model, RangeRow row, QWidget* parent = nullptr);

    const RangeRow& row() const { return m_row; }
    bool lit() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<CalendarModel> m_model;
    RangeRow m_row;
    bool m_pressed = false;
};
