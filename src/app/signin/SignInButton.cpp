/*
 * Paints the sign-in card's buttons by hand, ground and label under one transform that shrinks
 * both about the centre during a press. State changes move m_pressed between 0 and 1, and each
 * step of that animation asks for a repaint, which reads the value back for scale and ground. The
 * Google variant inherits all of this and replaces the label alone.
 */
#include "app/signin/SignInButton.h"

#include "app/signin/GoogleMark.h"
#include "app/signin/SignInPalette.h"
#include "ui/controls/TolvaButton.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaFont.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRadius = 8;
constexpr double kHeight = 32;
constexpr double kMinWidth = 72;
constexpr double kInset = 10;
constexpr double kMark = 11;
} // namespace

SignInButton::SignInButton(const QString& title, bool primary, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_primary(primary)
{
    setText(title);
    setFont(TolvaFont::button());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

double SignInButton::drawnScale() const
{
    // Runs from 1 at rest to pressScale() fully pressed: with a press scale of 0.96, an amount of
    // 0.5 draws at 0.98.
    return 1 + (Motion::pressScale() - 1) * m_pressed.value();
}

bool SignInButton::highlighted() const
{
    // A held press keeps the button lit even when the pointer is no longer over it.
    return isEnabled() && (isOver() || state().down);
}

QColor SignInButton::groundColour() const
{
    const SignInPalette palette = SignInPalette::of(this);
    if (m_primary)
        return highlighted() ? palette.primaryHover() : palette.primary();
    return highlighted() ? palette.buttonHover() : palette.button();
}

QSize SignInButton::sizeHint() const
{
    const double title = QFontMetricsF(font()).horizontalAdvance(text());
    // A title 60.3 wide gives 61 + 20 = 81; one 40 wide gives 60 and is raised to 72.
    return { int(std::max(kMinWidth, std::ceil(title) + 2 * kInset)), int(kHeight) };
}

QSize SignInButton::minimumSizeHint() const
{
    return { int(kMinWidth), int(kHeight) };
}

void SignInButton::onStateChanged(State was)
{
    // Only a change of `down` starts an animation; a hover change just needs the repaint below.
    if (state().down != was.down) {
        const Animation& curve = state().down ? Motion::press() : Motion::release();
        m_pressed.animateTo(state().down ? 1 : 0, curve, [this] { update(); });
    }
    update();
}

QPainterPath SignInButton::hitArea() const
{
    // Follows the drawn corners, at full size even while the button is drawn shrunk.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    return path;
}

void SignInButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF frame(rect());
    // Disabling a button in mid-press must not leave it shrunk, so the animated value is ignored
    // here and for the ground.
    const double scale = isEnabled() ? drawnScale() : 1;
    painter.translate(frame.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());
    PressedGround::paint(painter, frame, groundColour(), isEnabled() ? m_pressed.value() : 0);
    paintLabel(painter, frame);
}

void SignInButton::paintLabel(QPainter& painter, const QRectF& frame)
{
    const SignInPalette palette = SignInPalette::of(this);
    painter.setPen(m_primary ? palette.onPrimary() : QColor(Qt::white));
    painter.setFont(font());
    // The layout may squeeze the button to its minimum of 72, which leaves 52 for the title, so
    // longer ones are cut with an ellipsis.
    const QString title = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(frame.width() - 2 * kInset));
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, title);
}

GoogleLetterButton::GoogleLetterButton(const QString& help, QWidget* parent)
    : SignInButton(QString(), false, parent)
{
    setToolTip(help);
    setAccessibleName(help);
}

void GoogleLetterButton::paintLabel(QPainter& painter, const QRectF& frame)
{
    const QRectF mark(frame.center().x() - kMark / 2, frame.center().y() - kMark / 2, kMark, kMark);
    GoogleMark::paint(painter, mark);
}
