/*
 * Shows the user's sharing record in a column of sections and writes each change back to the
 * model. A control's signal goes through the edit helper, which hands people().setSharing() a
 * small function that alters the record. The model's notice then runs refresh(), which fills the
 * controls from the record again, so the record and not the control holds the truth. HourField
 * follows the same pattern: it reports a new text and waits for setValue().
 */
#include "app/settings/SharingSettings.h"
#include "base/Clock.h"

#include "app/editor/AvoidOverlap.h"
#include "app/pages/SettingsTab.h"
#include "app/people/PeopleView.h"
#include "app/settings/SettingsChoices.h"
#include "model/core/CalendarModel.h"
#include "model/people/PeopleSection.h"
#include "model/structures/StructuresSection.h"
#include "phrase/WhenTyping.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaOptionsDropdown.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/fields/SwitchRow.h"
#include "ui/settings/SEBox.h"
#include "ui/settings/SEMultiSelect.h"
#include "ui/style/TolvaFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The base is built before m_moment is set, so it gets date(value) directly; date() is static and
// needs no finished object. The lambdas read m_moment and must not be called before construction
// is through.
HourField::HourField(const QString& value, QWidget* parent)
    : TimeField(
        date(value), quarters(date(value), Calendar()), std::nullopt, Calendar(),
        [this](const QString& typed) -> std::optional<QDateTime> {
            // This one only reads the typed text and reports nothing, unlike the next one, which
            // takes the result over.
            const std::optional<WhenTyping::TypedStart> read = WhenTyping::start(typed, m_moment, Calendar());
            return read ? std::optional(read->start) : std::nullopt;
        },
        [this](const QString& typed) {
            // Text that cannot be read as a time emits no signal, so the value in the record
            // stays.
            if (const std::optional<WhenTyping::TypedStart> read = WhenTyping::start(typed, m_moment, Calendar()))
                take(read->start);
        },
        [this](const QDateTime& picked) { take(picked); }, parent)
    , m_moment(date(value))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// m_moment is left alone here. With the field at 08:00, picking 09:30 emits "09:30", the edit
// helper puts it into the record, and the next refresh() brings it back through setValue().
void HourField::take(const QDateTime& moment)
{
    Q_EMIT changed(text(moment));
}

QDateTime HourField::date(const QString& text)
{
    // Today's date by the application's clock carries the typed hour.
    const QDateTime now = Clock::shared().now().toLocalTime();
    const QDateTime moment(now.date(), settingschoices::hourFieldTime(text));
    // A moment that Qt calls invalid, as a local time skipped by a clock change can be, gives way
    // to the current one, so the field still has something to show.
    return moment.isValid() ? moment : now;
}

// The date is dropped, so a moment on another day gives just its time of day.
QString HourField::text(const QDateTime& moment)
{
    return settingschoices::hourFieldText(moment.time());
}

// m_moment changes before setTime(), so the next typed text is read against the moment on show.
// The quarter hours are worked out again for that moment.
void HourField::setValue(const QString& value)
{
    m_moment = date(value);
    setTime(m_moment, quarters(m_moment, Calendar()), std::nullopt, Calendar());
}

namespace {

QList<SEOption> sharingSettingsStructures(const CalendarModel& model)
{
    QList<SEOption> options;
    // A structure with a resourceId is left out and cannot be chosen as work or non-work time.
    for (const Structure& structure : model.structures().list())
        if (!structure.resourceId)
            options.append({ structure.id, structure.name, structure.rgb() });
    return options;
}

} // namespace

