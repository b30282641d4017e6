/*
 * Builds and recognises the keys of new-event drafts, and reads the start from whichever kind of
 * item a selection holds.
 */
#include "model/grid/Selection.h"

using namespace Qt::StringLiterals;

QString Selection::draftKey(const QDateTime& start, const QDateTime& end)
{
    // Dividing by a double keeps fractions: 1500 ms is passed on as 1.5.
    return u"draft:"_s + secondsText(start.toMSecsSinceEpoch() / 1000.0) + u'-'
        + secondsText(end.toMSecsSinceEpoch() / 1000.0);
}

bool Selection::isDraftKey(const QString& key)
{
    return key.startsWith(u"draft:"_s);
}

Selection Selection::draft(const QDateTime& start, const QDateTime& end, const QRectF& rect)
{
    return { draftKey(start, end), Draft { start, end }, rect };
}

QDateTime Selection::start() const
{
    if (const auto* event = std::get_if<Event>(&item))
        return event->event.start;
    if (const auto* structure = std::get_if<Structure>(&item))
        return structure->listing.start;
    // Draft is the one alternative left; std::get would throw for a further kind.
    return std::get<Draft>(item).start;
}
