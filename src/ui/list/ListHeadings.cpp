// The section heading, the popover list heading and the subheading.
#include "ui/list/ListHeadings.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/list/ListKit.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Qt needs a pixel size above zero, hence the floor of 1: a subheading asks for its font size less
// 4, which a size of 4 would bring to 0. Sizes are rounded to whole pixels, so 12.4 gives 12.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(std::max(1.0, size)));
    font.setWeight(weight);
    return font;
}

} // namespace

// ---- SectionHeading ----

SectionHeading::SectionHeading(
    const QString& text, std::optional<QString> symbol, double size, double bottom, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_symbol(std::move(symbol))
    , m_size(size)
    , m_bottom(bottom)
{
    // The height comes from the font and the bottom space, not from the text, so fixing it once
    // also covers later calls of `setText`. The hint reads members, which the initialiser list has
    // set by now.
    setFixedHeight(sizeHint().height());
    // A reader hears a heading with its text.
    controlaccessibility::setRole(this, QAccessible::Heading);
    setAccessibleName(m_text);
}

void SectionHeading::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    // The hinted width follows the text, so the layout has to ask for it again; `update` alone
    // would only repaint at the old width.
    updateGeometry();
    update();
}

double SectionHeading::inkOpacity(bool dark)
{
    return Theme::chromeInk(Theme::lightChrome(dark) ? 0.5 : 0.81, 0.68, dark);
}

QSize SectionHeading::sizeHint() const
{
    const QFontMetricsF metrics(systemFont(m_size));
    // A symbol adds one whole `m_size` to the width: at size 12 the glyph takes 7 and leaves 5 for
    // the space after it. Rounding up keeps a fractional width from cutting the text.
    return { int(std::ceil(leading + metrics.horizontalAdvance(m_text) + (m_symbol ? m_size : 0))),
        int(std::ceil(metrics.height() + m_bottom)) };
}

