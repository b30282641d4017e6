/*
 * Turns booking page and poll records into the short texts and numbers that link cards show. The
 * functions keep no state and take what they need as arguments, the current time included. A
 * page's lengths come from one of two sources, picked by the structure's mode, and both end in the
 * same span text. For polls, the counting functions return plain numbers and the text functions
 * add the word, singular for exactly 1.
 */
#include "app/sheets/LinkTexts.h"

#include "base/SkeletonText.h"
#include "base/SlashText.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString linktextsSpan(qint64 lo, qint64 hi)
{
    return lo == hi ? minutesText(lo) : minutesText(lo) + u" - "_s + minutesText(hi);
}

} // namespace

QString lengthsLabel(const QList<Length>& lengths)
{
    QList<qint64> minutes;
    // Lengths without minutes are passed over, so a whole slot listed beside 30 and 60 minutes
    // still gives the span from 30 to 60.
    for (const Length& length : lengths)
        if (const std::optional<qint64> each = length.minutes())
            minutes.append(*each);
    if (!minutes.isEmpty()) {
        const auto [lo, hi] = std::minmax_element(minutes.cbegin(), minutes.cend());
        return linktextsSpan(*lo, *hi);
    }
    return lengths.isEmpty() ? QString() : u"Whole"_s;
}

namespace links {

QString manualLengthsLabel(const std::optional<SlotCount>& times)
{
    if (!times || !times->lengths)
        return {};
    return linktextsSpan(times->lengths->lo, times->lengths->hi);
}

QString pageLengthsLabel(const Structure& structure, const AdminPage& page, const std::optional<SlotCount>& times)
{
    return structure.mode == u"manual"_s ? manualLengthsLabel(times) : lengthsLabel(page.lengths);
}

bool pageOff(const Structure& structure, const AdminPage& page)
{
    return page.off.value_or(false) || structure.status != u"live"_s;
}

QString slotsText(int count)
{
    return QString::number(count) + (count == 1 ? u" slot"_s : u" slots"_s);
}

int possibleCount(const Poll& poll)
{
    return int(std::count_if(poll.options.cbegin(), poll.options.cend(), [](const Poll::Option& option) {
        // An absent flag counts in the option's favour: an option with none of the three set is
        // possible.
        return !option.disabled.value_or(false) && option.available.value_or(true) && !option.past.value_or(false);
    }));
}

int voterCount(const Poll& poll)
{
    return poll.participants ? int(poll.participants->size()) : 0;
}

QString votersText(int count)
{
    return QString::number(count) + (count == 1 ? u" voter"_s : u" voters"_s);
}

int daysLeft(const QDateTime& deadline, const QDateTime& now, const QTimeZone& zone)
{
    if (!deadline.isValid() || !now.isValid() || deadline <= now)
        return 0;
    const QDateTime from = now.toTimeZone(zone);
    const QDateTime to = deadline.toTimeZone(zone);
    // Calendar days, less one when the time of day has not come round yet.
    qint64 days = from.date().daysTo(to.date());
    // From 1 March 15:00 to 3 March 10:00 the dates are 2 apart, but 3 March 15:00 is past the
    // deadline, so 1 day is left.
    if (days > 0 && from.addDays(days) > to)
        --days;
    return int(std::max<qint64>(0, days));
}

QString daysLeftText(int days)
{
    return QString::number(days) + (days == 1 ? u" day left"_s : u" days left"_s);
}

QString linkName(const std::optional<QString>& address)
{
    if (!address)
        return {};
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    // A path of nothing but slashes names nothing.
    const QString path = trimmedSlashes(url.path(), SlashEnds::End);
    // With no slash in the path lastIndexOf gives -1, so mid starts at 0 and the whole path is the
    // name.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString createdText(const QDateTime& createdAt, const QLocale& locale)
{
    return u"Created "_s + skeletonText(createdAt, "dMMM", locale);
}

} // namespace links
