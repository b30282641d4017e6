// The poll settings pane: one poll's title, answers, auto-close, holds,
// slots and clash buffer, each control sending its own patch.
#include "app/poll/PollSettings.h"
#include "ui/style/MarkGlyphs.h"

#include "app/editor/DateTimeField.h"
#include "app/poll/PollFields.h"
#include "base/Clock.h"
#include "base/IsoDate.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/EditorTextArea.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QJsonObject>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using Control = PollSettings::Control;

// An unset hold mode counts as "none", so refresh always has a mode to compare with when it
// decides which hold switches to disable or hide.
QString holdModeOf(const Poll& poll)
{
    return poll.holdMode.value_or(u"none"_s);
}

// An unset length mode reads as "page": the booking page then decides the slot length, and refresh
// hides the Fixed/Free choice.
QString lengthModeOf(const Poll& poll)
{
    return poll.lengthMode.value_or(u"page"_s);
}

/// The page a drafted page poll belongs to, when its structure and page are live.
std::optional<AdminPage> draftPage(const CalendarModel& model, const Poll& poll)
{
    // Gives none when the structure is not found, when the poll names no page, or when the slug
    // matches none of the live pages. The match is returned by value because the structure
    // searched here is a local that ends with this call.
    const std::optional<Structure> owner = model.structures().structure(poll.bookingType.id);
    if (!owner || !poll.page)
        return std::nullopt;
    for (const AdminPage& page : owner->livePages())
        if (page.slug == *poll.page)
            return page;
    return std::nullopt;
}

// Quick polls take their length from the first option, in whole minutes: 9:00 to 9:45 is 2700
// seconds, so 45. Without options the custom minutes count, and without those, 60.
int quickMinutes(const Poll& poll)
{
    if (!poll.options.isEmpty()) {
        const Poll::Option& first = poll.options.constFirst();
        return int(first.start.secsTo(first.end) / 60);
    }
    return int(poll.customMinutes.value_or(60));
}

// Both sides travel together under the one "avoid" key, so a caller changing one side has to pass
// the other side's present value along.
QJsonObject avoidPatch(int before, int after)
{
    return { { u"avoid"_s, QJsonObject { { u"minutesBefore"_s, before }, { u"minutesAfter"_s, after } } } };
}

// A bare container with a margin-free vertical layout. Callers add children through layout(), as
// the event length field does to stack its two alternative controls.
QWidget* column(QWidget* parent, int spacing)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

} // namespace

