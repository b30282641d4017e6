#pragma once

#include <QStringList>
#include <QWidget>

class CalendarModel;
class MonthCanvas;

/// What the calendar pane shows while the month view is on: a strip of
/// weekday names over the scrolling month canvas. It holds no state of its
/// own: the pane hands it the model's anchor, scroll key and colour scheme on
/// every change it observes.
class MonthGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 28;

    /// `shelved`: made for a view that is not the month's (see `MonthCanvas::setShelved`).
    explicit MonthGrid(CalendarModel& model, bool shelved = false, QWidget* parent = nullptr);

    MonthCanvas* canvas() const { return m_canvas; }
    /// The weekday names of the header, the model's first weekday first.
    QStringList weekdayNames() const;
    /// Hands the model's anchor and scroll key, and `dark`, to the canvas.
    void refresh(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CalendarModel& m_model;
    MonthCanvas* m_canvas;
    bool m_dark = false;
};
