// The display preferences kept on this machine: event styles, text size, grounds, corners, appearance,
// layer displays, bookings marquees and grid lines over events.
#include "model/preferences/PreferencesSection.h"

#include "model/core/CalendarModel.h"
#include "records/Structure.h"

#include "base/DefaultsReports.h"

using namespace Qt::StringLiterals;

namespace {

// A list of one text reads back from the settings file as that text.
QStringList storedList(const Defaults& defaults, const QString& key)
{
    const QVariant stored = defaults.value(key);
    if (stored.typeId() == QMetaType::QString)
        return { stored.toString() };
    if (stored.typeId() == QMetaType::QStringList || stored.typeId() == QMetaType::QVariantList)
        return stored.toStringList();
    return {};
}

QSet<QString> storedSet(const Defaults& defaults, const QString& key)
{
    const QStringList ids = storedList(defaults, key);
    return QSet<QString>(ids.cbegin(), ids.cend());
}

const QString kStylePrefix = u"eventStyle."_s;
const QString kDisplayPrefix = u"structureDisplay."_s;
const QString kMarqueePrefix = u"bookingsMarquee."_s;

} // namespace

PreferencesSection::PreferencesSection(CalendarModel& core, Defaults defaults)
    : ModelSection(core)
    , m_defaults(std::move(defaults))
{
    // Told on the model's thread, after the turn that wrote (a write as the
    // model goes never reaches it).
    m_settingsReports = QObject::connect(
        &Defaults::reports(), &DefaultsReports::reported, &core,
        [this](const QString&, const QString& failure) { settingsWriteReported(failure); }, Qt::QueuedConnection);
}

PreferencesSection::~PreferencesSection()
{
    QObject::disconnect(m_settingsReports);
    // A record still waiting (or on its way) when the model goes is not lost:
    // its server is marked, so the next read there sends this machine's values.
    if (m_displayPrefsSend)
        setDisplayPrefsUnsent(Account::of(m_displayPrefsSend->api.origin, m_displayPrefsSend->api.key), true);
}

QString PreferencesSection::settingsFailureText(const QString& failure)
{
    return u"Settings couldn’t be saved on this computer ("_s + failure
        + u"). They’re kept and saved with the next change."_s;
}

void PreferencesSection::settingsWriteReported(const QString& failure)
{
    if (failure.isEmpty()) {
        // On disk again: the failure's error goes, unless another replaced it.
        if (m_settingsFailure && core().error() == m_settingsFailure)
            core().setError(std::nullopt);
        m_settingsFailure.reset();
        return;
    }
    m_settingsFailure = settingsFailureText(failure);
    core().setError(m_settingsFailure);
}

// Initial values, read as the model is made; no change effect runs for them.
void PreferencesSection::readStored()
{
    m_eventTextSize = eventTextSize::current();
    m_blackDark = false;
    m_translucentSidebar = m_defaults.boolean(u"translucentSidebar"_s).value_or(false);
    m_extraRoundedCorners = m_defaults.value(u"extraRoundedCorners"_s).typeId() == QMetaType::Bool
        ? m_defaults.value(u"extraRoundedCorners"_s).toBool()
        : m_defaults.string(u"extraRoundedCorners"_s) != u"false"_s;
    m_appearance = appAppearance::saved();
    m_hiddenCalendars = storedSet(m_defaults, u"hiddenCalendars"_s);
    m_sidebarHidden = storedSet(m_defaults, u"sidebarHidden"_s);
    m_hiddenStructures = storedSet(m_defaults, u"hiddenStructures"_s);
    m_calendarOrder = storedList(m_defaults, u"calendarOrder"_s);
    m_hiddenFolded = m_defaults.boolean(u"hiddenFolded"_s).value_or(true);
}

void PreferencesSection::bumpStyle()
{
    // Anything that changes how events are drawn: the views redraw on the mark.
    mark(ModelField::StyleVersion);
}

