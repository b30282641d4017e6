#pragma once

#include "base/Clock.h"
#include "platform/PlaceSearch.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

/// At most five place suggestions for the text typed into a location field.
/// A field keeps one for as long as it is shown and passes every edit to
/// `search`. Places come from the place search the user set up; with none set
/// there are no suggestions and nothing leaves the machine. Queries are
/// never logged above debug. Main thread only.
class PlaceSuggestions : public QObject {
    Q_OBJECT

public:
    /// One suggestion: what the service calls it and where it is (may be empty).
    struct Place {
        QString title;
        QString subtitle;

        friend bool operator==(const Place&, const Place&) = default;
    };

    static constexpr int limit = 5;
    /// How long typing must pause before the text is looked up.
    static constexpr std::chrono::milliseconds pause { 300 };

    explicit PlaceSuggestions(QObject* parent = nullptr);
    ~PlaceSuggestions() override;

    const QList<Place>& places() const { return m_places; }
    /// Takes the typed text, trimmed of white space and line breaks. Two or
    /// more user-perceived characters are looked up `pause` after the last
    /// edit, one request at a time (the latest text goes next), and the
    /// places stay until the answer; a shorter text empties them and drops
    /// whatever was asked. A failure empties them.
    void search(const QString& text);
    /// The place as one line of location text: "title, subtitle", or the title alone.
    static QString text(const Place& place);
    /// The suggestion for a place the search found.
    static Place from(const PlaceSearch::Place& found);

Q_SIGNALS:
    void changed();

private:
    void setPlaces(const QList<Place>& places);
    void send();
    QCoro::Task<void> lookUp(QString query, quint64 generation);

    QList<Place> m_places;
    std::unique_ptr<ClockTimer> m_timer;
    /// Typing has not paused long enough yet.
    bool m_pausing = false;
    /// The text waiting to be looked up.
    std::optional<QString> m_wanted;
    bool m_inFlight = false;
    /// Counts texts given up on: an answer of an older one is dropped.
    quint64 m_generation = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
