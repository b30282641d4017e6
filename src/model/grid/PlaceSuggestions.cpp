/*
 * Turns typed location text into a short list of places, waiting for a pause in typing and keeping
 * one request out at a time. An edit stores the wanted text and restarts the timer; the timer and
 * the end of a lookup both try to send, so whichever comes last starts the next request. A
 * generation number, raised when the text gets too short, keeps a late answer from refilling the
 * emptied list.
 */
#include "model/grid/PlaceSuggestions.h"

#include "model/core/Tried.h"

#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// User-perceived characters: "é" typed as "e" and a combining accent is one.
int suggestionsGraphemes(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

PlaceSuggestions::PlaceSuggestions(QObject* parent)
    : QObject(parent)
{
}

PlaceSuggestions::~PlaceSuggestions() = default;

void PlaceSuggestions::search(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (suggestionsGraphemes(trimmed) < 2) {
        // A lookup already out is not cancelled: its older generation gets the answer dropped, and
        // m_inFlight stays set until it returns.
        ++m_generation;
        m_timer.reset();
        m_pausing = false;
        m_wanted.reset();
        setPlaces({});
        return;
    }
    m_wanted = trimmed;
    m_pausing = true;
    // The timer stays until the next one replaces it: a timer is not
    // destroyed from inside its own call.
    m_timer = Clock::shared().schedule(pause, [this] {
        m_pausing = false;
        send();
    });
}

void PlaceSuggestions::send()
{
    if (m_inFlight || m_pausing || !m_wanted)
        return;
    const QString query = *std::exchange(m_wanted, std::nullopt);
    m_inFlight = true;
    lookUp(query, m_generation);
}

QCoro::Task<void> PlaceSuggestions::lookUp(QString query, quint64 generation)
{
    // Expires with this object, so after the wait it tells whether members may still be touched.
    const std::weak_ptr<int> alive = m_alive;
    std::optional<QList<Place>> found;
    QCoro::Task<std::optional<QList<PlaceSearch::Place>>> suggesting
        = orNone(PlaceSearch::shared().suggest(query, limit));
    if (const std::optional<QList<PlaceSearch::Place>> answered = co_await std::move(suggesting)) {
        QList<Place> places;
        for (const PlaceSearch::Place& place : *answered)
            places.append(from(place));
        found = places.mid(0, limit);
    }
    if (alive.expired())
        co_return;
    m_inFlight = false;
    // Typing on does not raise the generation, so the answer for "ber" is still shown while "berl"
    // waits.
    if (generation == m_generation)
        setPlaces(found.value_or(QList<Place>()));
    // The text typed while this one was out goes next.
    send();
}

void PlaceSuggestions::setPlaces(const QList<Place>& places)
{
    if (places == m_places)
        return;
    m_places = places;
    Q_EMIT changed();
}

QString PlaceSuggestions::text(const Place& place)
{
    return place.subtitle.isEmpty() ? place.title : place.title + u", "_s + place.subtitle;
}

PlaceSuggestions::Place PlaceSuggestions::from(const PlaceSearch::Place& found)
{
    const QString address = found.address.value_or(QString());
    QString title = found.name.value_or(QString());
    if (title.isEmpty()) {
        // Without a name the address's first part names the place.
        const qsizetype comma = address.indexOf(u", "_s);
        title = comma < 0 ? address : address.left(comma);
    }
    // The subtitle leaves out what the title already says: a nameless "Main St 5, Berlin" gives
    // "Main St 5" and "Berlin", and an address equal to the title gives none.
    QString subtitle = address;
    if (subtitle.startsWith(title + u", "_s))
        subtitle = subtitle.mid(title.size() + 2);
    else if (subtitle == title)
        subtitle.clear();
    return { title, subtitle };
}