void PreferencesSection::setEventTextSize(::EventTextSize size)
{
    store(m_eventTextSize, size, ModelField::EventTextSize);
    m_defaults.set(u"eventTextSize"_s, rawValue(m_eventTextSize));
    eventTextSize::setCurrent(m_eventTextSize);
}

void PreferencesSection::setBlackDark(bool on)
{
    store(m_blackDark, on, ModelField::BlackDark);
    m_defaults.set(u"blackDark"_s, m_blackDark);
    if (m_displayHost)
        m_displayHost->setBlackDark(m_blackDark);
    bumpStyle();
}

void PreferencesSection::setTranslucentSidebar(bool on)
{
    store(m_translucentSidebar, on, ModelField::TranslucentSidebar);
    m_defaults.set(u"translucentSidebar"_s, m_translucentSidebar);
    if (m_displayHost)
        m_displayHost->setTranslucent(m_translucentSidebar);
    bumpStyle();
    if (m_displayHost)
        m_displayHost->placeAll();
}

void PreferencesSection::setExtraRoundedCorners(bool on)
{
    store(m_extraRoundedCorners, on, ModelField::ExtraRoundedCorners);
    m_defaults.set(u"extraRoundedCorners"_s, m_extraRoundedCorners);
    if (m_displayHost) {
        m_displayHost->setExtraRounded(m_extraRoundedCorners);
        m_displayHost->placeAll();
    }
}

void PreferencesSection::setAppearance(AppAppearance appearance)
{
    store(m_appearance, appearance, ModelField::Appearance);
    m_defaults.set(u"appearance"_s, toString(m_appearance));
    if (m_displayHost)
        m_displayHost->applyAppearance(int(appAppearance::effective(m_appearance)));
}

bool PreferencesSection::gridOverEvents() const
{
    return m_defaults.boolean(u"gridOverEvents"_s).value_or(false);
}

void PreferencesSection::setGridOverEvents(bool on)
{
    m_defaults.set(u"gridOverEvents"_s, on);
    bumpStyle();
}

EventStyle PreferencesSection::style(StyleContext context) const
{
    const QString raw = m_defaults.string(kStylePrefix + toString(context)).value_or(QString());
    return fromString<EventStyle>(raw).value_or(defaultStyle(context));
}

void PreferencesSection::setStyle(EventStyle style, StyleContext context)
{
    m_defaults.set(kStylePrefix + toString(context), toString(style));
    bumpStyle();
}

StructureDisplay PreferencesSection::display(const QString& id, const std::optional<Structure>& structure) const
{
    if (id.startsWith(CalendarModel::peopleLayerPrefix()))
        return StructureDisplay::Marquee;
    const QString raw = m_defaults.string(kDisplayPrefix + id).value_or(QString());
    if (const auto stored = fromString<StructureDisplay>(raw))
        return *stored;
    return defaultDisplay(structure);
}

StructureDisplay PreferencesSection::defaultDisplay(const std::optional<Structure>& structure)
{
    return structure && structure->mode == u"manual"_s ? StructureDisplay::Marquee : StructureDisplay::Stripes;
}

void PreferencesSection::setDisplay(StructureDisplay display, const QString& id, const QSet<QString>& marquees)
{
    m_defaults.set(kDisplayPrefix + id, toString(display));
    bumpStyle();
    displayPrefsChanged();
    // The layer is a marquee now; the others are drawn as they were.
    if (display == StructureDisplay::Marquee && !m_hiddenStructures.contains(id))
        setShown(true, id, QSet<QString>(marquees) << id);
}

bool PreferencesSection::bookingsAsMarquee(const QString& resourceId) const
{
    return m_defaults.boolean(kMarqueePrefix + resourceId).value_or(false);
}

void PreferencesSection::setBookingsAsMarquee(bool on, const QString& resourceId)
{
    m_defaults.set(kMarqueePrefix + resourceId, on);
    bumpStyle();
    displayPrefsChanged();
}
