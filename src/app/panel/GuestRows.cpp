/*
 * Builds the guests' row from one event detail and paints its guest lines by hand. GuestRows puts
 * the widgets together and wires them; their handlers hold the card in a ShownCard and test it
 * before they pass an edit on. GuestList turns the attendees into Lines, and measure() stacks
 * these into tops and heights that painting and hit testing both read, so they agree on where each
 * line lies. Repeated marks are copied from a picture cache that all lists share, and the line
 * texts come from TypesetCache.
 */
#include "app/panel/GuestRows.h"
#include "model/reach/ReachSection.h"

#include "app/panel/CardRow.h"
#include "app/panel/CreatePollButton.h"
#include "app/panel/FittedLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/TypesetCache.h"

#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Replaces the alpha instead of multiplying it, so a colour that was already translucent comes out
// at `alpha` too.
QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

/// One picture of `paintStamped`: its look, pixel ratio, place within a
/// device pixel (in quarters) and size.
struct StampKey {
    QString look;
    double scale = 1;
    int dx = 0;
    int dy = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const StampKey&, const StampKey&) = default;
};

// Covers the same fields as the defaulted equality, because QHash needs equal keys to hash alike.
// A field added to the key belongs here as well, or keys that differ in it alone will collide.
size_t qHash(const StampKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.look, key.scale, key.dx, key.dy, key.width, key.height);
}

