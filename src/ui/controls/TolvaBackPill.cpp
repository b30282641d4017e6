/*
 * Draws a capsule button from two animated values, m_pressed and m_hover, whose targets are 0 or
 * 1. onStateChanged() sets the targets, and paintEvent() turns the values into a scale and into
 * black and white layers over the ground. The ground is worked out at each paint from the veil's
 * opacity and the scheme's window colour. The hit area is the same capsule at full size, so the
 * corners outside it neither light nor press.
 */
#include "ui/controls/TolvaBackPill.h"

#include "ui/controls/PanelGrab.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPainter>

#include <cmath>

namespace {

constexpr double margin = 10;
constexpr double gap = 4;
constexpr double arrowSize = 11;

QFont wordFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

QString word()
{
    return QCoreApplication::translate("TolvaBackPill", "Back");
}

} // namespace

using namespace Qt::StringLiterals;

TolvaBackPill::TolvaBackPill(QWidget* parent)
    : TolvaAbstractButton(parent)
{
    setText(word());
    setFont(wordFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PanelGrab::exempt(this);
}

double TolvaBackPill::drawnScale() const
{
    // Runs from 1 at rest to Motion::pressScale() fully pressed: with a press scale of 0.96, a
    // value of 0.5 draws at 0.98.
    return 1 + (Motion::pressScale() - 1) * m_pressed.value();
}

QSize TolvaBackPill::sizeHint() const
{
    const double words = QFontMetricsF(font()).horizontalAdvance(text());
    // Left to right: margin, arrow, gap, word, margin. A word 28.3 wide gives 63.3, rounded up to
    // 64 so that it fits on the line.
    return { int(std::ceil(2 * margin + arrowSize + gap + words)), pillHeight };
}

void TolvaBackPill::onStateChanged(State was)
{
    const auto repaint = [this] { update(); };
    const bool down = state().down;
    // A press gives up the hover, so the white layer goes as the black one comes, both on the same
    // curve.
    const double hover = isOver() && !down ? 1 : 0;
    if (down != was.down) {
        const Animation& curve = down ? Motion::press() : Motion::release();
        m_pressed.animateTo(down ? 1 : 0, curve, repaint);
        m_hover.animateTo(hover, curve, repaint);
    } else if (m_hover.target() != hover) {
        // Without a press, hover switches at once. The test looks at the target, not the current
        // value, so a release animation already heading there is left to finish.
        m_hover.jumpTo(hover);
    }
}

QPainterPath TolvaBackPill::hitArea() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), pillHeight / 2.0, pillHeight / 2.0);
    return path;
}

void TolvaBackPill::setVeil(double opacity)
{
    if (opacity == m_veil)
        return;
    m_veil = opacity;
    update();
}

QColor TolvaBackPill::ground(const QColor& veil)
{
    // The window's red (#ff5f57) gives its white title 2.99:1: deepened a
    // hundredth toward black, it reads at 3:1.
    static const QColor red(u"#fc5e56"_s);
    if (veil.alpha() == 0)
        return red;
    // Deepened in hundredths toward black until the title reads through the
    // veil as drawn (whole 8-bit channels).
    const QColor title(TextInk::over(Qt::white, veil).rgb());
    // The lightest shade that passes wins: step 0 is the red itself, step 25 is a quarter of the
    // way to black.
    for (int step = 0; step <= 100; ++step) {
        const QColor shade(mix(red, Qt::black, step / 100.0).rgb());
        if (TextInk::contrast(title, QColor(TextInk::over(shade, veil).rgb())) >= RGB::dimmedRatio)
            return shade;
    }
    // Reached when no step passes, as under a fully opaque veil, where title and ground become the
    // same colour.
    return Qt::black;
}

void TolvaBackPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const double scale = drawnScale();
    // Moves the origin to the centre, scales and moves back, so the pill shrinks toward its middle
    // and not toward the top left corner.
    painter.translate(frame.center());
    painter.scale(scale, scale);
    painter.translate(-frame.center());
    const double radius = frame.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground(toColor(Theme::window(ColorScheme::isDark(this)), m_veil)));
    painter.drawRoundedRect(frame, radius, radius);
    // The value may pass its target on a spring, and QColor rejects an alpha outside 0 to 1, hence
    // the clamp.
    painter.setBrush(QColor::fromRgbF(0, 0, 0, float(std::clamp(pressLayer(), 0.0, 1.0))));
    painter.drawRoundedRect(frame, radius, radius);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, float(std::clamp(hoverLayer(), 0.0, 1.0))));
    painter.drawRoundedRect(frame, radius, radius);
    const QRectF arrow(margin, (frame.height() - arrowSize) / 2, arrowSize, arrowSize);
    if (const std::optional<Icon> glyph = SystemSymbol::icon(u"arrow.left"))
        IconView::paint(painter, *glyph, arrow, Qt::white);
    painter.setPen(Qt::white);
    painter.setFont(font());
    // Uses the same sums as sizeHint(): the text starts at 10 + 11 + 4 = 25, and a pill 64 wide
    // leaves it 29.
    painter.drawText(QRectF(arrow.right() + gap, 0, frame.width() - arrow.right() - gap - margin, frame.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
