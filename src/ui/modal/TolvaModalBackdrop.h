#pragma once

#include "ui/style/Animator.h"

#include <QPointer>
#include <QWidget>

class WindowPicture;

/// The dimming layer behind modal content, filling its parent, with the
/// content centred on it at its own size. Coming on screen (or presented
/// again) the dim eases in and the content springs in; set not presented, both
/// fade out. A click on the dim beside the content asks to go back, but only
/// while presented: once closing has begun, clicks are swallowed while the
/// content fades, and when the fade is over the layer lets clicks through to
/// the window beneath.
///
/// Standing in for the window (`setStandIn`): while the layer or its content
/// moves, and for a moment after, the `WindowPicture` below it covers the
/// window, so a frame repaints the layer and its content rather than every
/// view under the dim. Then the live window is back.
class TolvaModalBackdrop : public QWidget {
    Q_OBJECT

public:
    explicit TolvaModalBackdrop(QWidget* content, bool presented = true, QWidget* parent = nullptr);
    ~TolvaModalBackdrop() override;

    bool presented() const { return m_presented; }
    void setPresented(bool presented);
    bool appeared() const { return m_appeared; }
    /// Whether the content is meant to show: appeared and presented.
    bool shown() const { return m_appeared && m_presented; }
    QWidget* content() const { return m_content; }

    /// The current drawing values (tests and the gallery).
    double dimOpacity() const { return m_dim.value(); }
    double contentOpacity() const { return m_opacity.value(); }
    double contentScale() const { return m_scale.value(); }
    /// Whether a click on the dim now asks to go back.
    bool armed() const { return shown(); }

    /// How long the picture keeps covering after the last movement ended.
    static constexpr double restSeconds = 0.25;
    void setStandIn(WindowPicture* picture);
    WindowPicture* standIn() const;
    /// Whether frames now draw the window beneath from its picture.
    bool covering() const;
    /// A screen reader's press on the dialog: back, as a click on the dim.
    Q_INVOKABLE void accessiblePress();

Q_SIGNALS:
    /// The user clicked the dim beside the content while the modal was up.
    void back();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double restingScale() const;
    void transition(bool animated);
    void placeContent();
    void followParent();
    void applyEffect();

    QRect contentFrame() const;

    bool moving() const;
    void movementStarted();
    void movementMaybeOver();
    void setCovering(bool covering);
    /// The dim's colour now.
    QColor dimColour() const;
    /// Covered, the picture lays the dim over the window beneath.
    void passVeil();
    /// Keeps the stand-in right under the layer.
    void keepStandInBelow();

    QPointer<QWidget> m_content;
    QWidget* m_holder; // carries the entry and exit effect, so the content keeps any effect of its own
    bool m_presented;
    bool m_appeared = false;
    bool m_pressOnDim = false;
    Animator m_dim;
    Animator m_opacity;
    Animator m_scale;
    quint64 m_settle = 0;
    QPointer<WindowPicture> m_standIn;
    quint64 m_rest = 0;
    double m_drawnDim = -1; // the dim the layer was last asked to repaint with
};