/// Paints what `draw` paints into `frame` from a picture of it made once for
/// each look, pixel ratio and place within a device pixel: every line of a
/// list of guests repeats the same avatar, badge and remove mark, and an
/// antialiased disc or icon costs far more to draw than to copy. `look`
/// names everything `draw` depends on besides the frame's size.
void paintStamped(QPainter& painter, const QRectF& frame, const QString& look,
    const std::function<void(QPainter&, const QRectF&)>& draw)
{
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    // A picture can stand in only for an upright frame scaled alike both ways. Rotation, shear,
    // mirroring, uneven scaling or a scale above 8 is drawn directly and leaves nothing in the
    // cache.
    if (device.type() > QTransform::TxScale || scale <= 0 || scale != device.m22() || scale > 8) {
        draw(painter, frame);
        return;
    }
    const QPointF at = device.map(frame.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    // A quarter of a device pixel: closer than antialiasing tells apart.
    const int dx = int(std::round((at.x() - whole.x()) * 4));
    const int dy = int(std::round((at.y() - whole.y()) * 4));
    // With a left edge at device x 10.3, dx is round(0.3 * 4) = 1 and the offset 0.25. At 10.9 dx
    // rounds up to 4, a whole pixel, which still works because the picture is sized with the
    // offset included.
    const QPointF offset(dx / 4.0, dy / 4.0);
    const StampKey key { look, scale, dx, dy, frame.width(), frame.height() };
    // Lives as long as the process and is shared by every list. No lock guards it, so call this
    // from the GUI thread alone.
    static QHash<StampKey, QImage> made;
    auto found = made.constFind(key);
    if (found == made.constEnd()) {
        // Only a handful of looks are ever drawn; a long-running session that
        // changes scheme or ratio often starts afresh.
        if (made.size() > 512)
            made.clear();
        // Room for the scaled frame, its offset and one spare pixel for the antialiased edge: an
        // avatar of 22 at scale 1.5 and offset 0.25 needs ceil(33.25) + 1 = 35 pixels a side.
        QImage image(int(std::ceil(frame.width() * scale + offset.x())) + 1,
            int(std::ceil(frame.height() * scale + offset.y())) + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter into(&image);
        into.setRenderHints(painter.renderHints());
        into.setFont(painter.font());
        // The offset is in device pixels, so it has to be applied before the scale; the other way
        // round, a quarter pixel would grow with the ratio.
        into.translate(offset);
        into.scale(scale, scale);
        draw(into, QRectF(QPointF(), frame.size()));
        into.end();
        // The lookup result is stale once the hash has been cleared or has grown, so it is taken
        // again from the insert.
        found = made.insert(key, image);
    }
    // Copied pixel for pixel onto the device pixel it was made for.
    const QTransform back = device.inverted();
    // The picture holds device pixels, while drawImage takes logical units. At scale 2 a picture
    // 45 pixels wide is therefore drawn 22.5 wide, which the painter's own scale turns back into
    // 45.
    painter.drawImage(QRectF(back.map(whole), QSizeF(found->width() / scale, found->height() / scale)), *found);
}

QLabel* captionLabel(const QString& text, std::optional<double> size, QWidget* parent)
{
    // The ink is a member function of the palette, called at each paint, so the caption follows a
    // change of scheme without being rebuilt.
    auto* label = new FittedLabel(text, &TolvaPalette::caption, parent);
    if (size) {
        QFont font = label->font();
        font.setPixelSize(int(*size));
        label->setFont(font);
    }
    return label;
}

} // namespace

// ---- Guest lines ----

GuestList::GuestList(QList<EventDetail::Attendee> guests, QList<bool> removable,
    std::function<void(const QString&)> remove, QWidget* parent)
    : QWidget(parent)
    , m_remove(std::move(remove))
{
    for (int i = 0; i < guests.size(); ++i) {
        const EventDetail::Attendee& guest = guests[i];
        Line line;
        // An empty name counts as none: the address then moves up to the first line and is left
        // out of the second. An unnamed guest who is neither organizer nor optional has an empty
        // second line, and measure() gives it the lower height.
        const bool named = guest.name && !guest.name->isEmpty();
        line.first = named ? *guest.name : guest.email;
        QStringList second;
        if (guest.organizer.value_or(false))
            second.append(u"Organizer"_s);
        if (guest.optional.value_or(false))
            second.append(u"Optional"_s);
        if (named)
            second.append(guest.email);
        line.second = second.join(u" \u00b7 "_s);
        line.initial = line.first.left(1).toUpper();
        line.response = guest.response;
        line.email = guest.email;
        // value() gives false past the end of the list, so a guest without a flag simply gets no
        // remove button.
        line.removable = removable.value(i);
        m_lines.append(line);
    }
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    measure();
}

QFont GuestList::secondFont() const
{
    QFont small = font();
    small.setPixelSize(10);
    return small;
}

// Gives each line its top and height from the current fonts, so it has to run again whenever the
// lines or the font change. With text heights of 16 and 12, a guest with one text is as high as
// the avatar, 22, and a guest with two is 28 high.
void GuestList::measure()
{
    // A line is one or two lines of text high, at least an avatar.
    const double first = QFontMetricsF(font()).height();
    const double second = QFontMetricsF(secondFont()).height();
    const double one = std::ceil(std::max<double>(avatar, first));
    const double two = std::ceil(std::max<double>(avatar, first + second));
    double top = 0;
    for (Line& line : m_lines) {
        line.top = top;
        line.height = line.second.isEmpty() ? one : two;
        top += line.height + spacing;
    }
    // The loop adds spacing after the last line too, which is taken off here. Lines of 28 and 22
    // get the tops 0 and 34, and the list is 28 + 6 + 22 = 56 high.
    m_height = m_lines.isEmpty() ? 0 : top - spacing;
    updateGeometry();
}

void GuestList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The stored tops and heights come from the old font. Measuring again also calls
    // updateGeometry(), so the layout asks for the new height.
    if (event->type() == QEvent::FontChange)
        measure();
}

QSize GuestList::sizeHint() const
{
    // Only the height carries weight: the horizontal policy is Ignored, so the layout does not go
    // by the 200.
    return { 200, int(std::ceil(m_height)) };
}

QStringList GuestList::texts() const
{
    QStringList found;
    for (const Line& line : m_lines)
        found.append(line.second.isEmpty() ? line.first : line.first + u'\n' + line.second);
    return found;
}

// Expects a valid index, as it does no check of its own. The width is read live, so resizing the
// widget needs no new measuring.
QRectF GuestList::lineRect(int index) const
{
    const Line& line = m_lines[index];
    return { 0, line.top, double(width()), line.height };
}

