/*
 * Draws a line of text that acts as a button, with a hover look and an optional tip bubble. A
 * state change moves the hover value between 0 and 1, and painting mixes ink and opacity from that
 * value. The bubble is a child of the window, not of the chip, so the chip places it, moves it
 * along and deletes it itself.
 */
#include "app/sheets/ChipButton.h"

#include "ui/controls/TooltipBubble.h"
#include "ui/style/Animation.h"
#include "ui/style/Color.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ChipButton::ChipButton(const QString& text, std::optional<RGB> color, std::optional<double> maxWidth,
    std::optional<QString> tip, std::function<void()> action, QWidget* parent)
    : TolvaAbstractButton(parent)
    , m_text(text)
    , m_color(color)
    , m_maxWidth(maxWidth)
    , m_tip(std::move(tip))
{
    setFont(TolvaFont::listItem());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text is painted, not the button's own: a reader hears it as the name.
    setAccessibleName(m_text);
    if (m_tip)
        setAccessibleDescription(*m_tip);
    // An empty action is allowed: calling an empty std::function would throw, so the click tests
    // it first.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

ChipButton::~ChipButton()
{
    // The window owns the bubble and would keep it after the chip is gone. If the window deleted
    // it first, the QPointer is null and this does nothing.
    delete m_bubble;
}

QSize ChipButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double width = metrics.horizontalAdvance(m_text);
    if (m_maxWidth)
        width = std::min(width, *m_maxWidth);
    // Rounded up, since a width cut to whole pixels would be narrower than the text and the
    // painter would elide a label that fits.
    return { int(std::ceil(width)), int(std::ceil(metrics.height())) };
}

QColor ChipButton::ink() const
{
    const TolvaPalette palette = TolvaPalette::of(this);
    // A chip of a colour writes in the shade of it that reads on the card.
    const QColor rest = m_color ? readableOn(toColor(*m_color), palette.card()) : palette.listSecondary();
    const QColor over = palette.header1();
    return mix(rest, over, m_hover.value());
}

double ChipButton::inkOpacity() const
{
    const double rest = m_color ? 1.0 : TolvaPalette::of(this).listSecondaryOpacity();
    // Runs from the resting opacity to full: at rest 0.6 and hover 0.5 this gives 0.6 + 0.4 × 0.5
    // = 0.8.
    return rest + (1.0 - rest) * m_hover.value();
}

void ChipButton::onStateChanged(State was)
{
    if (was.over == state().over)
        return;
    const QPointer<ChipButton> self = this;
    const auto repaint = [self] {
        if (self)
            self->update();
    };
    if (state().over) {
        m_hover.jumpTo(1);
        update();
        // Drawn above its neighbours while hovered, so nothing covers its bubble.
        raise();
        // The bubble needs a window other than the chip: as the chip's own child it would be
        // clipped to the chip's few pixels.
        if (m_tip && window() && window() != this) {
            m_bubble = new TooltipBubble(*m_tip, false, window());
            // Keeps the bubble from taking the pointer, which would end the hover that shows it.
            m_bubble->setAttribute(Qt::WA_TransparentForMouseEvents);
            placeBubble();
            m_bubble->show();
            m_bubble->raise();
        }
    } else {
        m_hover.animateTo(0, Animation::ovFadeOut(), repaint);
        delete m_bubble;
    }
}

void ChipButton::moveEvent(QMoveEvent* event)
{
    TolvaAbstractButton::moveEvent(event);
    placeBubble();
}

void ChipButton::placeBubble()
{
    if (!m_bubble || !m_bubble->parentWidget())
        return;
    const QSize size = m_bubble->sizeHint();
    m_bubble->resize(size);
    // Centred on the chip, its middle 30 above the chip's top edge: for a chip 60 wide at (100,
    // 200) and a bubble of 80 × 24, the corner lands at (90, 158).
    const QPoint top = mapTo(m_bubble->parentWidget(), QPoint(width() / 2, 0));
    m_bubble->move(top.x() - size.width() / 2, top.y() - 30 - size.height() / 2);
}

void ChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(inkOpacity());
    painter.setPen(ink());
    painter.setFont(font());
    const QFontMetricsF metrics(font());
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignCenter, shown);
}
