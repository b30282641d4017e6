// PeekRow and AddStructureButton: the rows of the peeks and the small "+" of their headings.
#include "app/sidebar/PeekRow.h"

#include "ui/controls/ControlAccessibility.h"

#include "ui/controls/TolvaSwitch.h"
#include "ui/list/ListKit.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

PeekRow::PeekRow(const QString& title, double fontSize, const QList<Length>& times, bool card,
    std::function<void()> setup, std::function<void(const Length&)> pickTime, std::optional<bool> isOn,
    std::function<void(bool)> setOn, QWidget* parent)
    : ListHoverTarget(parent)
    , m_title(title)
    , m_fontSize(fontSize)
    , m_times(times)
    , m_card(card)
    , m_setup(std::move(setup))
    , m_pickTime(std::move(pickTime))
{
    controlaccessibility::setRole(this, QAccessible::Button);
    setAccessibleName(m_title);
    // Without a value in `isOn` the row has no switch, and `setOn` is never called.
    if (isOn) {
        m_switch = new TolvaSwitch(*isOn, TolvaSwitch::Size::compact, false, this);
        connect(m_switch, &TolvaSwitch::toggledByUser, this, [setOn](bool on) {
            if (setOn)
                setOn(on);
        });
    }
    setMinimumHeight(26);
    // Comes after the switch is made, because sizeHint counts its width. A plain row keeps room
    // for its whole title; a card may get narrower and cuts the title instead.
    if (!m_card)
        setMinimumWidth(sizeHint().width());
}

// A card's text is 12 pixels high whatever font size the caller passed.
QFont PeekRow::font() const
{
    QFont font = QApplication::font();
    font.setPixelSize(qRound(m_card ? 12 : m_fontSize));
    return font;
}

// Fills the cache in two stages: widths and chips depend on the font alone, the title also on its
// room. When a card's room goes from 120 to 100, only the title is laid out again. Without `room`
// the title may not be laid out yet, so such callers read only the measurements.
const PeekRow::Typeset& PeekRow::typeset(std::optional<double> room) const
{
    const QFont current = font();
    if (!m_typeset.laid || current != m_typeset.font) {
        const QFontMetricsF metrics(current);
        // Starting from an empty Typeset also clears `titleRoom`, which forces the title to be
        // laid out again in the new font.
        m_typeset = Typeset {};
        m_typeset.laid = true;
        m_typeset.font = current;
        m_typeset.titleWidth = metrics.horizontalAdvance(m_title);
        m_typeset.lineHeight = metrics.height();
        for (const Length& length : m_times) {
            QStaticText chip(length.label());
            chip.setTextFormat(Qt::PlainText);
            chip.prepare(QTransform(), current);
            m_typeset.chips.append(chip);
            m_typeset.chipWidths.append(metrics.horizontalAdvance(length.label()));
        }
    }
    if (!room)
        return m_typeset;
    // Only a card cuts its title, to the room beside its switch.
    const double cut = m_card ? std::max(0.0, *room) : -1;
    if (!m_typeset.titleRoom || *m_typeset.titleRoom != cut) {
        m_typeset.titleRoom = cut;
        m_typeset.title
            = QStaticText(m_card ? QFontMetricsF(current).elidedText(m_title, Qt::ElideRight, cut) : m_title);
        m_typeset.title.setTextFormat(Qt::PlainText);
        m_typeset.title.prepare(QTransform(), current);
    }
    return m_typeset;
}

// For a plain row with a title 100 wide and chips of 30 and 40, the first chip starts at 8 + 100 +
// 6 = 114 and the second at 114 + 30 + 6 = 150. The frame takes the row's full height, so a click
// above or below the text still hits. An index past the end gives a width of 0, which contains no
// point.
QRectF PeekRow::chipRect(int index) const
{
    const Typeset& texts = typeset();
    double x = leading() + texts.titleWidth + (m_card ? 8 : 6);
    for (int i = 0; i < index && i < m_times.size(); ++i)
        x += texts.chipWidths[i] + (m_card ? 3 : 6);
    const double w = index < m_times.size() ? texts.chipWidths[index] : 0;
    return { x, 0, w, double(height()) };
}

