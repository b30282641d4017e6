// InspectorView: the detail rows of a loaded event (resource booking,
// location, description, free/busy and visibility), their order, and the
// saving of the location with its resource booking.
#include "app/panel/CardView.h"

#include "app/panel/BookingCommands.h"
#include "app/panel/CardRow.h"
#include "app/panel/DescriptionField.h"
#include "app/panel/LocationField.h"
#include "app/panel/MenuAtPointer.h"
#include "model/bookings/BookingsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Pairs of the value sent to the server and the label shown, in menu order. Both the menu's items
// and the dropdown's face read this list, so a new option needs adding only here.
const QList<std::pair<QString, QString>>& visibilityOptions()
{
    static const QList<std::pair<QString, QString>> options { { u"default"_s, u"Default"_s },
        { u"public"_s, u"Public"_s }, { u"private"_s, u"Private"_s } };
    return options;
}

TolvaLabel* inked(const QString& text, TolvaLabel::Ink ink)
{
    return new TolvaLabel(text, TolvaFont::label(), std::move(ink), TolvaLabel::Lines::Wrapped);
}

/// Text the user can select and copy, in the card's ink.
QLabel* selectable(const QString& text)
{
    // Locations and descriptions come from the event, so the format is fixed to plain text.
    // QLabel's default would guess, and could render a text with tags as rich text.
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TolvaFont::label());
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

/// The resource's colour as a small dot.
class Dot : public QWidget {
public:
    explicit Dot(const RGB& colour)
        : m_colour(colour)
    {
        // The whole widget is the dot: paintEvent fills its rectangle with an ellipse, so this
        // size is the diameter.
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toColor(m_colour));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    RGB m_colour;
};

/// The hairline between the row groups.
class Hairline : public QWidget {
public:
    Hairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), TolvaPalette::of(this).divider()); }
};

/// A row whose content takes the row's whole width.
InspectorRow* wideRow(const Icon& icon, QWidget* content)
{
    // InspectorRow's layout ends in a stretch that would take the free width. Its factor drops to
    // 0 and the content's rises to 1; the content is found by its widget, the trailing space by
    // being the last item.
    auto* row = new InspectorRow(icon, content);
    auto* line = static_cast<QHBoxLayout*>(row->layout());
    // The content, not the row's trailing space, takes what is left.
    line->setStretch(line->count() - 1, 0);
    line->setStretchFactor(content, 1);
    return row;
}

} // namespace

// ---- Order ----

QList<InspectorView::DetailRow> InspectorView::details(const EventDetail& detail)
{
    using Group = DetailRow::Group;
    // The order of appending is the order of the rows. A restricted card gets only the first
    // divider and the description; the other rows are added in the two unrestricted blocks around
    // them.
    QList<DetailRow> rows;
    const auto add = [&rows](QList<DetailRow> pieces, Group group) {
        // The group given here replaces the one a piece was made with, so the place in this method
        // decides it. Dividers and the description are appended directly and keep their own group.
        for (DetailRow& piece : pieces) {
            piece.group = group;
            rows.append(std::move(piece));
        }
    };
    if (!restricted()) {
        // This test is what lets bookingRow read the booking without checking it.
        if (const std::optional<CalendarEvent> shown = event(); shown && m_model->workspaces().booking(*shown))
            add({ bookingRow(*shown) }, Group::First);
        add(participantsRows(detail), Group::First);
        add(videoRows(detail), Group::First);
        add({ locationRow(detail) }, Group::First);
    }
    rows.append(dividerRow(u"divider"_s));
    const ShownCard self = shownCard();
    rows.append(descriptionRow(detail, [self] {
        if (self)
            self->saveNotes();
    }));
    if (!restricted()) {
        rows.append(dividerRow(u"lastDivider"_s));
        // Colour and free/busy are controls for changing the event and are left out of a read-only
        // card, while the notifications row is asked for in either case.
        if (editable())
            add(colourRow(detail), Group::Last);
        add(notificationsRow(detail), Group::Last);
        if (editable())
            add({ freeBusyRow(detail) }, Group::Last);
    }
    return rows;
}

InspectorView::DetailRow InspectorView::dividerRow(const QString& name)
{
    // A divider has no content that can change, so its key is empty and its name alone tells it
    // from the other divider.
    return { name, QString(), DetailRow::Group::Middle, [] { return new Hairline(); }, true };
}

// ---- Resource booking ----

