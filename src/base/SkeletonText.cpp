// skeletonText: the locale's best pattern for a set of date fields.
#include "base/SkeletonText.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QTimeZone>

#include <memory>

namespace {

// The formatter of the last locale, skeleton and zone asked for on this
// thread: making one asks ICU for the locale's patterns, far dearer than
// formatting, and a listing words hundreds of dates alike.
struct Formatter {
    QByteArray key;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

icu::SimpleDateFormat* formatterFor(const char* skeleton, const QLocale& locale)
{
    thread_local Formatter kept;
    const QByteArray name = locale.bcp47Name().toUtf8();
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    const QByteArray key = name + '|' + skeleton + '|' + zone;
    if (kept.format && kept.key == key)
        return kept.format.get();
    kept.format.reset();
    kept.key = key;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icu::Locale::forLanguageTag(name.constData(), status);
    if (U_FAILURE(status))
        return nullptr;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status) || !generator)
        return nullptr;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, where, status);
    if (U_FAILURE(status))
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    kept.format = std::move(format);
    return kept.format.get();
}

} // namespace

QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale)
{
    if (!instant.isValid())
        return QString();
    icu::SimpleDateFormat* format = formatterFor(skeleton, locale);
    if (!format)
        return locale.toString(instant.toLocalTime(), QLocale::ShortFormat);
    icu::UnicodeString out;
    format->format(double(instant.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}