// A plain row with a title of 100, one chip of 30 and no switch asks for 8 + 100 + 36 + 4 + 4 =
// 152. With a line height of 16 it is 26 high, the minimum, and a card 32.
QSize PeekRow::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double w = leading() + metrics.horizontalAdvance(m_title);
    for (const Length& length : m_times)
        w += metrics.horizontalAdvance(length.label()) + (m_card ? 8 : 6);
    w += 4 + (m_switch ? m_switch->sizeHint().width() + 2 : 0) + 4;
    return { int(std::ceil(w)), std::max(26, int(std::ceil(metrics.height() + (m_card ? 16 : 8)))) };
}

// Puts the switch 4 pixels from the right edge, centred in height; paintEvent takes the title's
// room from the position set here.
void PeekRow::resizeEvent(QResizeEvent*)
{
    if (m_switch) {
        const QSize size = m_switch->sizeHint();
        m_switch->setGeometry(width() - 4 - size.width(), (height() - size.height()) / 2, size.width(), size.height());
    }
}

void PeekRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    const TolvaPalette palette(dark);
    if (m_card) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(listInk(dark, hovered() ? 0.08 : 0.04));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    } else if (hovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(listInk(dark, 0.06));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // The texts are laid out once (a paint of a row that moved shapes nothing),
    // each centred on the row's height as one line.
    const double room = (m_switch ? m_switch->x() : width() - 4) - leading() - 4;
    const Typeset& texts = typeset(room);
    painter.setFont(texts.font);
    const double top = (height() - texts.lineHeight) / 2;
    painter.setPen(m_card ? palette.listItem() : listInk(dark, 0.85));
    painter.drawStaticText(QPointF(leading(), top), texts.title);
    QColor chip = m_card ? palette.listSecondary() : listInk(dark, 0.7);
    if (m_card)
        chip.setAlphaF(float(palette.listSecondaryOpacity()));
    painter.setPen(chip);
    // chipRect asks the same cache without a room, so `texts` stays valid and unchanged through
    // the loop.
    for (int i = 0; i < m_times.size(); ++i)
        painter.drawStaticText(QPointF(chipRect(i).x(), top), texts.chips[i]);
}

// Chips are tried first, and a hit ends the click even without a `pickTime`, so a chip never runs
// `setup`. The gaps between chips count as the row.
void PeekRow::clicked(const QMouseEvent* event)
{
    for (int i = 0; i < m_times.size(); ++i) {
        if (chipRect(i).contains(event->position())) {
            if (m_pickTime)
                m_pickTime(m_times[i]);
            return;
        }
    }
    if (m_setup)
        m_setup();
}

void PeekRow::contextMenuEvent(QContextMenuEvent* event)
{
    if (contextMenu)
        contextMenu(event->globalPos());
}

// ---- AddStructureButton ----

AddStructureButton::AddStructureButton(double size, const QString& help, std::function<void()> action, QWidget* parent)
    : ListHoverTarget(parent)
    , m_size(size)
    , m_action(std::move(action))
{
    setToolTip(help);
    setFixedSize(sizeHint());
}

// The square leaves 9 pixels beyond the nominal size for the hover highlight: a size of 13 gives a
// side of 22.
QSize AddStructureButton::sizeHint() const
{
    const int side = int(std::ceil(m_size + 9));
    return { side, side };
}

void AddStructureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = ColorScheme::isDark(this);
    if (hovered() && isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(listInk(dark, 0.07));
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    // For a size of 13 the glyph is 11, so the stroke is 11 / 9, about 1.22; smaller glyphs stop
    // at 1.2 to stay visible.
    QPen pen(listInk(dark, isEnabled() ? 0.5 : 0.25), std::max(1.2, glyphSize() / 9));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const QPointF c = QRectF(rect()).center();
    // Each arm reaches 0.36 of the glyph from the centre, so a glyph of 11 draws a plus about 7.9
    // across, besides the round caps.
    const double arm = glyphSize() * 0.36;
    painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

void AddStructureButton::clicked(const QMouseEvent*)
{
    if (isEnabled() && m_action)
        m_action();
}
