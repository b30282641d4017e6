// InspectorView: the rows of a new draft and their poll.
#include "app/panel/CardView.h"
#include "model/EditStateSection.h"

#include "app/panel/CardRow.h"
#include "app/panel/ColourRow.h"
#include "app/panel/DraftRows.h"
#include "model/PollsSection.h"
#include "model/ReachSection.h"

using namespace Qt::StringLiterals;

// Builds the detail rows shown while an event is still a draft, and starts a poll from that
// draft's times. draftDetails gathers what the rows need from the read phrase and the draft's
// fields, then gives each row a key spelling out its state and a closure that makes its widget
// later. A poll is offered for a timed draft when the edit state holds no edit, and that same
// answer can bring up the people row without guests.
bool InspectorView::draftOffersPoll() const
{
    return !m_allDay && m_model && !m_model->editState().edit();
}

void InspectorView::draftPoll()
{
    if (!m_model)
        return;
    const QString typed = m_reading.title(m_title).trimmed();
    // A title that trims to nothing goes as nullopt, not as an empty string.
    const std::optional<QString> title = typed.isEmpty() ? std::nullopt : std::optional(typed);
    // The callback runs later, so it must cope with the model being gone by then.
    QPointer<CalendarModel> model(m_model);
    // The draft goes only once the poll is confirmed.
    m_model->polls().askPoll(title, QList<Span> { Span { m_start, m_end } }, QList<EventRef> {}, std::nullopt, [model] {
        if (model)
            model->editState().closeSelection();
    });
}

// ---- The rows ----

QList<InspectorView::DetailRow> InspectorView::draftDetails()
{
    using Group = DetailRow::Group;
    QList<DetailRow> rows;
    const ShownCard self = shownCard();
    const std::optional<EventPhrase>& read = phrase();
    const QStringList guests = read ? read->guests : QStringList {};
    // A restricted draft gets just one divider and the description row.
    if (!restricted()) {
        const bool poll = draftOffersPoll();
        if (!guests.isEmpty() || poll) {
            // Guests "ann" and "bob" with a poll offered while online give "ann,bob|1|0".
            const QString key = QStringList { guests.join(u','), QString::number(poll),
                QString::number(m_model && m_model->reach().offline()) }
                                    .join(u'|');
            rows.append({ u"draftPeople"_s, key, Group::First, [self, guests, poll]() -> QWidget* {
                             return self ? DraftRows::people(*self, guests, poll) : new QWidget();
                         } });
        }
        if (read && read->meet)
            rows.append({ u"draftVideo"_s, u"meet"_s, Group::First, [] { return DraftRows::video(); } });
        DetailRow location = locationRow(std::nullopt);
        location.group = Group::First;
        rows.append(location);
    }
    rows.append(dividerRow(u"divider"_s));
    // Nothing is sent while the draft is open: the description goes with the new event.
    rows.append(descriptionRow(std::nullopt, [] {}));
    if (restricted())
        return rows;
    rows.append(dividerRow(u"lastDivider"_s));
    const QList<Swatch> swatches = draftSwatches();
    // The asterisk marks a swatch that is on, so choosing another changes the key though the
    // colours stay the same.
    QStringList colourKey;
    for (const Swatch& swatch : swatches)
        colourKey.append(swatch.colour.hex() + (swatch.on ? u"*"_s : QString()));
    rows.append({ u"colour"_s, colourKey.join(u'|'), Group::Last, [self, swatches]() -> QWidget* {
                     return self ? new InspectorRow(std::nullopt, new ColourRow(*self, swatches)) : new QWidget();
                 } });
    if (read && !read->reminders.isEmpty()) {
        // The closure needs its own copy, since the reference read ends with this call.
        const QList<int> minutes = read->reminders;
        QStringList key;
        for (const int each : minutes)
            key.append(QString::number(each));
        rows.append(
            { u"draftReminders"_s, key.join(u'|'), Group::Last, [minutes] { return DraftRows::reminders(minutes); } });
    }
    rows.append({ u"freeBusy"_s, QStringList { QString::number(m_draftFree), m_draftVisibility }.join(u'|'),
        Group::Last, [self]() -> QWidget* { return self ? DraftRows::freeBusy(*self) : new QWidget(); } });
    return rows;
}
