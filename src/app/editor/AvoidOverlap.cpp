/*
 * Lets the user pick the calendars that availability avoids, either as a feature's own list or by
 * way of the account's settings. The checklist derives its options from the model and translates
 * between the stored value, which may be "all", and the plain id list the select works with. The
 * field swaps the checklist and a settings button above its switch. Choices travel outward as
 * signals and count only once the owner passes them back through setSelected() or set().
 */
#include "app/editor/AvoidOverlap.h"

#include "app/pages/SettingsTab.h"
#include "model/calendars/CalendarsSection.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/preferences/AvoidOverlapSection.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/TolvaFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void openAvoidOverlap(CalendarModel& model)
{
    // The tab is chosen first, so the sheet already has it when it opens. The test below keeps
    // toggle() from acting on settings that are open.
    SettingsPage::shared().setTab(SettingsTab::avoidOverlap);
    if (model.sheet() != Sheet::Settings)
        model.navigation().toggle(Sheet::Settings);
}

// ---- The checklist ----

AvoidCalendarsSelect::Noun AvoidCalendarsSelect::defaultNoun()
{
    return { u"calendar"_s, u"calendars"_s };
}

AvoidCalendarsSelect::Options AvoidCalendarsSelect::options(const CalendarModel& model)
{
    Options options;
    const QSet<QString> hidden = model.preferences().sidebarHidden();
    for (const CalendarInfo& info : model.calendars().calendarInfos()) {
        if (!model.avoidOverlap().dodgeable(info))
            continue;
        const SEOption option { info.id, info.summary, RGB::fromHex(info.backgroundColor) };
        (hidden.contains(info.id) ? options.hidden : options.shown).append(option);
        // Both groups feed this one list, so "all" covers calendars hidden from the sidebar too.
        options.ids.append(info.id);
    }
    return options;
}

QStringList AvoidCalendarsSelect::chosen(const StructureSettings::CalendarIds& selected, const QStringList& avoidable)
{
    // Explicit ids go out unfiltered and may name calendars that can no longer be avoided;
    // result() filters them once the user changes something.
    return selected.isAll() ? avoidable : selected.ids();
}

StructureSettings::CalendarIds AvoidCalendarsSelect::result(const QStringList& picked, const QStringList& avoidable)
{
    QStringList kept;
    for (const QString& id : picked)
        if (avoidable.contains(id))
            kept.append(id);
    // With a, b and c avoidable, picking a, x and c gives some(a, c), and picking all three gives
    // "all". The empty test matters because 0 kept of 0 avoidable would otherwise also turn into
    // "all".
    if (!avoidable.isEmpty() && kept.size() == avoidable.size())
        return StructureSettings::CalendarIds::all();
    return StructureSettings::CalendarIds::some(kept);
}

AvoidCalendarsSelect::AvoidCalendarsSelect(
    CalendarModel& model, const StructureSettings::CalendarIds& selected, const Noun& noun, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_selected(selected)
    , m_noun(noun)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
    using F = CalendarModel::Field;
    model.observe(this, { F::CalendarInfos, F::SidebarHidden, F::Google }, [this] { rebuild(); });
}

void AvoidCalendarsSelect::rebuild()
{
    if (!m_model)
        return;
    const Options now = options(*m_model);
    const QStringList picked = chosen(m_selected, now.ids);
    // The same calendars keep the select (and its open list).
    if (m_select && now == m_options) {
        // The model also reports changes that leave the options equal; rebuilding for those would
        // close a list the user has open.
        m_select->setSelected(picked);
        return;
    }
    m_options = now;
    delete m_select;
    m_select = new SECountSelect(now.shown, now.hidden, picked, m_noun, now.ids.isEmpty());
    // The pick is reported and not stored in m_selected. The avoidable ids are read when the
    // signal comes, so they match the options now on show.
    connect(m_select, &SECountSelect::changed, this,
        [this](const QStringList& list) { Q_EMIT changed(result(list, m_options.ids)); });
    m_layout->addWidget(m_select);
}

void AvoidCalendarsSelect::setSelected(const StructureSettings::CalendarIds& selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (m_select)
        m_select->setSelected(chosen(selected, m_options.ids));
}

// ---- The override field ----

AvoidOverlapField::AvoidOverlapField(CalendarModel& model, const QString& name, bool own,
    const StructureSettings::CalendarIds& selected, const AvoidCalendarsSelect::Noun& noun, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_own(own)
    , m_selected(selected)
    , m_noun(noun)
    , m_column(new QVBoxLayout(this))
    , m_label(new TolvaLabel(
          u"Override for \u201c"_s + name + u"\u201d"_s, TolvaFont::label(),
          [](const TolvaPalette& palette) { return palette.label(); }, TolvaLabel::Lines::OneCut))
    , m_switch(new TolvaSwitch(own, TolvaSwitch::Size::compact))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    m_column->addLayout(row);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The owner may call set() while the signal is being emitted, so m_own is compared only
    // afterwards: by then it holds the owner's decision.
    connect(m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) {
        Q_EMIT ownChanged(on);
        // An owner that keeps the old value leaves the switch showing it.
        if (m_own != on)
            m_switch->setOn(m_own);
    });
    showTop();
}

void AvoidOverlapField::showTop()
{
    // At most one of the checklist and the button exists at a time. Each is deleted and its
    // pointer nulled before the other is made, since the raw pointers decide what has to be built
    // and are returned by the accessors.
    if (m_own) {
        delete m_settings;
        m_settings = nullptr;
        if (!m_checklist) {
            m_checklist = new AvoidCalendarsSelect(*m_model, m_selected, m_noun);
            connect(m_checklist, &AvoidCalendarsSelect::changed, this, &AvoidOverlapField::changed);
            // Index 0 places it above the switch row, which was added to the column first.
            m_column->insertWidget(0, m_checklist);
        }
        m_checklist->setSelected(m_selected);
        return;
    }
    delete m_checklist;
    m_checklist = nullptr;
    if (!m_settings) {
        m_settings = new TolvaButton(u"Go to Settings"_s, TolvaButtonKind::secondary, false, true);
        connect(m_settings, &QAbstractButton::clicked, this, [this] {
            if (m_model)
                openAvoidOverlap(*m_model);
        });
        m_column->insertWidget(0, m_settings);
    }
}

void AvoidOverlapField::set(bool own, const StructureSettings::CalendarIds& selected)
{
    // Stored before showTop() runs, which builds or updates the checklist from it.
    m_selected = selected;
    if (own != m_own) {
        m_own = own;
        // After a user's click the switch already stands where the owner wants it; it is moved
        // only when the change came from elsewhere.
        if (m_switch->isOn() != own)
            m_switch->setOn(own);
    }
    showTop();
}
