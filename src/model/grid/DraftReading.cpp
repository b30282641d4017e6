/*
 * Applies typed title words to a draft's times, location and repeat rule, starting each time from
 * the drawn span; `timesChanged` tells the reading's own times from the user's.
 */
#include "model/grid/DraftReading.h"

std::optional<DraftReading::Times> DraftReading::read(const QString& text, const QStringList& places,
    const QHash<QString, QString>& people, QString& location, std::optional<RepeatRule>& rule, const QDateTime& now,
    const Calendar& calendar)
{
    const std::optional<EventPhrase> old = phrase;
    EventPhrase next = EventPhrase::parse(text, now, calendar, places, people);
    phrase = next; // the title follows every keystroke

    // A first reading is compared with an empty phrase, so a title without settings moves nothing.
    const QStringList before = old ? old->settings() : EventPhrase().settings();
    if (next.settings() == before)
        return std::nullopt;

    // Starting from `drawn` rather than `applied` keeps successive readings from adding up.
    const EventPhrase::Span span = next.span(drawn.start, drawn.end, drawn.allDay, calendar);
    const Times times { span.start, span.end, span.allDay };
    applied = times;

    if (next.location) {
        location = found.value(*next.location, *next.location);
    } else if (old && old->location) {
        // The location is cleared only while it still equals the typed place or its looked-up
        // answer.
        const QString& was = *old->location;
        const auto answered = found.constFind(was);
        if (location == was || (answered != found.constEnd() && location == *answered))
            location.clear();
    }

    if (span.rule)
        rule = RepeatRule::fromLine(*span.rule);
    else if (old && old->repeating)
        rule.reset();

    return times;
}

void DraftReading::timesChanged(const Times& times)
{
    // Times equal to `applied` are the reading's own and must not become the drawn ones.
    if (!applied || times != *applied)
        drawn = times;
}

QString DraftReading::title(const QString& text) const
{
    return phrase ? phrase->title : text;
}