void SectionHeading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const QColor ink = listInk(dark, inkOpacity(dark));
    const QFont font = systemFont(m_size);
    const QFontMetricsF metrics(font);
    double x = leading;
    // The bottom space is left out of the line, so the symbol and the text are both centred in
    // what lies above it.
    const QRectF line(0, 0, width(), height() - m_bottom);
    if (m_symbol) {
        const double side = m_size * 7 / 12;
        if (const auto icon = SystemSymbol::icon(*m_symbol))
            IconView::paint(painter, *icon, QRectF(x, line.center().y() - side / 2, side, side), ink);
        // The text moves along even when the lookup finds no icon, so a symbol that cannot be
        // drawn leaves a gap rather than shifting the heading. The gap is one space in a font as
        // large as the glyph.
        x += side + QFontMetricsF(systemFont(side)).horizontalAdvance(u' ');
    }
    painter.setFont(font);
    painter.setPen(ink);
    // A heading is dimmed on purpose, as the chrome's secondary ink.
    const TextInk::Dim dimmed(ink);
    painter.drawText(QRectF(x, line.top(), width() - x, line.height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// ---- ListHeading ----

ListHeading::ListHeading(const QString& text, double size, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_size(size)
{
    setFixedHeight(sizeHint().height());
    controlaccessibility::setRole(this, QAccessible::Heading);
    setAccessibleName(m_text);
}

QSize ListHeading::sizeHint() const
{
    const QFontMetricsF metrics(systemFont(m_size, QFont::DemiBold));
    // The 16 and the 2 are the 8 on either side and the space below that `paintEvent` leaves; they
    // have to change together, or the text is cut.
    return { int(std::ceil(metrics.horizontalAdvance(m_text) + 16)), int(std::ceil(metrics.height() + 2)) };
}

void ListHeading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(systemFont(m_size, QFont::DemiBold));
    const QColor ink = listInk(ColorScheme::isDark(this), 0.5);
    painter.setPen(ink);
    // The object is named so that it lives until the function ends, past `drawText`; an unnamed
    // temporary would be gone at the end of this statement.
    const TextInk::Dim dimmed(ink);
    painter.drawText(QRectF(8, 0, width() - 16, height() - 2), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

// ---- ListSubheading ----

ListSubheading::ListSubheading(const QString& text, double height, double fontSize, QWidget* accessory,
    std::function<void(const QMouseEvent*)> select, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_height(height)
    , m_fontSize(fontSize)
    , m_accessory(accessory)
    , m_select(std::move(select))
{
    setAttribute(Qt::WA_Hover);
    setFixedHeight(int(std::round(height)));
    // Under Qt's parent rule the accessory is deleted with the heading from here on.
    if (m_accessory)
        m_accessory->setParent(this);
}

double ListSubheading::inkOpacity(bool selected, bool hovered, bool selectable, bool onMaterial)
{
    // Being selected wins over hover, and hover counts only on a selectable heading: on the
    // material, a hovered one that cannot be selected stays at 0.4 instead of 0.58.
    if (selected)
        return onMaterial ? 0.8 : 0.7;
    if (hovered && selectable)
        return onMaterial ? 0.58 : 0.45;
    // At rest no fainter than a 2:1 contrast with the light chrome.
    return onMaterial ? 0.4 : 0.3;
}

QAccessible::State ListSubheading::accessibleState() const
{
    QAccessible::State state;
    state.selectable = m_selectable;
    state.selected = m_selected;
    return state;
}

void ListSubheading::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The size hint does not depend on the text here, so a repaint is enough.
    update();
}

void ListSubheading::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void ListSubheading::setSelectable(bool selectable)
{
    if (selectable == m_selectable)
        return;
    m_selectable = selectable;
    update();
}

QSize ListSubheading::sizeHint() const
{
    return { 100, int(std::round(m_height)) };
}

void ListSubheading::resizeEvent(QResizeEvent*)
{
    if (!m_accessory)
        return;
    // In a heading 200 wide, an accessory 20 wide starts at 200 - 8 - 20 + 4 = 176 and ends 4
    // before the edge. The hint is read afresh on each resize.
    const QSize size = m_accessory->sizeHint();
    // The accessory sits at the trailing padding, on the bottom line.
    m_accessory->setGeometry(width() - 8 - size.width() + 4, height() - size.height() + 4, size.width(), size.height());
}

void ListSubheading::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = ColorScheme::isDark(this);
    const double opacity = inkOpacity(m_selected, m_hover, m_selectable, Theme::onMaterial(dark));
    const QFont font = TolvaFont::allSmallCaps(systemFont(m_fontSize - 4, QFont::Medium));
    painter.setFont(font);
    const QColor ink = listInk(dark, opacity);
    painter.setPen(ink);
    const TextInk::Dim dimmed(ink);
    // What is left after 7 before the text, 8 after it and the accessory: 200 wide with an
    // accessory of 20 gives 165, so the text ends at 172, short of the accessory at 176. In a very
    // narrow heading this goes negative, hence the clamp below.
    const double room = width() - 7 - 8 - (m_accessory ? m_accessory->width() : 0);
    const QRectF box(7, 0, std::max(0.0, room), height() - 2);
    // Text longer than the box is clipped at its edge, without the fade that row names get.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, TolvaFont::allSmallCapsText(m_text));
}

void ListSubheading::enterEvent(QEnterEvent*)
{
    // The flag is set before the callback, so a handler that asks `hovered()` gets the new state.
    m_hover = true;
    update();
    if (hoverChanged)
        hoverChanged(true);
}

void ListSubheading::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
    if (hoverChanged)
        hoverChanged(false);
}

void ListSubheading::mousePressEvent(QMouseEvent* event)
{
    // A selectable heading takes its press: passed on, it reached the
    // sidebar's empty space, which lets go of the picks the release then
    // compares with.
    if (event->button() == Qt::LeftButton && m_selectable && m_select)
        event->accept();
    else
        event->ignore();
}

void ListSubheading::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the heading cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The same two conditions decide in `mousePressEvent` whether the press is accepted, and Qt
    // sends the release to the widget that took the press. Keep both tests alike.
    if (m_selectable && m_select)
        m_select(event);
}

void ListSubheading::contextMenuEvent(QContextMenuEvent* event)
{
    // The event is not ignored, so it stops at this heading even when no callback is set.
    if (contextMenu)
        contextMenu(event->globalPos());
}