InspectorView::DetailRow InspectorView::bookingRow(const CalendarEvent& shown)
{
    // The caller must have found a booking for this event: the optional is read unchecked, and an
    // empty one is undefined behaviour.
    const EventBooking booking = *m_model->workspaces().booking(shown);
    const Resource& resource = booking.resource;
    const bool bookable = resource.canBook();
    const RGB colour = resource.rgb().value_or(Theme::structureDefault());
    // Everything the row draws goes into the key, so a change of the resource's name, colour,
    // booker, state or permission gives a different key.
    const QString key = QStringList { resource.id, resource.name, colour.hex(), booking.who.value_or(QString()),
        toString(booking.state), QString::number(bookable) }
                            .join(u'|');
    const ShownCard self = shownCard();
    // The builder captures by value, because it runs after this method has returned and its locals
    // are gone.
    return { u"booking"_s, key, DetailRow::Group::First, [=] {
                auto* content = new QWidget();
                auto* stack = new QVBoxLayout(content);
                stack->setContentsMargins(0, 0, 0, 0);
                stack->setSpacing(6);
                auto* line = new QHBoxLayout();
                line->setSpacing(6);
                line->addWidget(new Dot(colour), 0, Qt::AlignVCenter);
                line->addWidget(inked(resource.name, &TolvaPalette::label));
                if (booking.who)
                    line->addWidget(inked(*booking.who, &TolvaPalette::caption));
                line->addStretch(1);
                stack->addLayout(line);
                // Someone who can book the resource gets a control with every booking state;
                // anyone else sees the current state as plain text.
                if (bookable) {
                    QList<TolvaSegmented::Option> states;
                    for (const BookingState state : bookingState::allCases())
                        states.append({ int(state), bookingState::title(state) });
                    auto* choice = new TolvaSegmented(states, int(booking.state));
                    choice->setObjectName(u"bookingState"_s);
                    // The state is set on the event the card shows when it is chosen.
                    QObject::connect(choice, &TolvaSegmented::chosen, choice, [self](const QVariant& value) {
                        if (!self)
                            return;
                        // The event is read again at the click rather than taken from shown, which
                        // is the copy from when the row was described. If the card shows no event
                        // by then, nothing is set.
                        if (const std::optional<CalendarEvent> event = self->event())
                            BookingCommands::setState(self->model(), BookingState(value.toInt()), *event);
                    });
                    stack->addWidget(choice);
                } else {
                    stack->addWidget(inked(bookingState::title(booking.state), &TolvaPalette::caption));
                }
                return new InspectorRow(Icon::mapPin(), content);
            } };
}

// ---- Location ----

InspectorView::DetailRow InspectorView::locationRow(const std::optional<EventDetail>& detail)
{
    // Without a detail the text is empty, and a read-only card then says that there is no
    // location.
    const QString shownLocation = detail ? detail->location : QString();
    if (!editable()) {
        // The read key carries the text, so a new location gives a new key. The read and edit
        // prefixes keep the two forms apart when the card becomes editable or stops being so.
        return { u"location"_s, u"read|"_s + shownLocation, DetailRow::Group::First, [shownLocation] {
                    QWidget* text = shownLocation.isEmpty()
                        ? static_cast<QWidget*>(inked(u"No location"_s, &TolvaPalette::placeholder))
                        : selectable(shownLocation);
                    return new InspectorRow(Icon::mapPin(), text);
                } };
    }
    const ShownCard self = shownCard();
    // Another event gets a field of its own.
    return { u"location"_s, u"edit|"_s + m_selection.key, DetailRow::Group::First, [self] {
                // The editable field starts from the card's own location, not the detail's, so
                // text typed but not yet saved is kept when the field is built again.
                auto* field = new ::LocationField(
                    self->model(), self->location(), Span { self->start(), self->end() },
                    [self](const QString& typed) {
                        if (self)
                            self->setLocation(typed);
                    },
                    [self](const std::optional<Resource>& resource) {
                        // A draft has no event to save to; its location stays on the card through
                        // setLocation alone.
                        if (self && !self->isDraft())
                            self->saveLocation(resource);
                    });
                QObject::connect(field->editor(), &LocationEdit::focusGained, field, [self] {
                    if (self)
                        self->setLocationFocused(true);
                });
                QObject::connect(field->editor(), &LocationEdit::focusLost, field, [self] {
                    if (self)
                        self->setLocationFocused(false);
                });
                // The resources' availability is judged over the times the card holds.
                QObject::connect(self, &InspectorView::changed, field, [self, field](InspectorView::Changes changes) {
                    if (self && changes.test(InspectorView::TimesField))
                        field->setSpan(Span { self->start(), self->end() });
                });
                // A text put back by the card shows in the field.
                QObject::connect(self, &InspectorView::changed, field, [self, field](InspectorView::Changes changes) {
                    if (self && changes.test(InspectorView::LocationField))
                        field->setText(self->location());
                });
                // A field that goes with a changed text saves it.
                QObject::connect(field, &QObject::destroyed, self, [self] {
                    if (self)
                        self->locationFieldGone();
                });
                return wideRow(Icon::mapPin(), field);
            } };
}

