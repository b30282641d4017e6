#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"

/// The red "Back" capsule of the top bar: a left arrow and the word, white on
/// red in both schemes, lightened under the pointer, darkened and shrunk on the
/// press and release springs while pressed. Exempt from the inspector's grab strip.
class TolvaBackPill : public TolvaAbstractButton {
    Q_OBJECT

public:
    static constexpr int pillHeight = 24;

    explicit TolvaBackPill(QWidget* parent = nullptr);

    /// The current drawing values (tests and the gallery).
    double pressLayer() const { return 0.12 * m_pressed.value(); }
    double hoverLayer() const { return 0.1 * m_hover.value(); }
    double drawnScale() const;

    QSize sizeHint() const override;

protected:
    void onStateChanged(State was) override;
    QPainterPath hitArea() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    Animator m_pressed;
    Animator m_hover;
};
