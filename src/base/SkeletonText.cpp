// skeletonText: the locale's best pattern for a set of date fields.
#include "base/SkeletonText.h"

#include "base/TimeText.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The name the date library knows the locale by, with the locale's own hour
// cycle: a skeleton's hour ("j") then reads as every other time of the
// locale does. Without it the library picks the cycle of the locale's name,
// and Qt names the C locale (a minimal system, a service) "en", whose hour
// is written on a 12-hour clock, while the C locale's times are 24-hour.
QString libraryName(const QLocale& locale)
{
    thread_local std::optional<QLocale> last;
    thread_local QString name;
    if (!last || *last != locale) {
        name = locale.bcp47Name() + (twelveHourClock(locale) ? u"-u-hc-h12"_s : u"-u-hc-h23"_s);
        last = locale;
    }
    return name;
}

QString skeletonFromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString skeletonToIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// What one locale has made so far on this thread: its pattern generator and
// the patterns asked of it.
struct LocalePatterns {
    icu::Locale where;
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
    QHash<QByteArray, QString> patterns;
};

LocalePatterns* patternsFor(const QLocale& locale)
{
    thread_local QHash<QString, std::shared_ptr<LocalePatterns>> kept;
    const QString name = libraryName(locale);
    if (const auto found = kept.constFind(name); found != kept.constEnd())
        return found->get();
    auto made = std::make_shared<LocalePatterns>();
    UErrorCode status = U_ZERO_ERROR;
    made->where = icu::Locale::forLanguageTag(name.toUtf8().constData(), status);
    if (U_SUCCESS(status))
        made->generator.reset(icu::DateTimePatternGenerator::createInstance(made->where, status));
    if (U_FAILURE(status))
        made->generator.reset();
    kept.insert(name, made);
    return made.get();
}

// The formatters of the locales, skeletons and zones asked for on this
// thread: a listing words hundreds of dates alike.
icu::SimpleDateFormat* formatterFor(const char* skeleton, const QLocale& locale, const QByteArray& zone)
{
    thread_local QHash<QByteArray, std::shared_ptr<icu::SimpleDateFormat>> kept;
    const QByteArray key = libraryName(locale).toUtf8() + '|' + skeleton + '|' + zone;
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found->get();
    LocalePatterns* patterns = patternsFor(locale);
    const QString pattern = skeletonPattern(skeleton, locale);
    if (!patterns->generator || pattern.isEmpty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_shared<icu::SimpleDateFormat>(skeletonToIcu(pattern), patterns->where, status);
    if (U_FAILURE(status))
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    // A bound, in case a program words many zones: start afresh.
    if (kept.size() > 64)
        kept.clear();
    kept.insert(key, format);
    return format.get();
}

} // namespace

QString skeletonPattern(const char* skeleton, const QLocale& locale)
{
    LocalePatterns* patterns = patternsFor(locale);
    if (!patterns->generator)
        return {};
    const QByteArray key(skeleton);
    if (const auto found = patterns->patterns.constFind(key); found != patterns->patterns.constEnd())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString pattern = patterns->generator->getBestPattern(icu::UnicodeString(skeleton), status);
    const QString text = U_FAILURE(status) ? QString() : skeletonFromIcu(pattern);
    patterns->patterns.insert(key, text);
    return text;
}

QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale, const QTimeZone& zone)
{
    if (!instant.isValid())
        return QString();
    icu::SimpleDateFormat* format = formatterFor(skeleton, locale, zone.id());
    if (!format)
        return locale.toString(instant.toTimeZone(zone), QLocale::ShortFormat);
    icu::UnicodeString out;
    format->format(double(instant.toMSecsSinceEpoch()), out);
    return skeletonFromIcu(out);
}

QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale)
{
    return skeletonText(instant, skeleton, locale, QTimeZone::systemTimeZone());
}

QString weekdayDayText(const QDate& day, bool withYear, const QLocale& locale)
{
    return skeletonText(day.startOfDay(), withYear ? "EEEEdMMMMy" : "EEEEdMMMM", locale);
}
