#pragma once

#include "ui/controls/TolvaAbstractButton.h"
#include "ui/style/Animator.h"

#include <QIcon>

/// A button of the sign-in card: 32 high, at least 72 wide and growing into
/// the width offered, on the sign-in grounds. Hover or a press lights it; a
/// press darkens and shrinks it on the press and release springs. Disabled,
/// the whole button is drawn at half opacity and takes no press.
class SignInButton : public TolvaAbstractButton {
    Q_OBJECT

public:
    SignInButton(const QString& title, bool primary, QWidget* parent = nullptr);

    bool isPrimary() const { return m_primary; }
    /// The current drawing values (tests).
    double pressedAmount() const { return m_pressed.value(); }
    double drawnScale() const;
    bool highlighted() const;
    QColor groundColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void onStateChanged(State was) override;
    QPainterPath hitArea() const override;
    void paintEvent(QPaintEvent* event) override;
    /// Draws the label inside `frame`; the title by default.
    virtual void paintLabel(QPainter& painter, const QRectF& frame);

private:
    bool m_primary;
    Animator m_pressed;
};

/// The Google button: the "G" mark alone on the plain ground, its help as the
/// tooltip and accessible name.
class GoogleLetterButton : public SignInButton {
    Q_OBJECT

public:
    explicit GoogleLetterButton(const QString& help, QWidget* parent = nullptr);

protected:
    void paintLabel(QPainter& painter, const QRectF& frame) override;
};
