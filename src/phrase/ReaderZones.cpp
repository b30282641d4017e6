// The phrase reader's time zones, read right after a clock time.
#include "base/Clock.h"
#include "phrase/Reader.h"

#include <QSet>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QRegularExpression caselessZone(const QString& pattern)
{
    return QRegularExpression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

const QRegularExpression& abbreviationWithOffset()
{
    // The colon is optional and the hours take up to two digits first, so "gmt+5:30" splits into
    // "gmt", "+5", "30" and "utc+0530" into "utc", "+05", "30". Missing minutes come back from
    // groups() as an empty string.
    static const QRegularExpression pattern = caselessZone(u"^([a-z]{2,4})([+-]\\d{1,2})(?::?(\\d{2}))?$"_s);
    return pattern;
}

const QRegularExpression& offsetWord()
{
    // An offset in a word of its own is whole hours only.
    static const QRegularExpression pattern = caselessZone(u"^([+-]\\d{1,2})$"_s);
    return pattern;
}

const QSet<QByteArray>& knownZoneIds()
{
    // Built on first use and kept for the rest of the run, so that each lookup does not have to
    // list the system's zones again.
    static const QSet<QByteArray> ids = [] {
        const QList<QByteArray> list = QTimeZone::availableTimeZoneIds();
        return QSet<QByteArray>(list.cbegin(), list.cend());
    }();
    return ids;
}

std::optional<QTimeZone> zoneWithId(const QString& id)
{
    const QByteArray bytes = id.toUtf8();
    // The match is exact, including case, and limits the result to identifiers the system lists.
    // The constructor alone may accept other forms, such as UTC offsets.
    if (!knownZoneIds().contains(bytes))
        return std::nullopt;
    QTimeZone zone(bytes);
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

// The abbreviations the system answers for on its own, beyond its zone identifiers.
std::optional<QTimeZone> zoneWithAbbreviation(const QString& abbreviation)
{
    if (abbreviation == u"GMT"_s || abbreviation == u"UTC"_s)
        return QTimeZone::utc();
    return std::nullopt;
}

// toInt() accepts a leading "+", so "+1" gives 1, while an identifier such as "Asia/Kolkata"
// fails. zone() uses that to tell the two apart.
std::optional<int> signedInteger(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int offsetNow(const QTimeZone& zone)
{
    // The present offset, not the reader's "now": a zone named with an offset is fixed when typed.
    return zone.offsetFromUtc(Clock::shared().now());
}

} // namespace

std::optional<QTimeZone> Reader::fixedZone(qint64 seconds)
{
    // Offsets may reach 18 hours either way, 64800 seconds with the limit included; beyond that
    // there is no zone.
    constexpr qint64 limit = 18 * 3600;
    if (seconds < -limit || seconds > limit)
        return std::nullopt;
    if (seconds == 0)
        return QTimeZone(0);
    // Qt makes offset zones of itself only up to 14 hours; beyond, a zone of our own with the same
    // form of name.
    constexpr qint64 qtLimit = 14 * 3600;
    if (seconds >= -qtLimit && seconds <= qtLimit)
        return QTimeZone(int(seconds));
    // Named as Qt names its own: "UTC+16", "UTC-15:30".
    const qint64 magnitude = std::llabs(seconds);
    // The sign is written separately because the division works on the magnitude. For -55800
    // seconds, 55800 / 3600 is 15 and the remainder of 1800 seconds is 30 minutes, giving
    // "UTC-15:30".
    QString id = u"UTC"_s + (seconds < 0 ? u'-' : u'+') + u"%1"_s.arg(magnitude / 3600, 2, 10, QChar(u'0'));
    if (magnitude % 3600 != 0)
        id += u":%1"_s.arg(magnitude % 3600 / 60, 2, 10, QChar(u'0'));
    QTimeZone zone(id.toLatin1(), int(seconds), id, id);
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

std::optional<QTimeZone> Reader::zone(const QString& value)
{
    // Whole hours are tried first, then identifiers, then GMT and UTC. The hours are widened
    // before multiplying, so a huge number cannot overflow and is turned down by the range check
    // in fixedZone().
    if (const std::optional<int> hours = signedInteger(value))
        return fixedZone(qint64(*hours) * 3600);
    if (auto byId = zoneWithId(value))
        return byId;
    return zoneWithAbbreviation(value);
}

// Each value is something zone() can read: signed hours or a zone name. Signed hours stay fixed
// all year, so "est" is -5 in summer too, while "et" names a region and follows its clock changes.
// Keys must be lower case to match the words looked up.
const QHash<QString, QString>& Reader::abbreviations()
{
    static const QHash<QString, QString> table {
        { u"gmt"_s, u"GMT"_s },
        { u"utc"_s, u"UTC"_s },
        { u"bst"_s, u"+1"_s },
        { u"ist"_s, u"Asia/Kolkata"_s },
        { u"cet"_s, u"+1"_s },
        { u"cest"_s, u"+2"_s },
        { u"eet"_s, u"+2"_s },
        { u"eest"_s, u"+3"_s },
        { u"wet"_s, u"+0"_s },
        { u"west"_s, u"+1"_s },
        { u"est"_s, u"-5"_s },
        { u"edt"_s, u"-4"_s },
        { u"et"_s, u"America/New_York"_s },
        { u"cst"_s, u"-6"_s },
        { u"cdt"_s, u"-5"_s },
        { u"ct"_s, u"America/Chicago"_s },
        { u"mst"_s, u"-7"_s },
        { u"mdt"_s, u"-6"_s },
        { u"mt"_s, u"America/Denver"_s },
        { u"pst"_s, u"-8"_s },
        { u"pdt"_s, u"-7"_s },
        { u"pt"_s, u"America/Los_Angeles"_s },
        { u"jst"_s, u"+9"_s },
        { u"kst"_s, u"+9"_s },
        { u"aest"_s, u"+10"_s },
        { u"aedt"_s, u"+11"_s },
        { u"nzst"_s, u"+12"_s },
        { u"nzdt"_s, u"+13"_s },
        { u"hkt"_s, u"+8"_s },
        { u"sgt"_s, u"+8"_s },
        { u"uk"_s, u"Europe/London"_s },
    };
    return table;
}

const QHash<QString, QString>& Reader::cities()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const QByteArray& bytes : QTimeZone::availableTimeZoneIds()) {
            const QString id = QString::fromUtf8(bytes);
            if (!id.contains(u'/'))
                continue;
            const QStringList pieces = id.split(u'/', Qt::SkipEmptyParts);
            if (pieces.isEmpty())
                continue;
            // The city is the last part of the identifier, so "America/New_York" is found as "new
            // york". If two identifiers end in the same name, the later one replaces the earlier.
            const QString name = QString(pieces.last()).replace(u'_', u' ').toLower();
            if (!name.isEmpty())
                t.insert(name, id);
        }
        const QList<std::pair<QString, QString>> fixed {
            { u"nyc"_s, u"America/New_York"_s },
            { u"ny"_s, u"America/New_York"_s },
            { u"la"_s, u"America/Los_Angeles"_s },
            { u"san francisco"_s, u"America/Los_Angeles"_s },
            { u"sf"_s, u"America/Los_Angeles"_s },
            { u"seattle"_s, u"America/Los_Angeles"_s },
            { u"boston"_s, u"America/New_York"_s },
            { u"washington"_s, u"America/New_York"_s },
            { u"dc"_s, u"America/New_York"_s },
            { u"miami"_s, u"America/New_York"_s },
            { u"atlanta"_s, u"America/New_York"_s },
            { u"austin"_s, u"America/Chicago"_s },
            { u"dallas"_s, u"America/Chicago"_s },
            { u"houston"_s, u"America/Chicago"_s },
            { u"montreal"_s, u"America/Toronto"_s },
            { u"edinburgh"_s, u"Europe/London"_s },
            { u"manchester"_s, u"Europe/London"_s },
            { u"kyiv"_s, u"Europe/Kiev"_s },
            { u"glasgow"_s, u"Europe/London"_s },
            { u"cardiff"_s, u"Europe/London"_s },
            { u"milan"_s, u"Europe/Rome"_s },
            { u"barcelona"_s, u"Europe/Madrid"_s },
            { u"munich"_s, u"Europe/Berlin"_s },
            { u"frankfurt"_s, u"Europe/Berlin"_s },
            { u"hamburg"_s, u"Europe/Berlin"_s },
            { u"geneva"_s, u"Europe/Zurich"_s },
            { u"mumbai"_s, u"Asia/Kolkata"_s },
            { u"delhi"_s, u"Asia/Kolkata"_s },
            { u"new delhi"_s, u"Asia/Kolkata"_s },
            { u"bangalore"_s, u"Asia/Kolkata"_s },
            { u"beijing"_s, u"Asia/Shanghai"_s },
            { u"hawaii"_s, u"Pacific/Honolulu"_s },
            { u"cape town"_s, u"Africa/Johannesburg"_s },
            { u"san diego"_s, u"America/Los_Angeles"_s },
            { u"las vegas"_s, u"America/Los_Angeles"_s },
            { u"portland"_s, u"America/Los_Angeles"_s },
        };
        // These names only fill gaps and never replace one taken from the system's list. Their
        // identifiers are not checked here; zoneAt() does that with zoneWithId() when a name is
        // used.
        for (const auto& [name, id] : fixed)
            if (!t.contains(name))
                t.insert(name, id);
        return t;
    }();
    return table;
}

