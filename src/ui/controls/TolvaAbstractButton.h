#pragma once

#include <QAbstractButton>
#include <QPainterPath>

/// The shared base of the design system's buttons: it keeps the pointer and
/// press state (over, down, disabled, checked) and tells the control when it
/// changes, so the control can start its animations there and only read their
/// values when it paints. The hit area is a shape, not only the rectangle.
class TolvaAbstractButton : public QAbstractButton {
    Q_OBJECT

public:
    struct State {
        bool over = false;
        bool down = false;
        bool disabled = false;
        bool checked = false;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit TolvaAbstractButton(QWidget* parent = nullptr);

    State state() const { return m_state; }
    bool isOver() const { return m_state.over; }

protected:
    /// Runs after every change of state(); `was` is the state before it.
    virtual void onStateChanged(State was) { Q_UNUSED(was) }
    /// Where a press counts, in widget coordinates; the whole rectangle unless overridden.
    virtual QPainterPath hitArea() const;

    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void setOver(bool over);

    State m_state;
    bool m_over = false;
};
