#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"

#include <QColor>

#include <functional>

/// An on/off switch over a value the caller owns: setOn() shows the caller's
/// value at once; a click flips it with a 0.15 s ease-out and reports the new
/// value through toggledByUser(). Disabled (its own flag or a disabled
/// ancestor) it ignores clicks and draws at half opacity. The widget is the
/// track grown by 4 on every side, which is where clicks count.
class TolvaSwitch : public TolvaAbstractButton {
    Q_OBJECT

public:
    enum class Size { standard, compact };

    struct Geometry {
        double trackWidth;
        double trackHeight;
        double knob;
        double inset() const { return (trackHeight - knob) / 2; }
    };
    static Geometry metrics(Size size);
    static constexpr int hitMargin = 4;

    /// The colours of one face, for one scheme.
    struct Colours {
        QColor onTrack;
        QColor offTrack;
        QColor onBorder; // a 1-point line inside the track's outline
        QColor offBorder;
        QColor onKnob;
        QColor offKnob;
        QColor knobShadow; // blur 0.5, 0.5 down; clear for none
    };
    /// A switch's look: its geometry, where clicks count around the track,
    /// and its colours in a scheme.
    struct Look {
        Geometry geometry;
        int margin = hitMargin;
        std::function<Colours(bool dark)> colours;
    };
    /// The design system's own look in `size`.
    static Look look(Size size);

    explicit TolvaSwitch(
        bool isOn = false, Size size = Size::standard, bool disabled = false, QWidget* parent = nullptr);
    TolvaSwitch(bool isOn, Look look, bool disabled = false, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    /// The caller's value changed elsewhere: shown at once, no signal.
    void setOn(bool on);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    Size switchSize() const { return m_size; }
    const Look& switchLook() const { return m_look; }
    /// The colours drawn now, in the widget's scheme.
    Colours colours() const;

    /// The track's rectangle in widget coordinates.
    QRectF track() const;
    /// Where the knob stands, 0 at the leading end to 1 at the trailing end.
    double knobPosition() const { return m_knob.value(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// A click flipped the value.
    void toggledByUser(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_on;
    Size m_size;
    Look m_look;
    bool m_disabled;
    Animator m_knob;
};
