/*
 * Chooses and sorts what the links page lists. The server's order becomes a table from key to
 * position, and pages and polls look up their place in it. They are ranked as small index records
 * and copied out once sorted; private links go by their dates alone.
 */
#include "app/sheets/LinkOrder.h"

#include <algorithm>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace links {

QString pageKey(const AdminPage& page)
{
    // The prefix keeps a page and a poll with the same id apart in the one shared order.
    return u"page:"_s + page.stableId();
}

QString pollKey(const Poll& poll)
{
    return u"poll:"_s + poll.id;
}

QHash<QString, int> orderNumbers(const QStringList& order)
{
    QHash<QString, int> numbers;
    numbers.reserve(order.size());
    // The first of repeated keys counts: "page:a", "poll:b", "page:a" gives page:a 0 and poll:b 1.
    for (int i = 0; i < order.size(); ++i)
        if (!numbers.contains(order.at(i)))
            numbers.insert(order.at(i), i);
    return numbers;
}

int orderNumber(const QHash<QString, int>& numbers, const QString& key)
{
    return numbers.value(key, std::numeric_limits<int>::max());
}

QList<PageRow> pageRows(const QList<Structure>& structures, const QString& mode, const QHash<QString, int>& numbers)
{
    // Ranked by index, so sorting moves small values rather than records.
    struct Ranked {
        int inactive;
        int number;
        qsizetype position;
        qsizetype structure;
        qsizetype page;
    };
    // One list per structure, left empty for those of another mode, so the index s fits both
    // lists.
    QList<QList<AdminPage>> live(structures.size());
    QList<Ranked> ranked;
    for (qsizetype s = 0; s < structures.size(); ++s) {
        const Structure& structure = structures.at(s);
        if (structure.mode.value_or(u"auto"_s) != mode)
            continue;
        live[s] = structure.livePages();
        for (qsizetype p = 0; p < live.at(s).size(); ++p) {
            const AdminPage& page = live.at(s).at(p);
            const int inactive = (page.off.value_or(false) || structure.status != u"live"_s) ? 1 : 0;
            // The count so far serves as the position. It is unique, so no two entries compare
            // equal and std::sort, which is not stable, still gives one fixed order.
            ranked.append({ inactive, orderNumber(numbers, pageKey(page)), ranked.size(), s, p });
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // Inactive outweighs the order: with a at 2, b at 0 but off, and c unlisted, the result is
        // a, c, b.
        return std::tie(a.inactive, a.number, a.position) < std::tie(b.inactive, b.number, b.position);
    });
    QList<PageRow> rows;
    rows.reserve(ranked.size());
    for (const Ranked& each : std::as_const(ranked))
        rows.append({ structures.at(each.structure), live.at(each.structure).at(each.page) });
    return rows;
}

QList<Poll> shownPolls(const QList<Poll>& polls, const QHash<QString, int>& numbers)
{
    struct Ranked {
        int closed;
        int number;
        qsizetype index;
    };
    QList<Ranked> ranked;
    for (qsizetype i = 0; i < polls.size(); ++i) {
        const Poll& poll = polls.at(i);
        // Any status other than "open" and "booked" ranks as closed and goes below the open polls,
        // wherever the links order puts it.
        if (poll.status != u"booked"_s)
            ranked.append({ poll.status == u"open"_s ? 0 : 1, orderNumber(numbers, pollKey(poll)), i });
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.closed, a.number, a.index) < std::tie(b.closed, b.number, b.index);
    });
    QList<Poll> shown;
    shown.reserve(ranked.size());
    for (const Ranked& each : std::as_const(ranked))
        shown.append(polls.at(each.index));
    return shown;
}

QList<PrivateLink> shownPrivateLinks(const QList<PrivateLink>& links, const QDateTime& now)
{
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < links.size(); ++i)
        if (links.at(i).to > now)
            kept.append(i);
    // Sorts indices, and stably, because the comparison looks at the start alone and equal starts
    // must keep their given order.
    std::stable_sort(
        kept.begin(), kept.end(), [&links](qsizetype a, qsizetype b) { return links.at(a).from < links.at(b).from; });
    QList<PrivateLink> shown;
    shown.reserve(kept.size());
    for (const qsizetype i : std::as_const(kept))
        shown.append(links.at(i));
    return shown;
}

} // namespace links
