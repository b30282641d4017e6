/*
 * Lays out and paints one row by hand, with the chips and answer buttons as real child widgets on
 * top. setContent and setRowWidth lead to relayout, which wraps the texts, places the children and
 * fixes the height. paintEvent then draws from the positions stored there, so both have to use the
 * same fonts and spacings. Clicks leave the row through the open and answer callbacks, and the
 * buttons, which share the row's font helper, paint themselves.
 */
#include "app/notifications/NotificationRow.h"

#include "records/BookingState.h"
#include "ui/controls/Chip.h"
#include "ui/icons/Icon.h"
#include "ui/icons/IconView.h"
#include "ui/icons/Phosphor.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kRowPadding = 8;
constexpr qreal kRowSpacing = 10;
constexpr qreal kRowIconBox = 20;
constexpr qreal kRowIconSize = 16;
constexpr qreal kRowDot = 7;
constexpr qreal kRowTextSpacing = 2;
constexpr qreal kRowButtonHeight = 22;

// Pixel sizes are cut to whole numbers, so 11.9 would give 11. Measuring and painting both build
// their fonts here, which keeps wrapped lines within the width they were measured for.
QFont rowFont(qreal pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(int(pixels));
    font.setWeight(weight);
    return font;
}

// Weight changes the advance of the letters, so relayout and paintEvent must pass the same unread
// state or the title would be wrapped for one weight and drawn in another.
QFont rowTitleFont(bool unread)
{
    return rowFont(12, unread ? QFont::DemiBold : QFont::Normal);
}

// `text` in lines of at most `width`, at most `maxLines` of them, the last
// one cut with an ellipsis when more would follow.
QStringList rowLines(QString text, const QFont& font, qreal width, int maxLines)
{
    // QTextLayout breaks a line at LineSeparator, not at a plain newline. The separators become
    // spaces again below because each line is drawn on its own.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last permitted line takes the whole remainder instead of its wrapped part, so
        // elidedText can tell whether more follows. With maxLines 2, the first line is wrapped
        // normally and the second holds all the rest, cut only if it is wider than `width`.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).replace(QChar::LineSeparator, u' ');
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).replace(QChar::LineSeparator, u' ').trimmed());
    }
    layout.endLayout();
    return lines;
}

QColor rowSecondary(const TolvaPalette& palette)
{
    return palette.listSecondary();
}

QColor rowTertiary(const TolvaPalette& palette)
{
    return palette.placeholder();
}

} // namespace

// Empty parts are left out before joining, so no stray commas are read: an unread row without a
// body gives "Unread, Title, 5 min" for an age of "5 min".
QString NotificationRow::accessibleText() const
{
    const AppNotification& shown = m_content.notification;
    QStringList parts;
    if (!shown.readAt)
        parts << tr("Unread");
    parts << shown.title;
    if (shown.body && !shown.body->isEmpty())
        parts << *shown.body;
    if (!m_content.ago.isEmpty())
        parts << m_content.ago;
    return parts.join(u", "_s);
}

bool NotificationRow::accessiblePress()
{
    // The callback is optional; the press counts as handled either way.
    if (open)
        open();
    return true;
}

NotificationRow::NotificationRow(int width, QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(width);
    setAttribute(Qt::WA_Hover);
}

void NotificationRow::setContent(const Content& content)
{
    // A new row holds default content, so content equal to that default would be skipped without
    // ever being laid out. No children and no title lines mark a row that still needs its first
    // layout.
    const bool first = m_children.isEmpty() && m_titleLines.isEmpty();
    if (!first && content == m_content)
        return;
    m_content = content;
    relayout();
    update();
}

void NotificationRow::setRowWidth(int width)
{
    if (width == this->width())
        return;
    // relayout reads width(), so the new width has to be in place before it runs.
    setFixedWidth(width);
    relayout();
    update();
}

QList<NotificationAnswerButton*> NotificationRow::answerButtons() const
{
    QList<NotificationAnswerButton*> buttons;
    // m_children also holds the chips; the cast drops those, and any child already destroyed,
    // while keeping layout order.
    for (const QPointer<QWidget>& child : m_children)
        if (auto* button = qobject_cast<NotificationAnswerButton*>(child.data()))
            buttons.append(button);
    return buttons;
}

