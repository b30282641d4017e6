// skeletonText: the locale's best pattern for a set of date fields.
#include "base/SkeletonText.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QTimeZone>

#include <memory>

QString skeletonText(const QDateTime& instant, const char* skeleton, const QLocale& locale)
{
    if (!instant.isValid())
        return QString();
    const QString fallback = locale.toString(instant.toLocalTime(), QLocale::ShortFormat);
    const QByteArray name = locale.bcp47Name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icu::Locale::forLanguageTag(name.constData(), status);
    if (U_FAILURE(status))
        return fallback;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status) || !generator)
        return fallback;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        return fallback;
    icu::SimpleDateFormat format(pattern, where, status);
    if (U_FAILURE(status))
        return fallback;
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.constData())));
    icu::UnicodeString out;
    format.format(double(instant.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}