std::optional<QRectF> GuestList::removeRect(int index) const
{
    // The range is tested before the line is read, so any index may be passed in.
    if (index < 0 || index >= m_lines.size() || !m_lines[index].removable)
        return std::nullopt;
    const QRectF frame = lineRect(index);
    const double side = 16;
    return QRectF(frame.right() - side, frame.center().y() - side / 2, side, side);
}

std::optional<int> GuestList::removeAt(const QPointF& point) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (const std::optional<QRectF> frame = removeRect(i); frame && frame->contains(point))
            return i;
    return std::nullopt;
}

void GuestList::mousePressEvent(QMouseEvent* event)
{
    // A press on a remove button is kept here and only remembered. Any other goes on to QWidget,
    // which ignores it, so that the parent can have it.
    m_pressed = event->button() == Qt::LeftButton ? removeAt(event->position()) : std::nullopt;
    if (!m_pressed)
        QWidget::mousePressEvent(event);
}

void GuestList::mouseReleaseEvent(QMouseEvent* event)
{
    // The remembered line is cleared before anything else, so a press counts for one release at
    // most. Removal needs the release on the button of the same line: pressing one and letting go
    // over another, or outside, does nothing.
    const std::optional<int> pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed || removeAt(event->position()) != pressed || !m_remove)
        return;
    // The card may rebuild this list on the way: take the address first.
    const QString email = m_lines[*pressed].email;
    m_remove(email);
}

std::optional<QString> GuestList::badgeFor(const std::optional<QString>& response)
{
    // A missing response compares unequal to all three, so it ends up without a badge, just like
    // an unknown word.
    if (response == u"accepted"_s || response == u"declined"_s || response == u"tentative"_s)
        return response;
    return std::nullopt;
}

void GuestList::paintBadge(QPainter& painter, const QRectF& frame, const std::optional<QString>& response)
{
    const std::optional<QString> kind = badgeFor(response);
    if (!kind)
        return;
    QColor fill;
    if (*kind == u"accepted"_s)
        fill = toColor(Theme::green());
    else if (*kind == u"declined"_s)
        fill = toColor(Theme::danger());
    else
        fill = QColor(255, 149, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(frame);
    if (*kind == u"tentative"_s) {
        QFont font = painter.font();
        font.setPixelSize(7);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(frame, Qt::AlignCenter, u"?"_s);
        return;
    }
    const bool yes = *kind == u"accepted"_s;
    const double size = yes ? 6 : 5;
    // Centred in the badge: in a frame of 9, the check of 6 runs from 1.5 to 7.5 and the cross of
    // 5 from 2 to 7.
    const QRectF glyph(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size);
    IconView::paint(painter, yes ? Icon::checkBold() : Icon::xBold(), glyph, Qt::white);
}

void GuestList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    const QFont firstFont = font();
    const QFont smallFont = secondFont();
    const QFontMetricsF first(firstFont);
    const QFontMetricsF second(smallFont);
    QFont initialFont = font();
    initialFont.setPixelSize(10);
    initialFont.setWeight(QFont::DemiBold);
    const QColor ink = palette.label();
    // What the stamped marks depend on, named once for every line.
    const QColor disc = faded(ink, 0.08);
    const QColor caption = palette.caption();
    // The colour with its alpha is part of the name, so a change of scheme asks for a new picture
    // and does not reuse the old one.
    const QString avatarLook = u"avatar:"_s + disc.name(QColor::HexArgb);
    const QString removeLook = u"remove:"_s + caption.name(QColor::HexArgb);
    // The question mark of the tentative badge is drawn in a font derived from the painter's, so
    // the badge's name has to include that font.
    const QString fontLook = u":"_s + painter.font().key();
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        const QRectF frame = lineRect(i);
        // Lines outside the exposed area are skipped, which keeps a partial repaint of a long list
        // cheap.
        if (!frame.intersects(QRectF(event->rect())))
            continue;
        // The avatar, its initial and the answer badge.
        const QRectF circle(0, frame.center().y() - avatar / 2.0, avatar, avatar);
        paintStamped(painter, circle, avatarLook, [disc](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(disc);
            p.drawEllipse(r);
        });
        // The texts come laid out from the shared cache: a card built again for
        // the same event (every refresh of its detail) shapes none of them.
        TypesetCache& texts = TypesetCache::shared();
        painter.setPen(ink);
        const TypesetCache::Line& initial = texts.line(line.initial, initialFont);
        // Centred by the laid-out width: the circle's centre is at 11, so an initial 7 wide starts
        // at 7.5.
        TypesetCache::draw(painter, initial, initialFont, circle.center().x() - initial.width / 2, circle);
        if (const std::optional<QString> kind = badgeFor(line.response))
            paintStamped(painter, QRectF(circle.right() - badge, circle.bottom() - badge, badge, badge),
                u"badge:"_s + *kind + fontLook, [kind](QPainter& p, const QRectF& r) { paintBadge(p, r, kind); });
        // The texts, cut to the room left beside the remove button.
        const double left = avatar + 8;
        // Leaves out the 16 of the button that removeRect() places plus a gap of 8; the two have
        // to change together. In a list 300 wide the texts run from 30 to 276 with a button, and
        // to 300 without.
        const double right = line.removable ? frame.right() - 16 - 8 : frame.right();
        const double textHeight = first.height() + (line.second.isEmpty() ? 0 : second.height());
        // The one or two texts are centred as a block, so a single line sits level with the middle
        // of the avatar.
        double y = frame.center().y() - textHeight / 2;
        TypesetCache::draw(painter, texts.cut(line.first, firstFont, right - left), firstFont, left,
            QRectF(left, y, right - left, first.height()));
        if (!line.second.isEmpty()) {
            y += first.height();
            painter.setPen(palette.caption());
            TypesetCache::draw(painter, texts.cut(line.second, smallFont, right - left), smallFont, left,
                QRectF(left, y, right - left, second.height()));
        }
        if (const std::optional<QRectF> remove = removeRect(i)) {
            const QRectF glyph(remove->center().x() - 5, remove->center().y() - 5, 10, 10);
            paintStamped(painter, glyph, removeLook,
                [caption](QPainter& p, const QRectF& r) { IconView::paint(p, Icon::x(), r, caption); });
        }
    }
}

