#pragma once

#include "ui/style/Animator.h"

#include <QBrush>
#include <QPointer>
#include <QWidget>

class CalendarModel;

/// The ground of the whole window behind the calendar: the window colour, or
/// the translucent tint (BehindBlur) while the sidebar is translucent, with a
/// faint hatching of 45° stripes over it while the docked editor takes the
/// sidebar's place; the stripes fade in and out over 0.35 s. It reads the
/// model from the widget tree (ViewEnvironment) and takes no clicks.
class WindowGround : public QWidget {
    Q_OBJECT

public:
    /// The stripe tile's side: 6-point stripes with 6-point gaps, at 45°.
    static constexpr int tileSide = 17;

    explicit WindowGround(bool dark, QWidget* parent = nullptr);

    /// Whether a point of the tile (or of the window, the tile repeated) lies on a stripe.
    static bool inStripe(QPointF point, double side = tileSide);
    /// Whether the stripes are drawn light (white) over the ground: over the
    /// tint, in the dark scheme; over the solid colour, when it is dark.
    static bool stripesLight(bool translucent, bool dark);
    /// The stripes' fill: white at 3 % when light, else black at 3.5 %.
    static QColor stripeColour(bool light);
    /// The repeating stripe tile for `light`, made once per flag and kept.
    static const QBrush& stripes(bool light);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    /// From now on the ground is dark exactly when the scheme it sits in is.
    void followScheme();
    /// How far the stripes have faded in (0 to 1).
    double stripeOpacity() const { return m_stripes.value(); }
    bool showsStripes() const;
    bool translucentGround() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void replacedChanged(bool animated);

    bool m_dark;
    QPointer<CalendarModel> m_model;
    QMetaObject::Connection m_watch;
    bool m_replaced = false;
    bool m_followsScheme = false;
    Animator m_stripes;
};