// Runs from the field's destroyed signal, when the field can no longer be asked anything, so it
// works from the card's members only. Drafts and unchanged text are left alone.
void InspectorView::locationFieldGone()
{
    if (isDraft() || !m_model || !m_detail || m_location == m_detail->location)
        return;
    // The field's chosen resource is gone with it, so the resource is worked out again from the
    // text.
    saveLocation(m_model->workspaces().resourceForLocation(m_location));
}

// Saves at once when the linked booking stays as it is, and otherwise asks about the booking
// first. Nothing is sent when the model is gone, the server scope has ended or the model no longer
// has the event.
void InspectorView::saveLocation(const std::optional<Resource>& resource)
{
    const std::optional<EventRef> eventRef = ref();
    if (!eventRef || !m_model || m_scope.ended() || !m_model->event(*eventRef))
        return;
    const std::optional<LinkedBooking> linked = m_model->bookings().linkedBooking(*eventRef);
    const std::optional<QString> linkedId = linked ? std::optional(linked->resource.id) : std::nullopt;
    const std::optional<QString> chosenId = resource ? std::optional(resource->id) : std::nullopt;
    // Equal ids, or none on both sides, mean that no booking starts or ends. With r1 linked,
    // choosing r1 saves directly, while choosing r2 or no resource goes through the questions.
    if (linkedId == chosenId) {
        save(QJsonObject { { u"location"_s, m_location },
            { u"resource"_s, chosenId ? QJsonValue(*chosenId) : QJsonValue(QJsonValue::Null) } });
        return;
    }
    // The text, detail and event number are passed as they are now, because the card may show
    // something else by the time the questions are answered.
    askAndSaveLocation(m_model, this, m_shownEvent, *eventRef, resource, m_location, m_detail, m_scope);
}

// The booking questions come first; the text kept when they were asked is
// what is saved. A card closed meanwhile still saves, without its local copy.
QCoro::Task<void> InspectorView::askAndSaveLocation(QPointer<CalendarModel> model, QPointer<InspectorView> card,
    quint64 shown, EventRef ref, std::optional<Resource> resource, QString kept, std::optional<EventDetail> detail,
    ServerScope scope)
{
    if (!model)
        co_return;
    QCoro::Task<bool> unbooking = model->bookings().askToUnbook(ref);
    bool going = co_await std::move(unbooking);
    // The model is tested again because it can go away while the first question is open. A refusal
    // there skips the second question, and so does having no resource to book.
    if (going && resource && model) {
        // Times come from the model's event, not from the card, which may have moved on. If the
        // model has lost the event, both are passed as null date-times.
        const std::optional<CalendarEvent> loaded = model->event(ref);
        const QDateTime start = loaded ? loaded->start : QDateTime();
        const QDateTime end = loaded ? loaded->end : QDateTime();
        QCoro::Task<bool> booking = model->bookings().askToBook(*resource, start, end);
        going = co_await std::move(booking);
    }
    // A card that moved on to another event meanwhile is left as it is.
    if (card && card->m_shownEvent != shown)
        card = nullptr;
    // A refused question saves nothing and puts the card's text back to the detail's location, or
    // to empty without a detail. The card's change signal then brings the field into line.
    if (!going) {
        if (card)
            card->setLocation(card->m_detail ? card->m_detail->location : QString());
        co_return;
    }
    // Answered on a server the model has left: the text goes nowhere.
    if (!model || scope.ended())
        co_return;
    const QJsonObject props { { u"location"_s, kept },
        { u"resource"_s, resource ? QJsonValue(resource->id) : QJsonValue(QJsonValue::Null) } };
    // An open card on the same event saves through its own path, which also looks after what it
    // shows.
    if (card && card->ref() == ref) {
        card->save(props);
        co_return;
    }
    // Without a usable card, the undo values come from the detail copied when the questions were
    // asked.
    const std::optional<QJsonObject> undo = undoFor(*model, props, false, detail);
    // Named, not built inside the await: the compiler would destroy such temporaries twice.
    const QPointer<InspectorView> noCard;
    const std::optional<ShownFields> nothingShown;
    QCoro::Task<void> saving = sendSave(model, noCard, 0, ref, props, false, undo, nothingShown, nothingShown);
    co_await std::move(saving);
}

// ---- Description ----