void NotificationRow::relayout()
{
    // The QPointers turn null if a child was destroyed elsewhere, and deleting null does nothing,
    // so no child is deleted twice.
    for (const QPointer<QWidget>& child : std::as_const(m_children))
        delete child.data();
    m_children.clear();

    const AppNotification& n = m_content.notification;
    const QFontMetricsF ageMetrics(rowFont(11));
    // With an empty age the column still keeps the dot's 7, so the text never runs under it.
    m_trailingWidth = std::max(kRowDot, ageMetrics.horizontalAdvance(m_content.ago));
    m_textLeft = kRowPadding + kRowIconBox + kRowSpacing;
    // For a row 320 wide and an age 30 wide: 320 - 38 - 20 - 30 - 8 leaves 224 for text. The floor
    // of 40 keeps the wrapping width positive in a very narrow row.
    const qreal textWidth = std::max<qreal>(40, width() - m_textLeft - 2 * kRowSpacing - m_trailingWidth - kRowPadding);

    // y runs down the row as a cursor: each block adds its own gap and height, and an absent block
    // adds neither.
    qreal y = kRowPadding;
    const QFont titleFont = rowTitleFont(n.unread());
    m_titleTop = y;
    m_titleLines = rowLines(n.title, titleFont, textWidth, 2);
    y += m_titleLines.size() * QFontMetricsF(titleFont).lineSpacing();

    m_bodyLines.clear();
    if (n.body && !n.body->isEmpty()) {
        y += kRowTextSpacing;
        m_bodyTop = y;
        m_bodyLines = rowLines(*n.body, rowFont(11), textWidth, 3);
        y += m_bodyLines.size() * QFontMetricsF(rowFont(11)).lineSpacing();
    }

    if (const std::optional<ResourceBooking>& booking = m_content.booking) {
        y += kRowTextSpacing;
        qreal x = m_textLeft;
        qreal lineHeight = 0;
        const BookingState state = booking->state;
        // The chips are sized first to find the tallest, then placed in a second pass, since
        // centring needs the final line height: a 16 high chip in an 18 high line starts 1 lower.
        auto* stateChip = new Chip(bookingState::title(state),
            state == BookingState::Confirmed ? std::optional<RGB>(Theme::green()) : std::nullopt,
            state == BookingState::Disputable, 8, false, this);
        stateChip->setObjectName(u"notificationStateChip"_s);
        QList<QWidget*> pieces { stateChip };
        if (booking->clashes && !booking->clashes->isEmpty()) {
            auto* clash = new Chip(u"Clash"_s, Theme::danger(), false, 8, false, this);
            clash->setObjectName(u"notificationClashChip"_s);
            pieces.append(clash);
        }
        for (QWidget* piece : pieces) {
            piece->resize(piece->sizeHint());
            lineHeight = std::max<qreal>(lineHeight, piece->height());
        }
        for (QWidget* piece : pieces) {
            piece->move(int(x), int(y + (lineHeight - piece->height()) / 2));
            piece->show();
            x += piece->width() + 4;
            m_children.append(piece);
        }
        if (booking->reference) {
            const QFont font = rowFont(10);
            lineHeight = std::max(lineHeight, QFontMetricsF(font).height());
            // Hands paintEvent the left edge and vertical middle of the reference text, which is
            // drawn rather than made a child. Setting an invalid QVariant removes the property, so
            // a row reused for other content keeps no old position.
            setProperty("referenceAt", QPointF(x, y + lineHeight / 2));
        } else {
            setProperty("referenceAt", QVariant());
        }
        y += lineHeight;
    } else {
        setProperty("referenceAt", QVariant());
    }

    // A negative top means that no outcome is drawn. paintEvent dereferences outcomeText() on the
    // strength of this value, so it must be recomputed whenever m_content changes.
    m_outcomeTop = -1;
    const QList<NotificationAnswer> answers = n.answers();
    if (!answers.isEmpty()) {
        y += kRowTextSpacing + 4;
        qreal x = m_textLeft;
        for (NotificationAnswer a : answers) {
            auto* button = new NotificationAnswerButton(a, this);
            button->resize(button->sizeHint());
            button->move(int(x), int(y));
            // Buttons stay visible but disabled while an answer is under way, so a second click
            // sends nothing.
            button->setEnabled(!m_content.answering);
            button->show();
            // The callback is looked up at click time, so one assigned after the layout still
            // runs.
            connect(button, &QAbstractButton::clicked, this, [this, a] {
                if (answer)
                    answer(a);
            });
            x += button->width() + 6;
            m_children.append(button);
        }
        y += kRowButtonHeight;
    } else if (n.outcomeText()) {
        y += kRowTextSpacing;
        m_outcomeTop = y;
        y += QFontMetricsF(rowFont(11)).lineSpacing();
    }

    // The trailing column: the age and, 6 below it, the dot.
    const qreal trailing = kRowPadding + ageMetrics.lineSpacing() + 6 + kRowDot;
    y = std::max(y, trailing);
    y = std::max(y, kRowPadding + kRowIconBox);
    setFixedHeight(int(std::ceil(y + kRowPadding)));
}

void NotificationRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    const AppNotification& n = m_content.notification;
    if (m_hover) {
        QColor tint = palette.label();
        tint.setAlphaF(0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

    const Icon icon = Phosphor::icon(n.iconName()).value_or(Icon::settings());
    const QRectF iconBox(kRowPadding, kRowPadding, kRowIconBox, kRowIconBox);
    // Centres the 16 icon in its 20 box, leaving 2 on each side.
    const QRectF iconFrame(
        iconBox.center().x() - kRowIconSize / 2, iconBox.center().y() - kRowIconSize / 2, kRowIconSize, kRowIconSize);
    IconView::paint(painter, icon, iconFrame, rowSecondary(palette));

    const qreal textWidth = width() - m_textLeft - 2 * kRowSpacing - m_trailingWidth - kRowPadding;
    // drawText at a point takes the baseline, hence the added ascent. The step between lines is
    // the lineSpacing that relayout counted.
    const auto drawLines = [&](const QStringList& lines, const QFont& font, const QColor& colour, qreal top) {
        painter.setFont(font);
        painter.setPen(colour);
        const QFontMetricsF metrics(font);
        for (int i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(m_textLeft, top + i * metrics.lineSpacing() + metrics.ascent()), lines.at(i));
    };
    drawLines(m_titleLines, rowTitleFont(n.unread()), palette.label(), m_titleTop);
    drawLines(m_bodyLines, rowFont(11), rowSecondary(palette), m_bodyTop);
    // The booking is tested along with the position because the text is dereferenced below.
    if (const QVariant at = property("referenceAt");
        at.isValid() && m_content.booking && m_content.booking->reference) {
        const QFont font = rowFont(10);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(rowTertiary(palette));
        const QPointF point = at.toPointF();
        // Puts the text's middle on the stored point: with ascent 9 and descent 3 the baseline
        // lies 3 below it, and the text reaches 6 both ways. The room left runs to the text
        // column's right edge, so it shrinks by what the chips take.
        painter.drawText(QPointF(point.x(), point.y() + (metrics.ascent() - metrics.descent()) / 2),
            metrics.elidedText(*m_content.booking->reference, Qt::ElideRight, textWidth - point.x() + m_textLeft));
    }
    if (m_outcomeTop >= 0)
        drawLines({ *n.outcomeText() }, rowFont(11), rowTertiary(palette), m_outcomeTop);

    // The age, right-aligned, and the unread dot under it (its place kept when read).
    const QFont ageFont = rowFont(11);
    const QFontMetricsF ageMetrics(ageFont);
    const qreal right = width() - kRowPadding;
    painter.setFont(ageFont);
    painter.setPen(rowTertiary(palette));
    painter.drawText(
        QPointF(right - ageMetrics.horizontalAdvance(m_content.ago), kRowPadding + ageMetrics.ascent()), m_content.ago);
    if (n.unread()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.primary());
        // These offsets repeat the trailing height in relayout; change both together or the dot
        // may leave the row.
        painter.drawEllipse(QRectF(right - kRowDot, kRowPadding + ageMetrics.lineSpacing() + 6, kRowDot, kRowDot));
    }
}

void NotificationRow::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void NotificationRow::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void NotificationRow::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void NotificationRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The row keeps receiving the mouse after a press, even outside its bounds, so dragging off
    // before releasing cancels the click. A left press on an answer button is taken by that button
    // and never sets m_pressed here.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && open)
        open();
}

NotificationAnswerButton::NotificationAnswerButton(NotificationAnswer answer, QWidget* parent)
    : QAbstractButton(parent)
    , m_answer(answer)
{
    setText(notificationAnswer::title(answer));
    setCursor(Qt::PointingHandCursor);
    setObjectName(u"notificationAnswer-"_s + notificationAnswer::rawValue(answer));
}

QSize NotificationAnswerButton::sizeHint() const
{
    const qreal textWidth = QFontMetricsF(rowFont(11, QFont::Medium)).horizontalAdvance(text());
    // Ten on each side of the label, rounded up so the text is not clipped: 41.3 becomes 62. The
    // font must match the one in paintEvent.
    return { int(std::ceil(textWidth + 20)), int(kRowButtonHeight) };
}

void NotificationAnswerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    // The painter's opacity affects everything drawn after it, so ground, border and label fade
    // together.
    if (!isEnabled())
        painter.setOpacity(0.45);
    // The half-pixel inset centres the 1 wide border on pixels and keeps its outer half inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool primary = notificationAnswer::primary(m_answer);
    QColor ground = primary ? palette.primary() : palette.button();
    // Pressed wins over hovered, and a disabled button shows no hover colour even with the pointer
    // on it.
    if (isDown())
        ground = ground.darker(115);
    else if (m_over && isEnabled())
        ground = primary ? palette.primaryHover() : palette.buttonHover();
    painter.setBrush(ground);
    painter.setPen(primary ? Qt::NoPen : QPen(palette.divider(), 1));
    painter.drawRoundedRect(frame, 5, 5);
    painter.setFont(rowFont(11, QFont::Medium));
    painter.setPen(primary ? palette.onAccent() : palette.label());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

void NotificationAnswerButton::enterEvent(QEnterEvent*)
{
    m_over = true;
    update();
}

void NotificationAnswerButton::leaveEvent(QEvent*)
{
    m_over = false;
    update();
}
