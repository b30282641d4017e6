#pragma once

// The texts the link cards show, worked out from the records alone.

#include "model/structures/SlotCount.h"
#include "records/AdminPage.h"
#include "records/Length.h"
#include "records/Poll.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

/// The label of a booking page's lengths: the shortest and longest length
/// in minutes ("30m - 1h", or one text when they are equal); "Whole" when it
/// offers only the whole slot; empty for no lengths.
QString lengthsLabel(const QList<Length>& lengths);

namespace links {

/// The lengths label of a whole-slot page, from its counted slots: shortest
/// and longest, or one text when equal; empty without a count or lengths.
QString manualLengthsLabel(const std::optional<SlotCount>& times);
/// The lengths line of a page card: from the counted slots for a "manual"
/// structure, else from the page's own lengths.
QString pageLengthsLabel(const Structure& structure, const AdminPage& page, const std::optional<SlotCount>& times);
/// Whether a page card takes the off look: the page is off, or its structure is not live.
bool pageOff(const Structure& structure, const AdminPage& page);
/// "1 slot", "0 slots", "12 slots".
QString slotsText(int count);

/// The poll's times still open to votes: not disabled, not unavailable, not past.
int possibleCount(const Poll& poll);
/// The number of people who answered; none counts 0.
int voterCount(const Poll& poll);
/// "1 voter", "0 voters".
QString votersText(int count);
/// Whole days from `now` to `deadline` in `zone`, rounded down; never below 0.
int daysLeft(const QDateTime& deadline, const QDateTime& now, const QTimeZone& zone);
/// "1 day left", "0 days left".
QString daysLeftText(int days);
/// The last path segment of the poll's link; empty without one or when it does not read.
QString linkName(const std::optional<QString>& address);

/// "Created 3 Mar": day and short month in `locale`, never the year or time.
QString createdText(const QDateTime& createdAt, const QLocale& locale = QLocale());

} // namespace links
