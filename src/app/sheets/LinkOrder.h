#pragma once

// Which booking pages, polls and private links the links page lists, and in
// which order. Rebuilt from the model's values every time the page's content
// is worked out: nothing here is cached.

#include "records/AdminPage.h"
#include "records/Poll.h"
#include "records/PrivateLink.h"
#include "records/Structure.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace links {

/// One booking page with the availability it belongs to.
struct PageRow {
    Structure structure;
    AdminPage page;
};

/// The key of a page in the server's links order: "page:" + its stable id.
QString pageKey(const AdminPage& page);
/// The key of a poll in the links order: "poll:" + its id.
QString pollKey(const Poll& poll);

/// Each key of the links order mapped to its first position.
QHash<QString, int> orderNumbers(const QStringList& order);
/// The key's position, or after every listed one when the order lacks it.
int orderNumber(const QHash<QString, int>& numbers, const QString& key);

/// The live pages of the structures of `mode` ("auto" or "manual"; a
/// structure without a mode counts as "auto"): pages that are on, under a
/// live structure, first; then by the links order; then structure and page order.
QList<PageRow> pageRows(const QList<Structure>& structures, const QString& mode, const QHash<QString, int>& numbers);
/// The polls that are not booked: open ones first, then by the links order,
/// ties in the given order.
QList<Poll> shownPolls(const QList<Poll>& polls, const QHash<QString, int>& numbers);
/// The private links whose range ends after `now`, by their start (ties in the given order).
QList<PrivateLink> shownPrivateLinks(const QList<PrivateLink>& links, const QDateTime& now);

} // namespace links