// The values given to the controls here last only until refresh() runs at the end and puts the
// record's values in. The signals are connected before that.
SharingSettings::SharingSettings(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_group(new QWidget)
    , m_work(new SEMultiSelect(sharingSettingsStructures(model), {}, false, u"Availabilities"_s))
    , m_mode(
          new TolvaSegmented({ { u"availabilities"_s, u"Availabilities"_s }, { u"outsideWork"_s, u"Outside work"_s } },
              u"availabilities"_s))
    , m_availabilities(new QWidget)
    , m_nonWork(new SEMultiSelect(sharingSettingsStructures(model), {}, false, u"Availabilities"_s))
    , m_subtract(new SwitchRow(u"Subtract work availability"_s, true, false, std::nullopt))
    , m_outside(new QWidget)
    , m_dayStart(new HourField(u"08:00"_s))
    , m_dayEnd(new HourField(u"22:00"_s))
    , m_dodge(new AvoidOverlapField(model, title(SettingsTab::calendarSharing), false,
          StructureSettings::CalendarIds::all(), { u"Calendar"_s, u"Calendars"_s }))
    , m_horizon(new TolvaOptionsDropdown({}, QString()))
    , m_findable(new SwitchRow(u"By username or email"_s, true, false, std::nullopt))
{
    setObjectName(u"sharingSettings"_s);
    // The multi-selects stand among the editors' fields, not on a settings card.
    m_work->box()->setGround(PaletteColour(&TolvaPalette::field));
    m_nonWork->box()->setGround(PaletteColour(&TolvaPalette::field));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All sections stand inside m_group, so a single setEnabled() in refresh() locks or frees them
    // together.
    outer->addWidget(m_group);
    auto* layout = new QVBoxLayout(m_group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);

    auto* work = new EditorSection(u"Work hours"_s, true);
    work->addWidget(m_work);
    layout->addWidget(work);

    auto* nonWork = new EditorSection(u"Non-work hours"_s);
    nonWork->addWidget(m_mode);
    // This part and m_outside both stand under the mode switch; refresh() shows one and hides the
    // other.
    auto* availabilities = new QVBoxLayout(m_availabilities);
    availabilities->setContentsMargins(0, 0, 0, 0);
    availabilities->addWidget(m_nonWork);
    availabilities->addWidget(m_subtract);
    nonWork->addWidget(m_availabilities);
    auto* outside = new QHBoxLayout(m_outside);
    outside->setContentsMargins(0, 0, 0, 0);
    outside->setSpacing(6);
    outside->addWidget(m_dayStart);
    outside->addWidget(new TolvaLabel(
        u"\u2013"_s, TolvaFont::label(), [](const TolvaPalette& palette) { return palette.caption(); },
        TolvaLabel::Lines::OneWhole));
    outside->addWidget(m_dayEnd);
    outside->addStretch(1);
    nonWork->addWidget(m_outside);
    layout->addWidget(nonWork);

    auto* dodge = new EditorSection(u"Dodge events from"_s);
    dodge->addWidget(m_dodge);
    layout->addWidget(dodge);
    auto* horizon = new EditorSection(u"How far ahead"_s);
    horizon->addWidget(m_horizon);
    layout->addWidget(horizon);
    auto* findable = new EditorSection(u"Findable"_s);
    findable->addWidget(m_findable);
    layout->addWidget(findable);
    auto* friends = new EditorSection(u"Friends"_s);
    friends->addWidget(new SharingFriends(model));
    layout->addWidget(friends);

    QPointer<CalendarModel> guarded = m_model;
    // Takes a function instead of a finished record, so each control names only its own field and
    // the others stay as the model has them. The slots capture the helper by value, since it is a
    // local of the constructor. Without a connection the change is dropped.
    const auto edit = [guarded](std::function<void(PeopleSharing&)> change) {
        if (guarded && guarded->connection())
            guarded->people().setSharing(change);
    };
    connect(m_work, &SEMultiSelect::changed, this,
        [edit](const QStringList& ids) { edit([ids](PeopleSharing& s) { s.workIds = ids; }); });
    connect(m_mode, &TolvaSegmented::chosen, this, [edit](const QVariant& value) {
        // Any value other than "outsideWork" counts as availabilities. refresh() selects by the
        // same two words, so they have to agree.
        const auto mode = value.toString() == u"outsideWork"_s ? PeopleSharing::NonWorkMode::outsideWork
                                                               : PeopleSharing::NonWorkMode::availabilities;
        edit([mode](PeopleSharing& s) { s.nonWorkMode = mode; });
    });
    connect(m_nonWork, &SEMultiSelect::changed, this,
        [edit](const QStringList& ids) { edit([ids](PeopleSharing& s) { s.nonWorkIds = ids; }); });
    connect(m_subtract, &SwitchRow::changed, this,
        [edit](bool on) { edit([on](PeopleSharing& s) { s.subtractWork = on; }); });
    connect(m_dayStart, &HourField::changed, this,
        [edit](const QString& text) { edit([text](PeopleSharing& s) { s.dayStart = text; }); });
    connect(m_dayEnd, &HourField::changed, this,
        [edit](const QString& text) { edit([text](PeopleSharing& s) { s.dayEnd = text; }); });
    connect(m_dodge, &AvoidOverlapField::ownChanged, this,
        [edit](bool own) { edit([own](PeopleSharing& s) { s.busyOwn = own; }); });
    connect(m_dodge, &AvoidOverlapField::changed, this, [edit](const StructureSettings::CalendarIds& ids) {
        // "All" is kept as a flag with an empty list, while two chosen calendars give busyAll
        // false and two ids. refresh() looks at busyIds only when busyAll is false.
        edit([ids](PeopleSharing& s) {
            s.busyAll = ids.isAll();
            s.busyIds = ids.isAll() ? QStringList() : ids.ids();
        });
    });
    connect(m_horizon, &TolvaOptionsDropdown::chosen, this, [edit](const QString& id) {
        // toLongLong() returns 0 for text that is no number; without the test such an id would be
        // stored as a horizon of 0 days.
        bool ok = false;
        const qint64 days = id.toLongLong(&ok);
        if (ok)
            edit([days](PeopleSharing& s) { s.horizonDays = days; });
    });
    connect(m_findable, &SwitchRow::changed, this,
        [edit](bool on) { edit([on](PeopleSharing& s) { s.discoverable = on; }); });

    using F = CalendarModel::Field;
    // The connection is followed too, because live() depends on it and the controls must lock when
    // it goes.
    model.observe(this, { F::People, F::Connection }, [this] { refresh(); });
    // Shows what the model already holds, without waiting for the reload below to answer.
    refresh();
    // Read again each time the page is shown.
    model.people().reloadPeople(true);
}

// Editing needs a record that has been read as well as a connection. The edit helper tests the
// connection again for itself.
bool SharingSettings::live() const
{
    return m_model && m_model->people().sharing() && m_model->connection();
}

// Before the record is read, the controls show the defaults of PeopleSharing, and live() keeps
// them disabled. These setters must not emit the signals meant for the user's changes, or each
// refresh would write the record back.
void SharingSettings::refresh()
{
    if (!m_model)
        return;
    const PeopleSharing sharing = m_model->people().sharing().value_or(PeopleSharing());
    m_work->setSelected(sharing.workIds);
    m_nonWork->setSelected(sharing.nonWorkIds);
    const bool outside = sharing.nonWorkMode == PeopleSharing::NonWorkMode::outsideWork;
    m_mode->setSelection(outside ? u"outsideWork"_s : u"availabilities"_s);
    // The two parts swap by visibility alone, so the hidden one keeps its values, and both are
    // filled on each refresh.
    m_availabilities->setVisible(!outside);
    m_outside->setVisible(outside);
    m_subtract->setOn(sharing.subtractWork);
    m_dayStart->setValue(sharing.dayStart);
    m_dayEnd->setValue(sharing.dayEnd);
    m_dodge->set(sharing.busyOwn,
        sharing.busyAll ? StructureSettings::CalendarIds::all()
                        : StructureSettings::CalendarIds::some(sharing.busyIds));
    QList<TolvaOptionsDropdown::Option> horizons;
    // The choices are worked out for the current number of days, so they are replaced before the
    // selection is set. A horizon of 45 is selected as "45", which the chosen handler turns back
    // into 45.
    for (const settingschoices::Option& option : settingschoices::horizonOptions(sharing.horizonDays))
        horizons.append({ option.id, option.label });
    m_horizon->setOptions(horizons);
    m_horizon->setSelected(QString::number(sharing.horizonDays));
    m_findable->setOn(sharing.discoverable);
    m_group->setEnabled(live());
}
