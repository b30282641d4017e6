// AdminAPI: path classes.

#include "net/AdminAPI.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

// Sorts request paths by what they do: write calendars, touch Google, or change data on the
// server. The tests look only at the method, the path text and the admin flag, so a new endpoint
// has to fit these lists or be added to them.
bool AdminAPI::writesCalendars(const QString& path)
{
    static const std::array<QString, 7> kFirstSegments = { u"calendar-events"_s, u"structures"_s, u"polls"_s,
        u"bookings"_s, u"resources"_s, u"workspaces"_s, u"zoom"_s };
    // Empty parts are skipped, so "/polls/5" and "polls/5" both give "polls".
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    const QString first = segments.isEmpty() ? path : segments.first();
    if (std::find(kFirstSegments.begin(), kFirstSegments.end(), first) != kFirstSegments.end())
        return true;
    return path.startsWith(u"google/calendars"_s);
}

bool AdminAPI::touchesGoogle(const QString& path, bool admin)
{
    if (!admin)
        return true;
    // Has to come before the fragment search, since "google/health" contains "google" and would
    // match there.
    if (path.endsWith(u".js"_s) || path == u"google/health"_s)
        return false;
    static const std::array<QString, 8> kFragments = { u"week-events"_s, u"calendar-events"_s, u"/listings"_s,
        u"/slots"_s, u"structures/workbench"_s, u"cache/invalidate"_s, u"google"_s, u"calendars"_s };
    return std::any_of(
        kFragments.begin(), kFragments.end(), [&path](const QString& fragment) { return path.contains(fragment); });
}

bool AdminAPI::changesServer(const QString& method, const QString& path, bool admin)
{
    if (method == u"GET"_s || method == u"HEAD"_s)
        return false;
    // A calendar file's preview (its body too large for a query) and the
    // refresh's word to forget the server's kept reads: neither changes data.
    static const std::array<QString, 2> kReadsByPost = { u"calendar-import/read"_s, u"cache/invalidate"_s };
    // The path has to match in full; "calendar-import" alone still counts as a change.
    const bool readByPost = admin && method == u"POST"_s
        && std::find(kReadsByPost.begin(), kReadsByPost.end(), path) != kReadsByPost.end();
    return !readByPost;
}
