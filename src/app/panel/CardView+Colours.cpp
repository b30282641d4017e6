// InspectorView: the colour row: its swatches for an event and for a draft, and the row of an event.
#include "app/panel/CardView.h"
#include "model/CalendarsSection.h"
#include "model/EditStateSection.h"

#include "app/panel/CardRow.h"
#include "app/panel/ColourRow.h"
#include "records/EventColors.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

/// The colour of the listed calendar `id`; the fallback grey when it is not listed or has no readable colour.
RGB calendarColour(const QList<CalendarInfo>& calendars, const std::optional<QString>& id)
{
    if (id)
        for (const CalendarInfo& calendar : calendars)
            if (calendar.id == *id)
                return RGB::fromHex(calendar.backgroundColor).value_or(RGB::fallback());
    return RGB::fallback();
}

} // namespace

QList<InspectorView::Swatch> InspectorView::colourSwatches(const EventDetail& detail) const
{
    const QList<CalendarInfo> calendars = m_model ? m_model->calendars().calendarInfos() : QList<CalendarInfo> {};
    // A colorId wins over a labelColor. With a colorId, the palette entry of that id is marked and
    // the label is ignored; with only a readable label, the extra swatch at the end is marked;
    // with neither, the calendar's swatch is.
    const std::optional<RGB> label = detail.colorId ? std::nullopt : RGB::fromHex(detail.labelColor);
    // The method is const but the swatches' actions change the card, hence the cast. Each action
    // tests self when it runs, as the card may be gone by then.
    const ShownCard self(const_cast<InspectorView*>(this));
    QList<Swatch> swatches;
    swatches.append(
        { calendarColour(calendars, detail.calendarId), !detail.colorId && !label, u"Calendar colour"_s, [self] {
             if (self)
                 self->chooseColour(std::nullopt);
         } });
    for (const EventColors::EventColor& colour : EventColors::all())
        swatches.append({ RGB::fromHex(QStringView(colour.hex)).value_or(RGB::fallback()), detail.colorId == colour.id,
            colour.name, [self, id = colour.id] {
                if (self)
                    self->chooseColour(id);
            } });
    // A colour set in Google Calendar shows, marked, but cannot be chosen again here.
    if (label)
        swatches.append({ *label, true, u"Set in Google Calendar"_s, [] {} });
    return swatches;
}

// Follows the same choice as calendarRow: the draft's own calendar first, then the default one
// unless an editor is open.
RGB InspectorView::draftCalendarColour() const
{
    if (!m_model)
        return RGB::fallback();
    if (m_calendarId)
        return calendarColour(m_model->calendars().calendarInfos(), m_calendarId);
    // While an editor is open the draft names no calendar of its own.
    if (m_model->editState().edit())
        return RGB::fallback();
    return calendarColour(m_model->calendars().calendarInfos(), m_model->calendars().defaultCalendar());
}

QList<InspectorView::Swatch> InspectorView::draftSwatches() const
{
    const ShownCard self(const_cast<InspectorView*>(this));
    QList<Swatch> swatches;
    // An unset m_draftColour means that the draft follows its calendar, so this swatch is the
    // marked one and choosing it clears the draft's colour.
    swatches.append({ draftCalendarColour(), !m_draftColour, u"Calendar colour"_s, [self] {
                         if (self)
                             self->setDraftColour(std::nullopt);
                     } });
    for (const EventColors::EventColor& colour : EventColors::all())
        swatches.append({ RGB::fromHex(QStringView(colour.hex)).value_or(RGB::fallback()), m_draftColour == colour.id,
            colour.name, [self, id = colour.id] {
                if (self)
                    self->setDraftColour(id);
            } });
    return swatches;
}

// No id is sent as an explicit JSON null, which asks for the event's own colour to be cleared.
// Leaving the field out would not mention the colour at all.
void InspectorView::chooseColour(const std::optional<QString>& id)
{
    save(QJsonObject { { u"colorId"_s, id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null) } });
}

// ---- The row ----

QList<InspectorView::DetailRow> InspectorView::colourRow(const EventDetail& detail)
{
    const QList<Swatch> swatches = colourSwatches(detail);
    // The key changes with any colour and with the mark. Three swatches A, B and C with B marked
    // give A|B*|C, so choosing C instead gives A|B|C*.
    QStringList key;
    for (const Swatch& swatch : swatches)
        key.append(swatch.colour.hex() + (swatch.on ? u"*"_s : QString()));
    const ShownCard self = shownCard();
    return { { u"colour"_s, key.join(u'|'), DetailRow::Group::Last, [self, swatches]() -> QWidget* {
                  // The builder can run after the card is gone and must still return a widget, so
                  // it hands back an empty one.
                  if (!self)
                      return new QWidget();
                  return new InspectorRow(std::nullopt, new ColourRow(*self, swatches));
              } } };
}
