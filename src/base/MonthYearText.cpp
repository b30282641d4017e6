// monthYearText: the locale's best pattern for a month and its year.
#include "base/MonthYearText.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QDateTime>
#include <QTimeZone>

#include <memory>

namespace {

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

QString monthYearText(QDate date, const QLocale& locale)
{
    const QString fallback = locale.toString(date, QStringLiteral("MMMM yyyy"));
    if (!date.isValid())
        return QString();
    const QByteArray name = locale.bcp47Name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icu::Locale::forLanguageTag(name.constData(), status);
    if (U_FAILURE(status))
        return fallback;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(where, status));
    if (U_FAILURE(status) || !generator)
        return fallback;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("yMMMM"), status);
    if (U_FAILURE(status))
        return fallback;
    icu::SimpleDateFormat format(pattern, where, status);
    if (U_FAILURE(status))
        return fallback;
    // The day at noon UTC, formatted in UTC: the month and year are the date's own.
    format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const UDate when = double(QDateTime(date, QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    icu::UnicodeString out;
    format.format(when, out);
    return fromIcu(out);
}
