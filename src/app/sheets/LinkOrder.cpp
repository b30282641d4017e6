#include "app/sheets/LinkOrder.h"

#include <algorithm>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

namespace links {

QString pageKey(const AdminPage& page)
{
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
    struct Ranked {
        int inactive;
        int number;
        qsizetype position;
        PageRow row;
    };
    QList<Ranked> ranked;
    for (const Structure& structure : structures) {
        if (structure.mode.value_or(u"auto"_s) != mode)
            continue;
        for (const AdminPage& page : structure.livePages()) {
            const int inactive = (page.off.value_or(false) || structure.status != u"live"_s) ? 1 : 0;
            ranked.append({ inactive, orderNumber(numbers, pageKey(page)), ranked.size(), { structure, page } });
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::tie(a.inactive, a.number, a.position) < std::tie(b.inactive, b.number, b.position);
    });
    QList<PageRow> rows;
    rows.reserve(ranked.size());
    for (Ranked& each : ranked)
        rows.append(std::move(each.row));
    return rows;
}

QList<Poll> shownPolls(const QList<Poll>& polls, const QHash<QString, int>& numbers)
{
    QList<Poll> shown;
    for (const Poll& poll : polls)
        if (poll.status != u"booked"_s)
            shown.append(poll);
    const auto rank = [&numbers](const Poll& poll) {
        return std::pair(poll.status == u"open"_s ? 0 : 1, orderNumber(numbers, pollKey(poll)));
    };
    std::stable_sort(shown.begin(), shown.end(), [&rank](const Poll& a, const Poll& b) { return rank(a) < rank(b); });
    return shown;
}

QList<PrivateLink> shownPrivateLinks(const QList<PrivateLink>& links, const QDateTime& now)
{
    QList<PrivateLink> shown;
    for (const PrivateLink& link : links)
        if (link.to > now)
            shown.append(link);
    std::stable_sort(
        shown.begin(), shown.end(), [](const PrivateLink& a, const PrivateLink& b) { return a.from < b.from; });
    return shown;
}

} // namespace links
