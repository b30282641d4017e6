/*
 * Draws a fixed-size button with an icon and a title, and runs the given action on a click. The
 * size is worked out once from the title's font; after that event() keeps the hover flag, and
 * paintEvent() picks the fill from it and from the enabled state.
 */
#include "app/panel/CreatePollButton.h"

#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr double kIcon = 14;
constexpr double kSpacing = 6;
constexpr double kPadding = 10;
// The measured, the painted and the spoken title all come from here; the painting does not read
// text().
const QString kTitle = u"Create Poll"_s;
} // namespace

CreatePollButton::CreatePollButton(bool disabled, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(kTitle);
    setAccessibleName(kTitle);
    setEnabled(!disabled);
    setCursor(Qt::ArrowCursor);
    // Hover reaches a disabled button too, so the pointer is followed by hand.
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QFont CreatePollButton::titleFont() const
{
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QSize CreatePollButton::sizeHint() const
{
    const double textWidth = QFontMetricsF(titleFont()).horizontalAdvance(kTitle);
    // The fixed parts add up to 10 + 14 + 6 + 10 = 40. Rounded up, so a title 70.3 wide gives 111
    // and is not cut.
    return { int(std::ceil(kPadding + kIcon + kSpacing + textWidth + kPadding)), int(boxHeight) };
}

bool CreatePollButton::event(QEvent* event)
{
    // One crossing can arrive both as Enter and as HoverEnter; the test of m_hover lets only the
    // first ask for a repaint. The event still goes on to the base class, which does the clicking.
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::Enter:
        if (!m_hover) {
            m_hover = true;
            update();
        }
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        if (m_hover) {
            m_hover = false;
            update();
        }
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void CreatePollButton::paintEvent(QPaintEvent*)
{
    const TolvaPalette palette = TolvaPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(focusedFill() ? palette.chipFocused() : palette.chip());
    painter.drawRoundedRect(QRectF(rect()), boxRadius, boxRadius);
    const QColor ink = palette.header1();
    // The icon covers x 10 to 24 and y 6 to 20, and the title starts at 30.
    const QRectF icon(kPadding, (boxHeight - kIcon) / 2, kIcon, kIcon);
    IconView::paint(painter, Icon::checksFill(), icon, ink);
    painter.setFont(titleFont());
    painter.setPen(ink);
    const QRectF title(icon.right() + kSpacing, 0, width() - icon.right() - kSpacing - kPadding, boxHeight);
    painter.drawText(title, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, kTitle);
}
