#include "app/chrome/MomentLabel.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

icu::Locale icuLocale(const QLocale& locale)
{
    return icu::Locale(locale.name().toUtf8().constData());
}

} // namespace

QString MomentLabel::dayAndTimePattern(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icuLocale(locale), status));
    if (U_FAILURE(status) || !generator)
        return QStringLiteral("d MMM HH:mm");
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("dMMMjmm"), status);
    if (U_FAILURE(status))
        return QStringLiteral("d MMM HH:mm");
    return fromIcu(pattern);
}

QString MomentLabel::text(const QDateTime& moment, const QDateTime& now, const QLocale& locale, const QTimeZone& zone)
{
    const QDateTime local = moment.toTimeZone(zone);
    if (local.date() == now.toTimeZone(zone).date())
        return locale.toString(local.time(), QLocale::ShortFormat);
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(toIcu(dayAndTimePattern(locale)), icuLocale(locale), status);
    if (U_FAILURE(status))
        return locale.toString(local, QLocale::ShortFormat);
    const QByteArray zoneId = zone.id();
    format.adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData())));
    icu::UnicodeString out;
    format.format(UDate(moment.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}
