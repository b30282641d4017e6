#pragma once

#include "base/Clock.h"
#include "phrase/EventPhrase.h"
#include "phrase/RepeatRule.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

/// The reading of a new event's typed title: each change of the title is
/// read as a phrase and applied to the span the user drew, so that words
/// deleted from the title no longer move the draft, and what the user set by
/// hand (a location, a repeat rule, times) is not overwritten.
struct DraftReading {
    struct Times {
        QDateTime start;
        QDateTime end;
        bool allDay = false;

        friend bool operator==(const Times&, const Times&) = default;
    };

    /// The reading of the title as last typed.
    std::optional<EventPhrase> phrase;
    /// The times the user drew, dragged or set by hand: what typed words apply to.
    Times drawn;
    /// The times the last reading with changed settings put on the draft.
    std::optional<Times> applied;
    /// For a place as typed, what the place lookup answered for it.
    QHash<QString, QString> found;

    DraftReading() = default;
    explicit DraftReading(const Times& drawn)
        : drawn(drawn)
    {
    }

    /// Reads `text` (at `now` in `calendar`); the new times when the
    /// phrase's settings changed, else none. `location` and `rule` follow
    /// what the phrase names and give up what it no longer names, unless the
    /// user changed them.
    std::optional<Times> read(const QString& text, const QStringList& places, const QHash<QString, QString>& people,
        QString& location, std::optional<RepeatRule>& rule, const QDateTime& now = ::Clock::shared().now(),
        const Calendar& calendar = Calendar::current());

    /// The draft's current times: those the reading did not apply become the drawn ones.
    void timesChanged(const Times& times);

    /// The title for the event: the phrase's title once one was read, else `text`.
    QString title(const QString& text) const;

    friend bool operator==(const DraftReading&, const DraftReading&) = default;
};