// ---- Answer chip ----

AnswerChip::AnswerChip(const QString& label, bool chosen, QWidget* parent)
    : QAbstractButton(parent)
    , m_chosen(chosen)
{
    setText(label);
    setCursor(Qt::ArrowCursor);
    // Clicking an answer leaves the keyboard focus where it was, for instance in the add field.
    setFocusPolicy(Qt::NoFocus);
}

QSize AnswerChip::sizeHint() const
{
    // Ten pixels of room on either side of the text. At the height of 22 the painted corners get a
    // radius of 11, which makes the ends half circles.
    return { fontMetrics().horizontalAdvance(text()) + 20, 22 };
}

void AnswerChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    const QColor ink = m_chosen ? palette.primary() : palette.label();
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(ink, m_chosen ? 0.18 : 0.06));
    const QRectF frame(rect());
    painter.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    painter.setPen(ink);
    painter.drawText(frame, Qt::AlignCenter, text());
}

// ---- The row ----

GuestRows::GuestRows(InspectorView& view, const EventDetail& detail, QWidget* parent)
    : QWidget(parent)
    , m_view(&view)
{
    const bool editable = view.editable();
    auto* guests = new QWidget(this);
    auto* column = new QVBoxLayout(guests);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // With no guests, a read-only card shows this placeholder, while an editable one goes straight
    // to the add field. In both cases m_list stays null.
    if (detail.attendees.isEmpty() && !editable) {
        column->addWidget(new FittedLabel(u"No participants"_s, &TolvaPalette::placeholder, guests));
    }
    if (!detail.attendees.isEmpty()) {
        QList<bool> removable;
        // One flag per attendee in the same order, since GuestList matches them by index. The
        // user's own line never gets a remove button.
        for (const EventDetail::Attendee& guest : detail.attendees)
            removable.append(editable && !guest.isSelf.value_or(false));
        const ShownCard card = m_view;
        m_list = new GuestList(
            detail.attendees, removable,
            [card](const QString& email) {
                if (card)
                    card->removeGuest(email);
            },
            guests);
        column->addWidget(m_list);
    }
    if (editable)
        column->addWidget(addLine());

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* line = new QHBoxLayout();
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    stack->addLayout(line);
    // The answer chips take the row's whole width, below the poll button,
    // so that they never have to squeeze beside it.
    if (const std::optional<EventDetail::Attendee> self = InspectorView::answering(detail))
        stack->addWidget(answerLine(*self));
    // The guests take what the poll button leaves; their texts shorten to fit.
    guests->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The stretch gives this column all the width the poll button does not need, and the Ignored
    // policy keeps long names from claiming more.
    line->addWidget(guests, 1);
    if (view.showsPollButton()) {
        const ShownCard card = view.shownCard();
        auto* poll = new CreatePollButton(view.model().reach().offline(), [card] {
            if (card)
                card->pollFromEvent();
        });
        m_poll = poll;
        // The button was made without a parent; adding it to the layout makes content its parent
        // and owner.
        line->addWidget(poll, 0, Qt::AlignVCenter);
    }
    // The guest column takes the row's whole width.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new InspectorRow(Icon::users(), content, this);
    InspectorRow::fillWidth(row);
    layout->addWidget(row);
}

