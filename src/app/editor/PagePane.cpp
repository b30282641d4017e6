/*
 * Builds the editor pane of one booking page and carries values between its controls and the
 * model's settings drafts. The constructor works out a Shown from the page, its structure and the
 * model, builds the controls once and fills them; setPage repeats the working out and the filling
 * on those same controls. An edit leaves m_page alone: it goes to the drafts as a function on the
 * page's JSON, or as a single patched member for the password and the link, and new values come
 * back through setPage. The password switch, the typed password and the open state of the
 * overrides are kept here, so setPage does not reset them.
 */
#include "app/editor/PagePane.h"

#include "app/editor/OverridesSection.h"
#include "app/editor/PageUpTo.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/fields/EditorGroup.h"
#include "ui/fields/EditorTextArea.h"
#include "ui/fields/LengthsField.h"
#include "ui/fields/MenuField.h"
#include "ui/fields/PrefixedField.h"
#include "ui/fields/SwitchRow.h"
#include "ui/fields/TimeOfDayField.h"
#include "ui/fields/UnitStepper.h"
#include "ui/fields/WeekdayPicker.h"
#include "ui/style/Color.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// Fields side by side, aligned at their tops.
QWidget* pageSideBySide(const QList<QWidget*>& fields, int spacing, bool fixed)
{
    // With `fixed` the fields get no stretch and the row is packed to the left; without it they
    // share the width equally.
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QWidget* field : fields)
        row->addWidget(field, fixed ? 0 : 1, Qt::AlignTop);
    return pair;
}

QJsonValue pageTime(const std::optional<QString>& time)
{
    return time ? QJsonValue(*time) : QJsonValue();
}

// An absent list and an empty one both mean no hidden days.
QList<int> pageDays(const std::optional<QList<qint64>>& days)
{
    QList<int> list;
    for (qint64 day : days.value_or(QList<qint64>()))
        list.append(int(day));
    return list;
}

// The id of an option is its minutes as plain digits, such as "45", which the default length's
// handler parses back into a number.
QList<MenuField::Option> pageLengthOptions(const QList<int>& lengths)
{
    QList<MenuField::Option> options;
    for (int minutes : lengths)
        options.append({ QString::number(minutes), minutesText(minutes) });
    return options;
}

} // namespace