std::optional<Reader::ZoneReading> Reader::zoneAt(int i) const
{
    const QString& w = lower(i);
    std::optional<QTimeZone> found;
    int j = i;
    bool decided = false;

    // A word without a sign cannot match the pattern, so it is not run for ordinary words.
    const bool signedWord = w.contains(u'+') || w.contains(u'-');
    if (const auto g = signedWord ? groups(abbreviationWithOffset(), w) : std::nullopt;
        g && abbreviations().contains(g->at(0))) {
        if (const std::optional<int> hours = signedInteger(g->at(1))) {
            const std::optional<QTimeZone> named = zone(abbreviations().value(g->at(0)));
            // The typed offset is added to the abbreviation's own: "bst+1" is 3600 + 3600 = 7200
            // seconds, two hours ahead of UTC.
            const qint64 base = named ? offsetNow(*named) : 0;
            const qint64 minutes = g->at(2).isEmpty() ? 0 : g->at(2).toInt();
            // The sign is read from the text, not the number, because "-0" becomes 0. That way
            // "utc-0:30" still gives -1800 seconds.
            const qint64 sign = g->at(1).startsWith(u'-') ? -1 : 1;
            found = fixedZone(base + qint64(*hours) * 3600 + minutes * 60 * sign);
            j = i + 1;
            // This is set even when fixedZone() refused the sum. "gmt+25" therefore ends with no
            // zone instead of being tried in other ways.
            decided = true;
        }
    }
    if (!decided) {
        if (const auto value = abbreviations().constFind(w); value != abbreviations().cend()) {
            if (const std::optional<QTimeZone> z = zone(*value)) {
                found = z;
                j = i + 1;
                decided = true;
                const QString& next = lower(i + 1);
                const bool offset = next.startsWith(u'+') || next.startsWith(u'-');
                // The offset may also stand in the next word, so "gmt +2" uses two words. The
                // result replaces the plain zone even when it is empty, which means an offset out
                // of range leaves no zone at all.
                if (const auto g = offset ? groups(offsetWord(), next) : std::nullopt) {
                    if (const std::optional<int> hours = signedInteger(g->at(0))) {
                        found = fixedZone(qint64(offsetNow(*z)) + qint64(*hours) * 3600);
                        j = i + 2;
                    }
                }
            }
        }
    }
    if (!decided) {
        // Longer names are tried first, so that a city of two or three words is not cut short by a
        // shorter name at its start.
        for (int c = 3; c >= 1; --c) {
            if (i + c > n())
                continue;
            QString name = lower(i);
            for (int k = i + 1; k < i + c; ++k)
                name += u' ' + lower(k);
            const auto id = cities().constFind(name);
            if (id == cities().cend())
                continue;
            // A name whose identifier this system does not know is passed over, and the shorter
            // names are still tried.
            if (const std::optional<QTimeZone> z = zoneWithId(*id)) {
                found = z;
                j = i + c;
                break;
            }
        }
    }
    if (!found)
        return std::nullopt;
    // A following "time" is absorbed, so "london time" counts as two words and leaves nothing
    // behind for the rest of the phrase.
    if (lower(j) == u"time"_s)
        ++j;
    return ZoneReading { *found, j - i };
}