// Works from its arguments alone, comparing the value with the poll as it stood before the change.
// Title, DraftLength and Page can give none. AutoClose, Deadline and Avoid give a patch for each
// value, and the constructor's handlers rely on that: they dereference the result without a check,
// so a new "nothing to send" case there needs a check in the handler too.
std::optional<QJsonObject> PollSettings::patch(const Poll& poll, Control control, const QVariant& value)
{
    const bool draft = poll.id == EditState::draftPoll();
    switch (control) {
    case Control::Title:
        // A saved poll's title can't be cleared.
        if (!draft && value.toString().isEmpty())
            return std::nullopt;
        return QJsonObject { { u"title"_s, value.toString() } };
    case Control::Description:
        return QJsonObject { { u"description"_s, value.toString() } };
    case Control::DraftLength: {
        const QString picked = value.toString();
        // A draft without a length compares as an empty key. The menu then shows the page's
        // default as selected, yet picking that default still sends a patch and stores it on the
        // draft.
        const QString current = poll.length ? key(*poll.length) : QString();
        if (picked == current)
            return std::nullopt;
        // Here `whole` means that the key parsed as a whole number. "45" gives the number 45; the
        // key "whole" fails to parse and is sent as the text "whole".
        bool whole = false;
        const int minutes = picked.toInt(&whole);
        return QJsonObject { { u"length"_s, whole ? QJsonValue(minutes) : QJsonValue(u"whole"_s) } };
    }
    case Control::QuickLength:
    case Control::CustomMinutes:
        // The quick poll's length and the slots' fixed length share this key. Their controls
        // differ only in where refresh shows them.
        return QJsonObject { { u"customMinutes"_s, value.toInt() } };
    case Control::AllowMaybe:
        return QJsonObject { { u"allowMaybe"_s, value.toBool() } };
    case Control::AllowNo:
        return QJsonObject { { u"allowNo"_s, value.toBool() } };
    case Control::AutoClose:
    case Control::Deadline:
        // An invalid or null value becomes a JSON null, which is how switching auto-close off
        // sends "no deadline". A real date goes out as ISO text.
        return QJsonObject { { u"deadline"_s,
            value.isValid() && !value.isNull() ? QJsonValue(isoText(value.toDateTime())) : QJsonValue() } };
    case Control::HoldMode:
        return QJsonObject { { u"holdMode"_s, value.toString() } };
    case Control::HoldBusy:
        return QJsonObject { { u"holdBusy"_s, value.toBool() } };
    case Control::HoldMaybe:
        return QJsonObject { { u"holdMaybe"_s, value.toBool() } };
    case Control::Page:
        // The poll's page is optional, and an unset one equals no slug, so the first pick is sent
        // while picking the same page again is not.
        if (poll.page == value.toString())
            return std::nullopt;
        return QJsonObject { { u"page"_s, value.toString() } };
    case Control::SlotLength:
        // Off always means a fixed length, whatever it was before.
        return QJsonObject { { u"lengthMode"_s, value.toBool() ? u"page"_s : u"fixed"_s } };
    case Control::LengthMode:
        return QJsonObject { { u"lengthMode"_s, value.toString() } };
    case Control::Avoid:
        // Off sends null rather than zeros, because a present avoid entry is what counts as "on",
        // even at 0 and 0. Switching on therefore starts with both sides at zero.
        if (!value.toBool())
            return QJsonObject { { u"avoid"_s, QJsonValue() } };
        return avoidPatch(0, 0);
    case Control::AvoidBefore:
        // The untouched side is read from the poll. With 10 before and 20 after, moving the first
        // slider to 15 sends 15 and 20; without an avoid entry the other side is sent as 0.
        return avoidPatch(value.toInt(), int(poll.avoid ? poll.avoid->minutesAfter : 0));
    case Control::AvoidAfter:
        return avoidPatch(int(poll.avoid ? poll.avoid->minutesBefore : 0), value.toInt());
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum.
    return std::nullopt;
}

// The menu's option ids, its selection and the DraftLength patch all use this form. A change to it
// must keep numeric keys parseable by toInt, or patch would send them as "whole".
QString PollSettings::key(const Length& length)
{
    return length.minutes() ? QString::number(*length.minutes()) : u"whole"_s;
}

const QList<int>& PollSettings::stops()
{
    return EventLength::stops();
}

// Creates each control once, for drafts and saved polls and for quick and page polls alike;
// refresh then decides which of them show and what they hold. Most handlers go through send.
// Auto-close, its date and the clash switch call save themselves, because they have to act on a
// refusal.
PollSettings::PollSettings(CalendarModel& model, const Poll& poll, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_poll(poll)
{
    setObjectName(u"pollSettings"_s);
    const bool draft = poll.id == EditState::draftPoll();
    // Shown now: the poll's deadline, else a week from now.
    m_hasDeadline = poll.deadline.has_value();
    // Kept even when the poll has no deadline, so that switching auto-close on has a date to send
    // at once.
    m_deadline = poll.deadline.value_or(Clock::shared().now().addDays(7).toUTC());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    // ---- Card 1 ----
    auto* first = new EditorCard(true, this);
    layout->addWidget(first);
    auto* setup = new EditorSection(u"Poll setup"_s, true);
    first->addWidget(setup);
    // Only a draft gets the next free poll name as its placeholder; a saved poll gets an empty
    // one, as in refresh.
    m_title = new PollTitleField(
        poll.title, draft ? model.polls().nextPollName() : QString(), draft && poll.title.isEmpty());
    setup->addWidget(m_title);
    connect(m_title, &PollTitleField::saved, this, [this](const QString& text) { send(Control::Title, text); });
    m_description = new EditorTextArea(poll.description.value_or(QString()));
    setup->addWidget(new EditorRow(u"Description"_s, m_description));
    connect(
        m_description, &EditorTextArea::saved, this, [this](const QString& text) { send(Control::Description, text); });
    // Two length controls share one row. Refresh shows the slider for a drafted quick poll and the
    // menu for a drafted page poll, so they are not visible together.
    auto* lengthField = column(nullptr, 0);
    m_quickLength = new EventLength(quickMinutes(poll), lengthField);
    m_draftLength = new MenuField({}, std::nullopt, std::nullopt, false, lengthField);
    lengthField->layout()->addWidget(m_quickLength);
    lengthField->layout()->addWidget(m_draftLength);
    m_lengthRow = new EditorRow(u"Event length"_s, lengthField);
    setup->addWidget(m_lengthRow);
    connect(m_quickLength, &EventLength::saved, this, [this](int minutes) { send(Control::QuickLength, minutes); });
    connect(m_draftLength, &MenuField::changed, this, [this](const QString& id) { send(Control::DraftLength, id); });

    auto* responses = new EditorSection(u"Possible Responses"_s);
    first->addWidget(responses);
    // "Yes" is no setting: the row is neither kept in a member nor connected, so it sends no
    // patch.
    responses->addWidget(new SwitchRow(
        u"Yes"_s, true, true, SwitchRow::Mark { markglyphs::yes(SwitchRow::markFont()), QColor(u"#26ff00"_s) }));
    m_maybe = new SwitchRow(u"If need be"_s, false, false,
        SwitchRow::Mark { markglyphs::maybe(SwitchRow::markFont()), QColor(u"#febc2e"_s) });
    m_no = new SwitchRow(u"No"_s, false, false, SwitchRow::Mark { u"\u2715"_s, toColor(Theme::danger()) });
    responses->addWidget(m_maybe);
    responses->addWidget(m_no);
    connect(m_maybe, &SwitchRow::changed, this, [this](bool on) { send(Control::AllowMaybe, on); });
    connect(m_no, &SwitchRow::changed, this, [this](bool on) { send(Control::AllowNo, on); });

    // Refresh does not touch this switch or its date field, so the two handlers below keep them in
    // step with m_hasDeadline and m_deadline.
    m_autoClose = new EditorSection(u"Auto-close"_s, false, m_hasDeadline);
    first->addWidget(m_autoClose);
    m_deadlineField = new DateTimeField(m_deadline);
    m_deadlineField->setAccessibleName(u"Closes"_s);
    m_autoClose->addWidget(m_deadlineField);
    m_errorLabel = new TolvaLabel(
        QString(), TolvaFont::label(), [](const TolvaPalette& palette) { return dangerText(palette.dark()); },
        TolvaLabel::Lines::Wrapped);
    m_errorLabel->hide();
    m_autoClose->addWidget(m_errorLabel);
    connect(m_autoClose, &EditorSection::toggled, this, [this](bool on) {
        const bool had = m_hasDeadline;
        // The old state is remembered first because the flag changes before the model is asked.
        // Switching on sends the date kept in m_deadline; switching off sends an invalid QVariant,
        // which patch turns into null.
        m_hasDeadline = on;
        // A refused change puts the switch back, so it never shows what was not taken.
        if (!save(*patch(m_poll, Control::AutoClose, on ? QVariant(m_deadline) : QVariant()))) {
            m_hasDeadline = had;
            m_autoClose->setOn(had);
        }
    });
    connect(m_deadlineField, &DateTimeField::picked, this, [this](const QDateTime& date) {
        const QDateTime had = m_deadline;
        m_deadline = date;
        // While auto-close is off the date stays here until it is switched on.
        if (m_hasDeadline && !save(*patch(m_poll, Control::Deadline, date)))
            m_deadline = had;
        // The field keeps no date of its own: it shows what was taken.
        m_deadlineField->setDate(m_deadline);
    });

    // ---- Card 2 ----
    auto* second = new EditorCard(true, this);
    layout->addWidget(second);
    auto* calendar = new EditorSection(u"Show on my calendar"_s, true);
    second->addWidget(calendar);
    // The first text of each pair is the id sent as "holdMode", the second is what the user reads,
    // so "voted" appears as Unanimous. Refresh compares against these ids.
    m_holdModes = new TolvaSegmented({ { u"none"_s, u"None"_s }, { u"voted"_s, u"Unanimous"_s },
                                         { u"any"_s, u"Voted For"_s }, { u"all"_s, u"All"_s } },
        holdModeOf(poll));
    calendar->addWidget(m_holdModes);
    m_busy = new SwitchRow(u"Mark as busy"_s, true, false, std::nullopt);
    m_holdMaybe = new SwitchRow(u"Only show if need be"_s, false, false, std::nullopt);
    calendar->addWidget(m_busy);
    calendar->addWidget(m_holdMaybe);
    connect(m_holdModes, &TolvaSegmented::chosen, this,
        [this](const QVariant& value) { send(Control::HoldMode, value.toString()); });
    connect(m_busy, &SwitchRow::changed, this, [this](bool on) { send(Control::HoldBusy, on); });
    connect(m_holdMaybe, &SwitchRow::changed, this, [this](bool on) { send(Control::HoldMaybe, on); });

    m_populateGroup = new EditorGroup(false);
    m_populate = new PopulateSlots(model);
    m_populateGroup->addWidget(m_populate);
    second->addWidget(m_populateGroup);

    m_slots = new EditorSection(u"Slots"_s);
    second->addWidget(m_slots);
    m_pages = new MenuField({}, QList<MenuField::Group> {}, std::nullopt);
    m_slots->addWidget(new EditorRow(u"Display slots from"_s, m_pages));
    // This switch and the Fixed/Free choice both write "lengthMode". On stores "page"; the other
    // two modes belong to the choice below, which is shown only while the switch is off.
    m_slotLength = new SwitchRow(u"Use slot length from booking page"_s, true, false, std::nullopt);
    m_slots->addWidget(m_slotLength);
    m_lengthModes = new TolvaSegmented({ { u"fixed"_s, u"Fixed"_s }, { u"free"_s, u"Free"_s } }, lengthModeOf(poll));
    m_slots->addWidget(m_lengthModes);
    m_customLength = new EventLength(int(poll.customMinutes.value_or(60)));
    m_customRow = new EditorRow(u"Event length"_s, m_customLength);
    m_slots->addWidget(m_customRow);
    connect(m_pages, &MenuField::changed, this, [this](const QString& slug) { send(Control::Page, slug); });
    connect(m_slotLength, &SwitchRow::changed, this, [this](bool on) { send(Control::SlotLength, on); });
    connect(m_lengthModes, &TolvaSegmented::chosen, this,
        [this](const QVariant& value) { send(Control::LengthMode, value.toString()); });
    connect(m_customLength, &EventLength::saved, this, [this](int minutes) { send(Control::CustomMinutes, minutes); });

    m_avoid = new EditorSection(u"Avoid Clashes"_s, false, poll.avoid.has_value());
    second->addWidget(m_avoid);
    // Starts at zero on both sides; the refresh that ends this constructor sets the poll's own
    // minutes.
    m_avoidSliders = new TolvaSliderPair(0, 0);
    m_avoid->addWidget(new EditorRow(u"Leave"_s, std::nullopt, true, m_avoidSliders));
    connect(m_avoid, &EditorSection::toggled, this, [this](bool on) {
        // On a refusal the switch goes back to whether m_poll holds an avoid entry, since the
        // user's click has already moved it.
        if (!save(*patch(m_poll, Control::Avoid, on)))
            m_avoid->setOn(m_poll.avoid.has_value());
    });
    connect(m_avoidSliders, &TolvaSliderPair::beforeSaved, this,
        [this](int minutes) { send(Control::AvoidBefore, minutes); });
    connect(m_avoidSliders, &TolvaSliderPair::afterSaved, this,
        [this](int minutes) { send(Control::AvoidAfter, minutes); });

    layout->addStretch(1);
    // Lists, structures and the draft's origin show as they change.
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        using F = CalendarModel::Field;
        // Only these fields feed the pane, so other model changes are ignored. The redraw still
        // uses m_poll: a change to the poll itself arrives through setPoll.
        if (changes.has(F::Overview) || changes.has(F::RawStructures) || changes.has(F::Polls)
            || changes.has(F::PollDraftWithin))
            refresh();
    });
    // Needed once by hand: the menus have no options yet and many rows carry placeholder states
    // until this runs.
    refresh();
}