QWidget* GuestRows::addLine()
{
    // The design system's one-line editor: clear, in the card's ink, its
    // prompt in the scheme's (a style sheet would cut it off from both).
    m_add = new TolvaLineEdit(u"Add participants"_s, this);
    // Takes over the text the card holds, so a row built again while the user is typing does not
    // lose it.
    m_add->setText(m_view->guest());
    m_add->setObjectName(u"addGuests"_s);
    m_add->setAccessibleName(u"Add participants"_s);
    const ShownCard card = m_view;
    QLineEdit* field = m_add;
    // textEdited fires for the user's typing but not for setText(), so the card's own updates of
    // the field are not sent back to it.
    connect(field, &QLineEdit::textEdited, field, [card](const QString& typed) {
        if (card)
            card->setGuest(typed);
    });
    connect(field, &QLineEdit::returnPressed, field, [card, field] {
        if (!card)
            return;
        // Hands over the text as it stands at this moment, so that addGuests() works on what the
        // field shows.
        card->setGuest(field->text());
        card->addGuests();
    });
    // The card empties the text once the user has chosen whether to tell the guests.
    connect(m_view, &InspectorView::changed, field, [card, field](InspectorView::Changes changes) {
        // The text is set only when it differs, because setText() moves the cursor to the end even
        // if the text is the same.
        if (card && changes.test(InspectorView::GuestField) && field->text() != card->guest())
            field->setText(card->guest());
    });
    return m_add;
}

QWidget* GuestRows::answerLine(const EventDetail::Attendee& self)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(6);
    QLabel* going = captionLabel(u"Going?"_s, std::nullopt, line);
    // A FittedLabel gives up its width by default. This policy and the minimum width keep the
    // short prompt from being cut when the row is narrow.
    going->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    going->setMinimumWidth(going->sizeHint().width());
    layout->addWidget(going, 0, Qt::AlignVCenter);
    const std::pair<QString, QString> answers[]
        = { { u"Yes"_s, u"accepted"_s }, { u"No"_s, u"declined"_s }, { u"Maybe"_s, u"tentative"_s } };
    const ShownCard card = m_view;
    for (const auto& [label, value] : answers) {
        // The label is what the user reads, the value what the card receives. Without a response
        // no chip is chosen.
        auto* chip = new AnswerChip(label, self.response == value, line);
        // The value is captured by copy, as the array of answers is gone once this function
        // returns.
        connect(chip, &QAbstractButton::clicked, chip, [card, value] {
            if (card)
                card->respond(value);
        });
        m_chips.append(chip);
        layout->addWidget(chip, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so the chips stay together beside the prompt.
    layout->addStretch(1);
    return line;
}
