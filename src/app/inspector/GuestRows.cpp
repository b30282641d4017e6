/*
 * Lays out the guest part of an event card once, in the `GuestRows` constructor, and paints its
 * avatars and answer chips. The constructor calls `guestLine` for the attendees, then `addLine`
 * and `answerLine` where the card and the detail allow them. Clicks and typing go to the
 * `InspectorView` through `QPointer`s, so a handler that runs after the card is gone does nothing.
 * Only the add field listens in return, taking its text from the card's `changed` signal; names,
 * badges and chosen chips keep the state they were built with.
 */
#include "app/inspector/GuestRows.h"

#include "app/inspector/CreatePollButton.h"
#include "app/inspector/FittedLabel.h"
#include "app/inspector/InspectorRow.h"
#include "app/inspector/PlainIconButton.h"
#include "ui/icons/IconView.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Replaces the colour's alpha rather than scaling it: 0.08 gives 8% opacity even when the palette
// colour was already translucent.
QColor faded(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Without a `size` the label keeps the font `FittedLabel` gave it.
QLabel* captionLabel(const QString& text, std::optional<double> size, QWidget* parent)
{
    auto* label = new FittedLabel(text, &TolvaPalette::caption, parent);
    if (size) {
        QFont font = label->font();
        font.setPointSizeF(*size);
        label->setFont(font);
    }
    return label;
}

} // namespace

// ---- Avatar and badge ----

GuestAvatar::GuestAvatar(const QString& initial, const std::optional<QString>& response, QWidget* parent)
    : QWidget(parent)
    , m_initial(initial)
    , m_response(response)
{
    setFixedSize(side, side);
}

// Also decides what `paintBadge` draws. An empty optional compares unequal to every string, so no
// answer and an unknown answer such as "needsAction" both end as none.
std::optional<QString> GuestAvatar::badgeFor(const std::optional<QString>& response)
{
    if (response == u"accepted"_s || response == u"declined"_s || response == u"tentative"_s)
        return response;
    return std::nullopt;
}

// Leaves the painter's pen and brush changed, and for "tentative" its font too, so a caller that
// paints on afterwards has to set its own.
void GuestAvatar::paintBadge(QPainter& painter, const QRectF& frame, const std::optional<QString>& response)
{
    const std::optional<QString> kind = badgeFor(response);
    if (!kind)
        return;
    // `badgeFor` lets only three values through, so the last branch can only be "tentative".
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
    // The question mark is drawn as text, and the early return keeps it from falling through to
    // the icon choice below, which knows only a tick and a cross.
    if (*kind == u"tentative"_s) {
        QFont font = painter.font();
        font.setPointSizeF(7);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(frame, Qt::AlignCenter, u"?"_s);
        return;
    }
    const bool yes = *kind == u"accepted"_s;
    const double size = yes ? 6 : 5;
    // Centres the glyph in the badge. In the avatar's 9-point badge starting at 13 the centre is
    // 17.5, so the 6-point tick starts at 14.5 and the 5-point cross at 15.
    const QRectF glyph(frame.center().x() - size / 2, frame.center().y() - size / 2, size, size);
    IconView::paint(painter, yes ? Icon::checkBold() : Icon::xBold(), glyph, Qt::white);
}

void GuestAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(palette.label(), 0.08));
    painter.drawEllipse(QRectF(rect()));
    QFont font = painter.font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(palette.label());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, m_initial);
    // Painted last so that it covers the disc and the initial. With a side of 22 and a badge of 9
    // the frame runs from 13 to 22 on both axes, flush with the corner.
    paintBadge(painter, QRectF(side - badge, side - badge, badge, badge), m_response);
}

// ---- Answer chip ----

AnswerChip::AnswerChip(const QString& label, bool chosen, QWidget* parent)
    : QAbstractButton(parent)
    , m_chosen(chosen)
{
    setText(label);
    setCursor(Qt::ArrowCursor);
    // Without focus, a click on a chip doesn't end the typing in a text field, and Tab passes the
    // chips by.
    setFocusPolicy(Qt::NoFocus);
}

// Leaves 10 points on each side of the centred text: a label 24 points wide gives a chip of 44 by
// 22, whose corner radius of 11 makes both ends half circles.
QSize AnswerChip::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(text()) + 20, 22 };
}

void AnswerChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    // One ink serves text and background, so the tint matches the text: 18% opacity when chosen,
    // 6% otherwise.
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
    // An editable card without guests skips this text, since the add field below already fills the
    // column.
    if (detail.attendees.isEmpty() && !editable) {
        column->addWidget(new FittedLabel(u"No participants"_s, &TolvaPalette::placeholder, guests));
    }
    for (const EventDetail::Attendee& guest : detail.attendees)
        column->addWidget(guestLine(guest, editable));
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
    line->addWidget(guests, 1);
    if (view.showsPollButton()) {
        // The button's action can outlive the card, so it holds a guarded pointer instead of the
        // `view` reference. The offline state is read once, here; the button doesn't follow later
        // changes.
        QPointer<InspectorView> card(&view);
        auto* poll = new CreatePollButton(view.model().offline(), [card] {
            if (card)
                card->pollFromEvent();
        });
        m_poll = poll;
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

// Builds avatar, texts and, where allowed, a remove button. The texts have the only stretch, so
// they take the width the two fixed items leave.
QWidget* GuestRows::guestLine(const EventDetail::Attendee& guest, bool editable)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // An empty name counts as no name. A guest with only the address "ada@x" is shown by that
    // address, with "A" in the avatar.
    const QString shown = guest.name && !guest.name->isEmpty() ? *guest.name : guest.email;
    layout->addWidget(new GuestAvatar(shown.left(1).toUpper(), guest.response, line), 0, Qt::AlignVCenter);

    auto* texts = new QWidget(line);
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* first = new FittedLabel(shown, {}, texts);
    first->setObjectName(u"guest"_s);
    column->addWidget(first);
    // Collects the parts of the small second line, for example "Organizer · Optional · ada@x".
    // With no parts the line is left out altogether, and the first text is centred against the
    // avatar.
    QStringList second;
    if (guest.organizer.value_or(false))
        second.append(u"Organizer"_s);
    if (guest.optional.value_or(false))
        second.append(u"Optional"_s);
    // Without a name the address is already the first text, so it isn't repeated here.
    if (guest.name && !guest.name->isEmpty())
        second.append(guest.email);
    if (!second.isEmpty())
        column->addWidget(captionLabel(second.join(u" \u00b7 "_s), 10, texts));
    layout->addWidget(texts, 1, Qt::AlignVCenter);

    // Users get no remove button on their own line, even when the card is editable.
    if (editable && !guest.isSelf.value_or(false)) {
        auto* remove = new PlainIconButton(Icon::x(), 10, u"Remove "_s + guest.email, line);
        QPointer<InspectorView> card(m_view);
        // The address is copied into the handler because `guest` is a reference into the detail,
        // which need not live as long as the button.
        connect(remove, &QAbstractButton::clicked, remove, [card, email = guest.email] {
            if (card)
                card->removeGuest(email);
        });
        layout->addWidget(remove, 0, Qt::AlignVCenter);
    }
    return line;
}

// Needs `m_view` to be set, as it starts the field with the guest text the card holds, so
// half-typed text survives a rebuild of the row.
QWidget* GuestRows::addLine()
{
    m_add = new QLineEdit(m_view->guest(), this);
    m_add->setObjectName(u"addGuests"_s);
    m_add->setFrame(false);
    m_add->setPlaceholderText(u"Add participants"_s);
    m_add->setStyleSheet(u"QLineEdit { background: transparent; }"_s);
    QPointer<InspectorView> card(m_view);
    QLineEdit* field = m_add;
    // `textEdited` fires for the user's typing but not for `setText`, so text written back from
    // the card below isn't sent to it again.
    connect(field, &QLineEdit::textEdited, field, [card](const QString& typed) {
        if (card)
            card->setGuest(typed);
    });
    connect(field, &QLineEdit::returnPressed, field, [card, field] {
        if (!card)
            return;
        // Brings the card's text level with the field before `addGuests`, which is passed no text
        // itself.
        card->setGuest(field->text());
        card->addGuests();
    });
    // The card empties the text once the user has chosen whether to tell the guests.
    connect(m_view, &InspectorView::changed, field, [card, field](InspectorView::Changes changes) {
        // The comparison matters while typing: `setText` moves the cursor to the end and drops the
        // undo history, so it must not run when the text already agrees.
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
    going->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Holds the caption at its full width, so a narrow row can't shorten it.
    going->setMinimumWidth(going->sizeHint().width());
    layout->addWidget(going, 0, Qt::AlignVCenter);
    const std::pair<QString, QString> answers[]
        = { { u"Yes"_s, u"accepted"_s }, { u"No"_s, u"declined"_s }, { u"Maybe"_s, u"tentative"_s } };
    QPointer<InspectorView> card(m_view);
    for (const auto& [label, value] : answers) {
        // A missing response equals none of the values, so no chip is chosen until there is an
        // answer.
        auto* chip = new AnswerChip(label, self.response == value, line);
        // Passes on the stored value, not the label: "Maybe" sends "tentative". The chip doesn't
        // tint itself on a click.
        connect(chip, &QAbstractButton::clicked, chip, [card, value] {
            if (card)
                card->respond(value);
        });
        m_chips.append(chip);
        layout->addWidget(chip, 0, Qt::AlignVCenter);
    }
    // Takes the spare width, keeping the caption and chips together at the leading edge.
    layout->addStretch(1);
    return line;
}