InspectorView::DetailRow InspectorView::descriptionRow(
    const std::optional<EventDetail>& detail, std::function<void()> onSave)
{
    // Takes an optional detail so that the row can also be made before or without one; the
    // read-only form then shows its placeholder.
    const QString shownDescription = detail ? detail->description : QString();
    if (!editable()) {
        return { u"description"_s, u"read|"_s + shownDescription, DetailRow::Group::Middle, [shownDescription] {
                    QWidget* text = shownDescription.isEmpty()
                        ? static_cast<QWidget*>(inked(u"No description"_s, &TolvaPalette::placeholder))
                        : selectable(shownDescription);
                    return new InspectorRow(Icon::textAlignLeft(), text);
                } };
    }
    const ShownCard self = shownCard();
    // The edit key names the selection and not the text, so typing leaves it unchanged and the
    // field with its cursor can stay. The field starts from the card's notes, including unsaved
    // ones.
    return { u"description"_s, u"edit|"_s + m_selection.key, DetailRow::Group::Middle, [self, onSave] {
                auto* field = new DescriptionField(
                    self->notes(),
                    [self](const QString& typed) {
                        if (self)
                            self->setNotes(typed);
                    },
                    onSave);
                // Setting the text while the user is editing could disturb the typing, so the
                // card's notes are copied in only when no edit is open.
                QObject::connect(self, &InspectorView::changed, field, [self, field](InspectorView::Changes changes) {
                    if (self && changes.test(InspectorView::NotesField) && !field->editing())
                        field->setBoundText(self->notes());
                });
                return wideRow(Icon::textAlignLeft(), field);
            } };
}

// Does nothing before the detail is loaded, as there is no text to compare with, and nothing when
// the notes are unchanged. Opening and leaving the field therefore sends no save.
void InspectorView::saveNotes()
{
    if (!m_detail || m_notes == m_detail->description)
        return;
    save(QJsonObject { { u"description"_s, m_notes } });
}

// ---- Free/busy and visibility ----

InspectorView::DetailRow InspectorView::freeBusyRow(const EventDetail& detail)
{
    const bool free = detail.free;
    // The menu has no entry for confidential, so it is shown as private. Private then counts as
    // the current option, and choosing it leaves the stored value as it was.
    const QString visibility = detail.visibility == u"confidential"_s ? u"private"_s : detail.visibility;
    const ShownCard self = shownCard();
    return { u"freeBusy"_s, QStringList { QString::number(free), visibility }.join(u'|'), DetailRow::Group::Last,
        [self, free, visibility] {
            auto* content = new QWidget();
            auto* line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(9);
            // The options' values are the booleans of the free field itself, so the chosen value
            // is sent without translation: Busy is false and Free is true.
            auto* busy = new TolvaSegmented({ { false, u"Busy"_s }, { true, u"Free"_s } }, free, false, 20);
            busy->setObjectName(u"freeBusy"_s);
            busy->setFixedWidth(124);
            QObject::connect(busy, &TolvaSegmented::chosen, busy, [self](const QVariant& value) {
                if (self)
                    self->save(QJsonObject { { u"free"_s, value.toBool() } });
            });
            line->addWidget(busy);
            // The dropdown only reports the choice; saving stays here, so visibilityMenu itself
            // does not depend on a card.
            line->addWidget(visibilityMenu(visibility, [self](const QString& chosen) {
                if (self)
                    self->save(QJsonObject { { u"visibility"_s, chosen } });
            }));
            return wideRow(Icon::calendarBlank(), content);
        } };
}

QList<InspectorView::MenuItem> InspectorView::visibilityItems(
    const QString& value, std::function<void(const QString&)> onChange)
{
    QList<MenuItem> items;
    for (const auto& [raw, label] : visibilityOptions()) {
        const bool on = raw == value;
        // The items hold copies of the value and the callback, since they run after this method
        // has returned. The callback may be empty and is tested before the call.
        items.append({ label, on, [on, raw, onChange] {
                          // Choosing the shown option again sends nothing.
                          if (!on && onChange)
                              onChange(raw);
                      } });
    }
    return items;
}

// The face and its menu both work from the value given here. A new visibility therefore needs a
// new dropdown, which is why freeBusyRow puts the visibility in its key.
QWidget* InspectorView::visibilityMenu(const QString& value, std::function<void(const QString&)> onChange)
{
    // A value that is not among the options leaves the face without text, and its menu without a
    // marked item.
    QString shown;
    for (const auto& [raw, label] : visibilityOptions())
        if (raw == value)
            shown = label;
    auto* face = new TolvaDropdown(shown, true);
    face->setObjectName(u"visibility"_s);
    // The menu is built anew for each click. The face is the connection's context, so the handler
    // cannot run once it is destroyed.
    QObject::connect(face, &TolvaDropdown::clicked, face, [face, value, onChange] {
        QList<MenuAtPointer::Entry> entries;
        for (const MenuItem& item : visibilityItems(value, onChange))
            entries.append({ item.title, item.on, item.action });
        QMenu* menu = MenuAtPointer::build(entries, {}, face);
        // popup returns at once, unlike exec, so the choice arrives later through the item's
        // action. The point is the face's lower left corner in screen coordinates, which opens the
        // menu just below it.
        menu->popup(face->mapToGlobal(QPoint(0, face->height())));
    });
    return face;
}
