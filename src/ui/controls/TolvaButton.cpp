/*
 * Provides the push button's kinds, its look as plain values, and the widget that animates it.
 * onStateChanged() drives m_pressed and m_lit; paintEvent() blends the rest and lit grounds by
 * m_lit, has PressedGround lay a black veil by m_pressed, and scales the whole by drawnScale(). A
 * style, whether given at construction or set later, goes through applyPolicy(), which tells the
 * layout about the size.
 */
#include "ui/controls/TolvaButton.h"
#include "ui/style/TextFit.h"

#include "ui/style/Color.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaFont.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// tolvaButtonKindFromString() compares against these names, so a changed name changes what is
// accepted as well as what is written.
QString toString(TolvaButtonKind kind)
{
    switch (kind) {
    case TolvaButtonKind::secondary:
        return u"secondary"_s;
    case TolvaButtonKind::primary:
        return u"primary"_s;
    case TolvaButtonKind::destructive:
        return u"destructive"_s;
    }
    return {};
}

std::optional<TolvaButtonKind> tolvaButtonKindFromString(QStringView text)
{
    // The list is written out by hand: a new kind is not recognised until it is added here. The
    // match is exact, so "Primary" gives no kind.
    for (TolvaButtonKind kind : { TolvaButtonKind::secondary, TolvaButtonKind::primary, TolvaButtonKind::destructive })
        if (text == toString(kind))
            return kind;
    return std::nullopt;
}

QColor TolvaButtonStyle::ground(const TolvaPalette& palette, bool lit) const
{
    switch (kind) {
    case TolvaButtonKind::primary:
        return lit ? palette.primaryHover() : palette.primary();
    case TolvaButtonKind::destructive:
        return lit ? palette.destructiveHover() : palette.destructive();
    case TolvaButtonKind::secondary:
        break;
    }
    // Secondary breaks out of the switch to get here, which makes the plain button colours the
    // fallback too.
    return lit ? palette.buttonHover() : palette.button();
}

QColor TolvaButtonStyle::title(const TolvaPalette& palette) const
{
    return kind == TolvaButtonKind::secondary ? palette.header1() : palette.onAccent();
}

void PressedGround::paint(QPainter& painter, const QRectF& frame, const QColor& ground, double pressed)
{
    // The caller gets its pen, brush and hints back, while its transform and opacity stay in force
    // inside, so the ground shrinks and fades with the button.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(frame, TolvaButtonStyle::radius, TolvaButtonStyle::radius);
    if (pressed > 0) {
        // Half pressed gives an alpha of 0.06. A value that swings past 1 darkens a little more,
        // 1.1 giving 0.132, and the clamp keeps the alpha valid.
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(std::clamp(0.12 * pressed, 0.0, 1.0))));
        painter.drawRoundedRect(frame, TolvaButtonStyle::radius, TolvaButtonStyle::radius);
    }
    painter.restore();
}

TolvaButton::TolvaButton(const QString& title, TolvaButtonKind kind, bool compact, bool fill, QWidget* parent)
    : TolvaButton(title, TolvaButtonStyle { kind, compact, fill }, parent)
{
}

TolvaButton::TolvaButton(const QString& title, const TolvaButtonStyle& style, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_style(style)
{
    setText(title);
    setFont(TolvaFont::button());
    applyPolicy();
}

void TolvaButton::setButtonStyle(const TolvaButtonStyle& style)
{
    m_style = style;
    applyPolicy();
    update();
}

void TolvaButton::applyPolicy()
{
    setSizePolicy(m_style.fill ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needed when only `compact` changes: the policy stays the same, but the height goes from 32
    // to 30 and the layout has to ask again.
    updateGeometry();
}

double TolvaButton::drawnScale() const
{
    return 1 + (Motion::pressScale() - 1) * m_pressed.value();
}

QSize TolvaButton::sizeHint() const
{
    const double title = QFontMetricsF(font()).horizontalAdvance(text());
    // A title 40.2 wide gives 41 + 20 = 61 and is raised to the minimum of 72; one 80.5 wide gives
    // 81 + 20 = 101.
    const double width = std::max(TolvaButtonStyle::minWidth, std::ceil(title) + 2 * TolvaButtonStyle::sideSpace);
    return { int(width), int(m_style.height()) };
}

void TolvaButton::onStateChanged(State was)
{
    const auto repaint = [this] { update(); };
    // A press counts as lit even without the pointer over the button, as when code calls
    // setDown().
    const bool lit = isOver() || state().down;
    if (state().down != was.down) {
        // Everything that comes with a press moves on the press or release spring.
        const Animation& curve = state().down ? Motion::press() : Motion::release();
        m_pressed.animateTo(state().down ? 1 : 0, curve, repaint);
        m_lit.animateTo(lit ? 1 : 0, curve, repaint);
    } else if (!m_lit.isRunning() || m_lit.target() != (lit ? 1 : 0)) {
        // Plain hover switches at once, but a spring still running toward the same target is not
        // cut short, so the light does not jump after a release.
        m_lit.jumpTo(lit ? 1 : 0);
    }
}

QPainterPath TolvaButton::hitArea() const
{
    QPainterPath path;
    // Stays at full size while the drawing shrinks, so a press near the edge does not slip off the
    // button as it moves.
    path.addRoundedRect(QRectF(rect()), TolvaButtonStyle::radius, TolvaButtonStyle::radius);
    return path;
}

void TolvaButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF frame(rect());
    const double scale = drawnScale();
    painter.translate(frame.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());
    // At rest m_lit is 0 and gives the plain ground; halfway through a spring, 0.5 gives the
    // colour midway between the two.
    const QColor ground = mix(m_style.ground(palette, false), m_style.ground(palette, true), m_lit.value());
    PressedGround::paint(painter, frame, ground, m_pressed.value());
    painter.setPen(m_style.title(palette));
    painter.setFont(font());
    // A disabled button fades its face alone: on the faded face its title
    // still reads at 2:1 (a white title on the light primary would not, faded too).
    painter.setOpacity(1.0);
    if (TextFit::watching()) {
        TextFit::checkLine(this, text(), painter.font(), frame);
        TextFit::checkUncovered(this, text(), frame);
    }
    painter.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, text());
}
