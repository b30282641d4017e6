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

    /// The opacity of the full-screen pages' veil over the pill (the
    /// window's ground of the scheme; 0: none). Under it the pill's title is
    /// dimmed on purpose, and the red is deepened only as far as it takes for
    /// the white title to read through the veil at 2:1.
    void setVeil(double opacity);
    double veil() const { return m_veil; }
    /// The pill's red under `veil`, the colour laid over it with its opacity.
    static QColor ground(const QColor& veil);

    QSize sizeHint() const override;

protected:
    void onStateChanged(State was) override;
    QPainterPath hitArea() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_veil = 0;
    Animator m_pressed;
    Animator m_hover;
};
