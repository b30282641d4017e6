#pragma once

#include "ui/controls/ShadowUnder.h"

#include <QImage>

/// The soft shadow a filled `EditorCard` casts in the light scheme: a sibling
/// just under the card in the stacking order, larger than it by the shadow's
/// reach, following the card's place and visibility and taking no clicks.
/// It is drawn in nine slices from one small blurred card, so neither a change
/// inside the card nor a change of its size paints or blurs the card again;
/// only the ring around the card is drawn, in the parts a paint asks for.
class EditorCardShadow : public ShadowUnder {
    Q_OBJECT

public:
    static constexpr double blur = 8.15;
    static constexpr double opacity = 0.05;

    /// The shadow of `card` (a rounded rectangle of `radius`), a child of the card's parent.
    EditorCardShadow(QWidget* card, double radius);

    /// Whether it draws anything (the light scheme).
    bool casts() const;
    /// How far the widget reaches beyond the card on each side.
    static int margin();

protected:
    int reach() const override { return margin(); }
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QImage m_slices; ///< the shadow of a card (2 × corner + 1) points square
};