PagePane::PagePane(CalendarModel& model, const Structure& structure, const AdminPage& page, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_structure(structure)
    , m_page(page)
    , m_passwordOn(page.hasPassword.value_or(false))
{
    setObjectName(u"pagePane"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The order matters: build takes starting values from m_shown, and showValues uses the
    // controls that build creates.
    m_shown = work();
    build();
    showValues();
}

pageedits::Shown PagePane::work() const
{
    // Without a model the pane still shows the page's and the structure's values, only with no
    // calendars to choose from, and with the resource kind offered only if the page already has
    // it.
    if (!m_model)
        return pageedits::worked(m_structure, m_page, {}, std::nullopt, false);
    return pageedits::worked(m_structure, m_page, m_model->calendars().calendarInfos(), m_model->calendars().google(),
        !m_model->workspaces().resources().isEmpty());
}

void PagePane::setPage(const Structure& structure, const AdminPage& page)
{
    m_structure = structure;
    m_page = page;
    // The filling is not skipped when the new Shown equals the old one, because showValues also
    // reads values straight from m_page, such as the title and the slug, that Shown does not
    // carry.
    m_shown = work();
    showValues();
}

// ---- The helpers every row saves through ----

void PagePane::save(const Change& change)
{
    // The draft is given a function and not a finished page, so an edit touches only its own
    // members and does not write back the rest of m_page, which may be older than the draft.
    if (m_model)
        m_model->settingsDrafts().draftPage(m_structure.id, m_page.stableId(), change);
}

void PagePane::setKey(const QString& key, const QJsonValue& value)
{
    // Captured by value, here and in the helpers below, so the change stays valid even if it is
    // run after this call has returned.
    save([key, value](QJsonObject& page) { page.insert(key, value); });
}

void PagePane::override(const QString& group, const QString& key, const std::optional<QJsonValue>& value)
{
    // The namespace is needed: inside the class a plain `override` would find this member function
    // and not the one that edits the JSON.
    save([group, key, value](QJsonObject& page) { pageedits::override(page, group, key, value); });
}

void PagePane::saveLengths(const QList<int>& lengths, std::optional<int> first)
{
    save([lengths, first](QJsonObject& page) { pageedits::saveLengths(page, lengths, first); });
}

void PagePane::saveHide(const QString& key, const std::optional<QJsonValue>& value)
{
    save([key, value](QJsonObject& page) { pageedits::saveHide(page, key, value); });
}

void PagePane::toggleDay(int day)
{
    // Starts from the days last shown and writes the whole list back. When the last hidden day is
    // tapped, an empty array is stored and the key stays.
    const QList<qint64> days = pageedits::toggledDay(m_shown.hide.weekdays.value_or(QList<qint64>()), day);
    QJsonArray array;
    for (qint64 d : days)
        array.append(d);
    saveHide(u"weekdays"_s, QJsonValue(array));
}

void PagePane::setPassword(const std::optional<QJsonValue>& value)
{
    // Three cases pass through here: text sets a new password, a JSON null removes the stored one,
    // and std::nullopt takes back a pending edit. The password travels as a patch of its own and
    // not through save.
    if (m_model)
        m_model->settingsDrafts().draftPagePatch(m_structure.id, m_page.stableId(), u"password"_s, value);
}

void PagePane::saveBookTo(const QString& key, const QString& value)
{
    save([key, value](QJsonObject& page) { pageedits::saveBookTo(page, key, value); });
}

// ---- Building ----

void PagePane::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    auto* card = new EditorCard(true);
    column->addWidget(card);
    buildDetails(card);
    auto* populate = new EditorSection(u"Populate Slots"_s, false);
    // The field's calls go to the same override helper as the rows below, so its limits land under
    // the page's "overrides".
    m_upTo = new PageUpTo(
        m_shown, [this](const QString& g, const QString& k, const std::optional<QJsonValue>& v) { override(g, k, v); });
    populate->addWidget(new EditorRow(u"Up to"_s, std::nullopt, false, m_upTo));
    card->addWidget(populate);
    buildPacing(card);
    buildLimits(card);
    buildBooking(card);
    buildLink(card);
    buildSlots(card);
    m_overrides = new OverridesSection(m_shown, m_overridesOpen,
        [this](const QString& g, const QString& k, const std::optional<QJsonValue>& v) { override(g, k, v); });
    // The section changes its own state when pressed; this only keeps a copy of it in the pane.
    connect(m_overrides, &OverridesSection::openChanged, this, [this](bool open) { m_overridesOpen = open; });
    card->addWidget(m_overrides);
}

void PagePane::buildDetails(EditorCard* card)
{
    auto* group = new EditorGroup(true);
    m_name = new TolvaValueField(QString(), m_page.title);
    connect(m_name, &TolvaValueField::saved, this, [this](const QString& text) {
        // An emptied name is not written, so the page keeps its title.
        if (!text.isEmpty())
            setKey(u"title"_s, text);
    });
    m_slug = new PrefixedField(u"/"_s, m_page.slug);
    connect(m_slug, &PrefixedField::saved, this, [this](const QString& text) {
        const QString slug = pageedits::normalisedSlug(text);
        // The check follows the normalising, because text such as "!!!" is not empty but its slug
        // is.
        if (!slug.isEmpty())
            setKey(u"slug"_s, slug);
    });
    group->addWidget(pageSideBySide({ new EditorRow(u"Name"_s, std::nullopt, false, m_name),
                                        new EditorRow(u"Slug"_s, std::nullopt, false, m_slug) },
        6, false));
    m_description = new EditorTextArea(m_page.description.value_or(QString()));
    // Unlike the name and the slug, the description may be emptied, and the empty text is stored.
    connect(
        m_description, &EditorTextArea::saved, this, [this](const QString& text) { setKey(u"description"_s, text); });
    group->addWidget(new EditorRow(u"Description"_s, std::nullopt, false, m_description));

    m_lengths = new LengthsField(pageedits::offeredLengths(m_shown.lengths), m_shown.lengths);
    // No default is named, so pageedits::saveLengths keeps the old one while it is still among the
    // lengths and otherwise takes the shortest.
    connect(m_lengths, &LengthsField::changed, this,
        [this](const QList<int>& lengths) { saveLengths(lengths, std::nullopt); });
    m_lengthsRow = new EditorRow(u"Lengths"_s, std::nullopt, false, m_lengths);
    group->addWidget(m_lengthsRow);
    m_default = new MenuField(pageLengthOptions(m_shown.lengths), std::nullopt, std::nullopt);
    connect(m_default, &MenuField::changed, this, [this](const QString& id) {
        bool ok = false;
        const int minutes = id.toInt(&ok);
        // The lengths last shown are written back unchanged; only the default differs.
        if (ok)
            saveLengths(m_shown.lengths, minutes);
    });
    m_defaultRow = new EditorRow(u"Default length"_s, std::nullopt, false, m_default);
    group->addWidget(m_defaultRow);
    m_allowLength = new SwitchRow(u"Allow length selection"_s, false, false, std::nullopt);
    connect(m_allowLength, &SwitchRow::changed, this, [this](bool on) {
        // Edits "auto" directly, since saveLengths would rewrite the lengths and the default as
        // well. The switch is visible only with two lengths or more, and pageedits::saveLengths
        // sets the member to false once fewer remain.
        save([on](QJsonObject& page) {
            QJsonObject lengths = page.value(u"auto"_s).isObject() ? page.value(u"auto"_s).toObject() : QJsonObject();
            lengths.insert(u"allowPreference"_s, on);
            page.insert(u"auto"_s, lengths);
        });
    });
    group->addWidget(m_allowLength);
    card->addWidget(group);
}

void PagePane::buildPacing(EditorCard* card)
{
    auto* pacing = new EditorSection(u"Pacing"_s, false);
    m_gap = new TolvaMinutesSlider(int(m_shown.gap), u"between bookings"_s);
    connect(m_gap, &TolvaMinutesSlider::saved, this,
        [this](int minutes) { override(u"pacing"_s, u"gapMinutes"_s, QJsonValue(minutes)); });
    pacing->addWidget(new EditorRow(u"Gap between bookings"_s, std::nullopt, false, m_gap));

    const std::optional<double> step = m_shown.slotStep ? std::optional(double(*m_shown.slotStep)) : std::nullopt;
    m_step = new UnitStepper(step, u" mins"_s, u"Length"_s, true, false, { 5, 1440 }, 5);
    // The value is stored in whole minutes, so 7.9 is written as 7.
    connect(m_step, &UnitStepper::saved, this, [this](std::optional<double> value) {
        // A cleared step gives the structure's back.
        override(u"limits"_s, u"slotStepMinutes"_s,
            value ? std::optional(QJsonValue(qint64(std::trunc(*value)))) : std::nullopt);
    });
    m_stepRow = new EditorRow(u"Start times every"_s, std::nullopt, false, m_step);
    m_notice = new UnitStepper(m_shown.minNotice, u" hours"_s, QString(), false, true, { 0, 8760 }, 1, 82);
    connect(m_notice, &UnitStepper::saved, this, [this](std::optional<double> value) {
        // A cleared notice writes nothing, unlike a cleared step. A typed 1.3 is stored as 1.25,
        // the nearest quarter of an hour.
        if (value)
            override(u"pacing"_s, u"minNoticeHours"_s, QJsonValue(pageedits::quarterHours(*value)));
    });
    pacing->addWidget(
        pageSideBySide({ m_stepRow, new EditorRow(u"Minimum notice"_s, std::nullopt, false, m_notice) }, 10, true));
    card->addWidget(pacing);
}

void PagePane::buildLimits(EditorCard* card)
{
    m_limits = new EditorSection(u"Limits"_s, false, m_shown.hide.on);
    // Only "on" is written, so the times and weekdays stay in the object and are there again when
    // the section is switched back on.
    connect(m_limits, &EditorSection::toggled, this, [this](bool on) { saveHide(u"on"_s, QJsonValue(on)); });
    m_after = new TimeOfDayField(m_shown.hide.after);
    connect(m_after, &TimeOfDayField::saved, this, [this](const std::optional<QString>& time) {
        // A cleared time removes the key; pageTime is called only with a time, so no JSON null is
        // stored here or for "before" below.
        saveHide(u"after"_s, time ? std::optional(pageTime(time)) : std::nullopt);
    });
    m_before = new TimeOfDayField(m_shown.hide.before);
    connect(m_before, &TimeOfDayField::saved, this, [this](const std::optional<QString>& time) {
        saveHide(u"before"_s, time ? std::optional(pageTime(time)) : std::nullopt);
    });
    m_limits->addWidget(pageSideBySide({ new EditorRow(u"Hide slots after"_s, std::nullopt, false, m_after),
                                           new EditorRow(u"Hide slots before"_s, std::nullopt, false, m_before) },
        10, true));
    m_days = new WeekdayPicker(pageDays(m_shown.hide.weekdays));
    connect(m_days, &WeekdayPicker::toggled, this, [this](int day) { toggleDay(day); });
    m_limits->addWidget(new EditorRow(u"Hide slots on"_s, std::nullopt, false, m_days));
    card->addWidget(m_limits);
}

void PagePane::buildBooking(EditorCard* card)
{
    auto* booking = new EditorSection(u"Booking"_s, false);
    // Created empty, like the resource menu below; showValues supplies the choices each time the
    // pane is filled.
    m_calendar = new MenuField({}, std::nullopt, std::nullopt, true);
    connect(m_calendar, &MenuField::changed, this, [this](const QString& id) { setKey(u"bookingsCalendarId"_s, id); });
    booking->addWidget(new EditorRow(u"Bookings calendar"_s, std::nullopt, false, m_calendar));

    auto* place = new QWidget;
    auto* stack = new QVBoxLayout(place);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    m_kind = new MenuField(m_shown.locationKinds, std::nullopt, m_shown.kind);
    connect(m_kind, &MenuField::changed, this, [this](const QString& kind) {
        // Looked up when the kind changes, not when the pane is built, so a resource added
        // meanwhile counts. pageedits::changeKind uses it only for the resource kind, and only if
        // the page holds no id yet.
        std::optional<QString> first;
        if (m_model && !m_model->workspaces().resources().isEmpty())
            first = m_model->workspaces().resources().first().id;
        save([kind, first](QJsonObject& page) { pageedits::changeKind(page, kind, first); });
    });
    m_resource = new MenuField({}, QList<MenuField::Group>(), std::nullopt);
    connect(m_resource, &MenuField::changed, this, [this](const QString& id) {
        // Replaces the whole target, so a name or details left from another kind go, just as they
        // do when pageedits::changeKind switches to a resource.
        setKey(u"bookTo"_s, QJsonObject { { u"kind"_s, u"resource"_s }, { u"resourceId"_s, id } });
    });
    m_placeName = new TolvaValueField(u"Name, shown on the booking page"_s, QString());
    // Empty text needs no check here or for the details: pageedits::saveBookTo removes the member.
    connect(m_placeName, &TolvaValueField::saved, this, [this](const QString& text) { saveBookTo(u"name"_s, text); });
    m_details = new TolvaValueField(u"Address, in the invite"_s, QString());
    connect(m_details, &TolvaValueField::saved, this, [this](const QString& text) { saveBookTo(u"details"_s, text); });
    // All four fields share one row, and showValues decides which are visible for the kind. The
    // casts give the braced list a single element type, without which the loop would not compile.
    for (QWidget* field : { static_cast<QWidget*>(m_kind), static_cast<QWidget*>(m_resource),
             static_cast<QWidget*>(m_placeName), static_cast<QWidget*>(m_details) })
        stack->addWidget(field);
    booking->addWidget(new EditorRow(u"Book to"_s, std::nullopt, false, place));

    m_confirmation = new SwitchRow(u"Require my confirmation"_s, m_shown.confirmation, false, std::nullopt);
    connect(m_confirmation, &SwitchRow::changed, this,
        [this](bool on) { override(u"limits"_s, u"requiresConfirmation"_s, QJsonValue(on)); });
    booking->addWidget(m_confirmation);
    card->addWidget(booking);
}

void PagePane::buildLink(EditorCard* card)
{
    auto* link = new EditorSection(u"Link"_s, false);
    m_link = new SwitchRow(u"Booking link"_s, true, false, std::nullopt);
    // The switch reads as "link on" while the page stores "linkOff", hence the negation here and
    // in showValues.
    connect(m_link, &SwitchRow::changed, this, [this](bool on) {
        if (m_model)
            m_model->settingsDrafts().draftPagePatch(m_structure.id, m_page.stableId(), u"linkOff"_s, QJsonValue(!on));
    });
    link->addWidget(m_link);
    m_passwordSwitch = new SwitchRow(u"Ask for a password"_s, m_passwordOn, false, std::nullopt);
    connect(m_passwordSwitch, &SwitchRow::changed, this, [this](bool on) {
        // The flag is set before showValues reads it below. The typed text is cleared from both
        // the member and the field, so a password typed before switching off does not come back
        // when the switch is turned on again.
        m_passwordOn = on;
        m_password.clear();
        m_passwordField->setText(QString());
        // Off on a page with a password removes it; anything else withdraws a typed one.
        if (!on && m_page.hasPassword.value_or(false))
            setPassword(QJsonValue(QJsonValue::Null));
        else
            setPassword(std::nullopt);
        // Called directly because the flag is the pane's own: the field has to appear or vanish
        // now, whether or not a new page arrives.
        showValues();
    });
    link->addWidget(m_passwordSwitch);
    m_passwordField = new TolvaTextField(u"Password"_s);
    m_passwordField->setObjectName(u"passwordField"_s);
    // Masked, and kept out of input methods' memories and suggestions.
    m_passwordField->editor()->setEchoMode(QLineEdit::Password);
    m_passwordField->editor()->setInputMethodHints(
        Qt::ImhSensitiveData | Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(m_passwordField, &TolvaTextField::textEdited, this, [this](const QString& text) {
        m_password = text;
        // Emptying the field takes back the typed password and does not remove a stored one; only
        // the switch does that.
        setPassword(text.isEmpty() ? std::nullopt : std::optional(QJsonValue(text)));
    });
    link->addWidget(m_passwordField);
    card->addWidget(link);
}

void PagePane::buildSlots(EditorCard* card)
{
    auto* slots = new EditorSection(u"Slots"_s, false);
    // The order is a contract with showValues, which addresses these rows as m_display[0] to
    // m_display[4]. A row added, removed or moved here needs the same change there.
    const QList<std::pair<QString, QString>> rows { { u"Show meeting location"_s, u"showLocation"_s },
        { u"Show meeting host"_s, u"showHost"_s }, { u"Show first name only"_s, u"hostFirstName"_s },
        { u"Show soonest available time"_s, u"showSoonest"_s }, { u"Show on booking page"_s, u"listed"_s } };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* row = new SwitchRow(rows[i].first, false, false, std::nullopt);
        // Copied for the lambda, since `rows` is gone once this method returns.
        const QString key = rows[i].second;
        connect(row, &SwitchRow::changed, this, [this, key](bool on) { setKey(key, QJsonValue(on)); });
        // The last row sits in a holder with 6 pixels above it to set it apart; m_display still
        // gets the row itself, not the holder.
        if (i == rows.size() - 1) {
            auto* spaced = new QWidget;
            auto* holder = new QVBoxLayout(spaced);
            holder->setContentsMargins(0, 6, 0, 0);
            holder->addWidget(row);
            slots->addWidget(spaced);
        } else {
            slots->addWidget(row);
        }
        m_display.append(row);
    }
    card->addWidget(slots);
}

// ---- Showing the values of one drawing ----

void PagePane::showValues()
{
    const pageedits::Shown& shown = m_shown;
    m_name->setValue(m_page.title);
    m_slug->setValue(m_page.slug);
    m_description->setValue(m_page.description.value_or(QString()));

    // A default and a choice of length mean something only with at least two lengths, so both rows
    // hide for a single one and whenever the mode is not automatic.
    const bool several = shown.automatic && shown.lengths.size() >= 2;
    m_lengthsRow->setVisible(shown.automatic);
    // The options contain the current lengths as well as the fixed ones, so each selected length
    // has an option to mark.
    m_lengths->setOptions(pageedits::offeredLengths(shown.lengths));
    m_lengths->setSelected(shown.lengths);
    m_defaultRow->setVisible(several);
    m_allowLength->setVisible(several);
    m_default->setOptions(pageLengthOptions(shown.lengths), std::nullopt);
    std::optional<QString> chosen;
    // A default without a number of minutes leaves the menu with nothing selected.
    if (m_page.autoLengths)
        if (const std::optional<qint64> minutes = m_page.autoLengths->defaultLength.minutes())
            chosen = QString::number(*minutes);
    m_default->setSelected(chosen);
    m_allowLength->setOn(m_page.autoLengths && m_page.autoLengths->allowPreference);

    m_upTo->setShown(shown);
    m_gap->setValue(int(shown.gap));
    m_stepRow->setVisible(shown.automatic);
    m_step->setValue(shown.slotStep ? std::optional(double(*shown.slotStep)) : std::nullopt);
    m_notice->setValue(shown.minNotice);
    // The exact comparison works because quarters of an hour have exact double values: 1.0 reads
    // "hour", while 0.75 and 1.25 read "hours".
    m_notice->setSuffix(shown.minNotice == 1.0 ? u" hour"_s : u" hours"_s);

    m_limits->setOn(shown.hide.on);
    m_after->setValue(shown.hide.after);
    m_before->setValue(shown.hide.before);
    m_days->setSelected(pageDays(shown.hide.weekdays));
    const std::optional<RGB> colour = m_structure.rgb();
    // Without a colour the picker is given none, which also clears one set by an earlier
    // structure.
    m_days->setColor(colour ? std::optional(toColor(*colour)) : std::nullopt);

    m_calendar->setOptions(shown.bookingsCalendars, std::nullopt);
    m_calendar->setDisabled(shown.bookingsCalendars.isEmpty());
    // The page's calendar goes first, then the structure's, then the first one offered. The last
    // step only chooses what the menu shows; m_page is not changed by it.
    std::optional<QString> calendar
        = m_page.bookingsCalendarId ? m_page.bookingsCalendarId : m_structure.bookingsCalendarId;
    if (!calendar && !shown.bookingsCalendars.isEmpty())
        calendar = shown.bookingsCalendars.first().id;
    m_calendar->setSelected(calendar);
    m_kind->setOptions(shown.locationKinds, std::nullopt);
    m_kind->setSelected(shown.kind);
    const bool resource = shown.kind == u"resource"_s;
    m_resource->setVisible(resource);
    // The choices are needed only while the menu is visible, and they come from the model, so both
    // conditions must hold.
    if (resource && m_model) {
        QList<MenuField::Group> groups;
        for (const Workspace& workspace : m_model->workspaces().workspaces()) {
            // Skipped so that the menu has no group without entries.
            if (workspace.resources.isEmpty())
                continue;
            MenuField::Group group { workspace.name, {} };
            for (const Resource& r : workspace.resources)
                group.options.append({ r.id, r.name });
            groups.append(group);
        }
        m_resource->setOptions({}, groups);
        m_resource->setSelected(m_page.bookTo ? m_page.bookTo->resourceId : std::nullopt);
    }
    // The kind decides the fields: custom shows the name and the details, in-person only the
    // details, video neither, and resource the menu above instead.
    m_placeName->setVisible(shown.kind == u"custom"_s);
    m_placeName->setValue(m_page.bookTo ? m_page.bookTo->name.value_or(QString()) : QString());
    m_details->setVisible(shown.kind != u"video"_s && !resource);
    m_details->editor()->setPlaceholderText(shown.kind == u"in-person"_s ? u"Address"_s : u"Address, in the invite"_s);
    m_details->setValue(m_page.bookTo ? m_page.bookTo->details.value_or(QString()) : QString());
    m_confirmation->setOn(shown.confirmation);

    m_link->setOn(!m_page.linkOff.value_or(false));
    m_passwordSwitch->setOn(m_passwordOn);
    // Follows the pane's switch and not the page's flag, so the field stays open for typing on a
    // page that has no password yet.
    m_passwordField->setVisible(m_passwordOn);
    // The page tells only whether a password is set, so the placeholder has to say so; the field
    // itself stays empty until someone types.
    m_passwordField->editor()->setPlaceholderText(
        m_page.hasPassword.value_or(false) ? u"Set · type to change"_s : u"Password"_s);

    // An absent member has its own default for each row: location, host and listing count as on,
    // first name only and soonest time as off.
    m_display[0]->setOn(m_page.showLocation.value_or(true));
    m_display[1]->setOn(m_page.showHost.value_or(true));
    m_display[2]->setOn(m_page.hostFirstName.value_or(false));
    // Disabled only when the host is explicitly hidden; an absent value counts as shown, as two
    // lines above, so the row stays usable.
    m_display[2]->setDisabled(m_page.showHost == std::optional(false));
    m_display[3]->setOn(m_page.showSoonest.value_or(false));
    m_display[4]->setOn(m_page.listed.value_or(true));

    // The section compares this with what it last showed and does nothing when they are equal.
    m_overrides->setShown(shown);
}
