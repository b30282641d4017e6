#pragma once

#include "ui/controls/ShadowUnder.h"

#include <QImage>

/// The soft shadow a floating bar of the pane casts in the dark scheme (the
/// light scheme has none): a widget of its own, just under the bar in the
/// stacking order and larger than it by the shadow's reach, that follows the
/// bar's place and visibility and takes no clicks. So the bar keeps its size,
/// its place and every click on it, and what lies beside it keeps its clicks.
class BarShadow : public ShadowUnder {
    Q_OBJECT

public:
    /// The shadow of the rounded rectangle `radius` that fills `bar`: black at
    /// `opacity`, blurred by `blur`, moved `drop` down. A sibling of the bar.
    BarShadow(QWidget* bar, double radius, double blur, double drop, double opacity);

    /// How strongly it is drawn, 0 to 1 (a bar fading in or out).
    double strength() const { return m_strength; }
    void setStrength(double strength);
    /// Whether it draws anything (the dark scheme).
    bool casts() const;
    /// How far the widget reaches beyond the bar on each side.
    double margin() const;

protected:
    int reach() const override;
    void resizing() override { m_shadow = {}; }
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    double m_blur;
    double m_drop;
    double m_opacity;
    double m_strength = 1;
    QImage m_shadow;
};
