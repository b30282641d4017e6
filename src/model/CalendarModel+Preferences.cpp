// CalendarModel: the display preferences kept on this machine: event styles, text size, grounds,
// corners, appearance, layer displays, bookings marquees and grid lines over events.
#include "model/CalendarModel.h"

using namespace Qt::StringLiterals;

namespace {

// Saved choices are found by prefix plus context or id, so a changed prefix leaves earlier choices
// unread.
const QString kStylePrefix = u"eventStyle."_s;
const QString kDisplayPrefix = u"structureDisplay."_s;
const QString kMarqueePrefix = u"bookingsMarquee."_s;

} // namespace

// Initial values, read as the model is made; no change effect runs for them.
void CalendarModel::readDisplayPreferences()
{
    m_eventTextSize = eventTextSize::current();
    m_blackDark = false;
    m_translucentSidebar = m_defaults.boolean(u"translucentSidebar"_s).value_or(false);
    // On unless switched off: a stored boolean decides directly, otherwise only the text "false"
    // turns it off. A missing value therefore means on.
    m_extraRoundedCorners = m_defaults.value(u"extraRoundedCorners"_s).typeId() == QMetaType::Bool
        ? m_defaults.value(u"extraRoundedCorners"_s).toBool()
        : m_defaults.string(u"extraRoundedCorners"_s) != u"false"_s;
    m_appearance = appAppearance::saved();
}

// Keeps the field, the saved preference and the current size in step; `readDisplayPreferences`
// starts from the last of these.
void CalendarModel::setEventTextSize(::EventTextSize size)
{
    store(m_eventTextSize, size, Field::EventTextSize);
    m_defaults.set(u"eventTextSize"_s, rawValue(m_eventTextSize));
    eventTextSize::setCurrent(m_eventTextSize);
}

void CalendarModel::setBlackDark(bool on)
{
    store(m_blackDark, on, Field::BlackDark);
    m_defaults.set(u"blackDark"_s, m_blackDark);
    if (m_displayHost)
        m_displayHost->setBlackDark(m_blackDark);
    // The number itself means nothing. Raising it gives `store` a new value on each call, even if
    // the preference was set to what it already was.
    store(m_styleVersion, m_styleVersion + 1, Field::StyleVersion);
}

void CalendarModel::setTranslucentSidebar(bool on)
{
    store(m_translucentSidebar, on, Field::TranslucentSidebar);
    m_defaults.set(u"translucentSidebar"_s, m_translucentSidebar);
    if (m_displayHost)
        m_displayHost->setTranslucent(m_translucentSidebar);
    store(m_styleVersion, m_styleVersion + 1, Field::StyleVersion);
    // Placed last, when the host has the new setting and the style version has moved on.
    if (m_displayHost)
        m_displayHost->placeAll();
}

void CalendarModel::setExtraRoundedCorners(bool on)
{
    store(m_extraRoundedCorners, on, Field::ExtraRoundedCorners);
    m_defaults.set(u"extraRoundedCorners"_s, m_extraRoundedCorners);
    if (m_displayHost) {
        m_displayHost->setExtraRounded(m_extraRoundedCorners);
        m_displayHost->placeAll();
    }
}

void CalendarModel::setAppearance(AppAppearance appearance)
{
    store(m_appearance, appearance, Field::Appearance);
    m_defaults.set(u"appearance"_s, toString(m_appearance));
    // The choice is saved as it was made, while the host receives what `effective` turns it into.
    if (m_displayHost)
        m_displayHost->applyAppearance(int(appAppearance::effective(m_appearance)));
}

// Read from the saved preferences on each call, with no field behind it. That is why the setter
// has only the style version to report a change through.
bool CalendarModel::gridOverEvents() const
{
    return m_defaults.boolean(u"gridOverEvents"_s).value_or(false);
}

void CalendarModel::setGridOverEvents(bool on)
{
    m_defaults.set(u"gridOverEvents"_s, on);
    store(m_styleVersion, m_styleVersion + 1, Field::StyleVersion);
}

// Text that names no known style falls back to the default of the context, so a missing or
// outdated entry does no harm.
EventStyle CalendarModel::style(StyleContext context) const
{
    const QString raw = m_defaults.string(kStylePrefix + toString(context)).value_or(QString());
    return eventStyleFromString(raw).value_or(defaultStyle(context));
}

void CalendarModel::setStyle(EventStyle style, StyleContext context)
{
    m_defaults.set(kStylePrefix + toString(context), toString(style));
    store(m_styleVersion, m_styleVersion + 1, Field::StyleVersion);
}

// People layers are decided by their id prefix before the saved choice is looked at, so saving a
// display for one changes nothing here. For other ids the saved choice comes first, then the
// default.
StructureDisplay CalendarModel::display(const QString& id) const
{
    if (id.startsWith(peopleLayerPrefix()))
        return StructureDisplay::Marquee;
    const QString raw = m_defaults.string(kDisplayPrefix + id).value_or(QString());
    if (const auto stored = structureDisplayFromString(raw))
        return *stored;
    return defaultDisplay(structure(id));
}

// An unknown structure gets stripes, like one in a mode other than manual.
StructureDisplay CalendarModel::defaultDisplay(const std::optional<Structure>& structure)
{
    return structure && structure->mode == u"manual"_s ? StructureDisplay::Marquee : StructureDisplay::Stripes;
}

void CalendarModel::setDisplay(StructureDisplay display, const QString& id)
{
    m_defaults.set(kDisplayPrefix + id, toString(display));
    store(m_styleVersion, m_styleVersion + 1, Field::StyleVersion);
    displayPrefsChanged();
    if (display == StructureDisplay::Marquee && !m_hiddenStructures.contains(id))
        setShown(true, id);
}

// Reads the saved preferences each time, so `marqueeBookings` asks once per resource and remembers
// the answer while it builds its list.
bool CalendarModel::bookingsAsMarquee(const QString& resourceId) const
{
    return m_defaults.boolean(kMarqueePrefix + resourceId).value_or(false);
}

void CalendarModel::setBookingsAsMarquee(bool on, const QString& resourceId)
{
    // Saved before `displayPrefsChanged` runs, so whatever reads the choice from then on gets the
    // new one.
    m_defaults.set(kMarqueePrefix + resourceId, on);
    store(m_styleVersion, m_styleVersion + 1, Field::StyleVersion);
    displayPrefsChanged();
}