void PollSettings::setPoll(const Poll& poll)
{
    m_poll = poll;
    refresh();
}

// Routes by id: the drafted poll is changed directly, any other poll through the settings drafts.
// False means refused or that the model is gone, and callers use it to put their control back. An
// error from an earlier attempt is cleared first.
bool PollSettings::save(const QJsonObject& patch)
{
    m_error.reset();
    m_errorLabel->hide();
    if (!m_model)
        return false;
    if (m_poll.id == EditState::draftPoll())
        return m_model->polls().changePollDraft(patch);
    return m_model->settingsDrafts().draftPoll(m_poll, patch);
}

void PollSettings::send(Control control, const QVariant& value)
{
    // The result of save can be dropped here because refresh redraws from m_poll either way. It
    // also runs when there was nothing to send, so a saved poll's emptied title returns to its old
    // text.
    if (const std::optional<QJsonObject> made = patch(m_poll, control, value))
        save(*made);
    // What the model refused shows its old value again.
    refresh();
}

// Writes the whole pane from m_poll and the model's lists, and sends nothing itself. Without a
// model it leaves the controls as they are.
void PollSettings::refresh()
{
    if (!m_model)
        return;
    const Poll& poll = m_poll;
    const bool draft = poll.id == EditState::draftPoll();
    const bool quick = poll.isQuick();

    m_title->setValue(poll.title);
    m_title->setPlaceholder(draft ? m_model->polls().nextPollName() : QString());
    m_description->setValue(poll.description.value_or(QString()));

    m_lengthRow->setVisible(draft);
    // Looked up only for a drafted page poll. The value decides both whether the length menu shows
    // and which lengths it offers.
    const std::optional<AdminPage> page = draft && !quick ? draftPage(*m_model, poll) : std::nullopt;
    m_quickLength->setVisible(draft && quick);
    m_draftLength->setVisible(page.has_value());
    if (quick)
        m_quickLength->setValue(quickMinutes(poll));
    if (page) {
        QList<MenuField::Option> options;
        for (const Length& length : page->lengths)
            options.append({ key(length), length.label() });
        m_draftLength->setOptions(options, std::nullopt);
        // A draft that has not chosen a length shows the page's default, without storing it.
        m_draftLength->setSelected(key(poll.length.value_or(page->defaultLength)));
    }

    m_maybe->setOn(poll.allowMaybe.value_or(false));
    m_no->setOn(poll.allowNo.value_or(false));

    const QString hold = holdModeOf(poll);
    m_holdModes->setSelection(hold);
    // Unset means busy, while the other response and hold switches default to off. The busy row
    // stays visible but is disabled without holds, and the need-be row shows only for "voted".
    m_busy->setOn(poll.holdBusy.value_or(true));
    m_busy->setDisabled(hold == u"none"_s);
    m_holdMaybe->setOn(poll.holdMaybe.value_or(false));
    m_holdMaybe->setVisible(hold == u"voted"_s);

    // Builds one menu group per structure that has live pages; a structure without any would leave
    // an empty heading. A page titled Intro with slug intro reads "Intro (/intro)", and the slug
    // is the id.
    bool anyLive = false;
    QList<MenuField::Group> groups;
    for (const Structure& structure : m_model->structures().list()) {
        const QList<AdminPage> live = structure.livePages();
        if (live.isEmpty())
            continue;
        anyLive = true;
        MenuField::Group group { structure.name, {} };
        for (const AdminPage& each : live)
            group.options.append({ each.slug, each.title + u" (/"_s + each.slug + u')' });
        groups.append(group);
    }
    // Filling from slots needs all three: a draft, a draft that takes its times from slots, and at
    // least one live page to pick.
    m_populateGroup->setVisible(draft && m_model->polls().pollDraftFromSlots() && anyLive);
    m_populate->refresh();

    // Slots and Avoid Clashes exclude each other: quick polls get the clash buffer, page polls the
    // slots.
    m_slots->setVisible(!quick);
    m_pages->setOptions({}, groups);
    m_pages->setSelected(poll.page);
    const QString mode = lengthModeOf(poll);
    m_slotLength->setOn(mode == u"page"_s);
    // The three modes unfold step by step: "page" shows just the switch, "free" adds the
    // Fixed/Free choice, and "fixed" adds the minutes below it too.
    m_lengthModes->setVisible(mode != u"page"_s);
    m_lengthModes->setSelection(mode);
    m_customRow->setVisible(mode == u"fixed"_s);
    m_customLength->setValue(int(poll.customMinutes.value_or(60)));

    m_avoid->setVisible(quick);
    m_avoid->setOn(poll.avoid.has_value());
    m_avoidSliders->setBefore(int(poll.avoid ? poll.avoid->minutesBefore : 0));
    m_avoidSliders->setAfter(int(poll.avoid ? poll.avoid->minutesAfter : 0));

    if (m_error) {
        m_errorLabel->setText(*m_error);
        m_errorLabel->show();
    }
}
