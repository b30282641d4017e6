#pragma once

#include "ui/style/Animator.h"

#include <QObject>
#include <QPointer>

class QWidget;
class ViewEffect;

/// Shakes a widget sideways each time trigger() is called, to draw the eye:
/// one shake is three sine swings over 0.4 s that fade from 6 to 0 and end
/// where they began, moving only the drawing, not the layout. Under reduced
/// motion the widget brightens briefly instead. Lives as long as the widget.
class Shake : public QObject {
    Q_OBJECT

public:
    /// The shake attached to `widget`, made on first use.
    static Shake* of(QWidget* widget);

    /// The watched value changed.
    void trigger();

    /// The sideways offset for a shake count `shakes` (its fractional part).
    static double offset(double shakes);

    double shakes() const { return m_shakes.value(); }
    double flash() const { return m_flash.value(); }

private:
    explicit Shake(QWidget* widget);
    void apply();

    QPointer<QWidget> m_widget;
    ViewEffect* m_effect;
    Animator m_shakes;
    Animator m_flash;
};
