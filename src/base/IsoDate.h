#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>

#include <optional>

/// Reads an ISO 8601 instant in the one form the server writes:
/// "YYYY-MM-DDTHH:MM:SS", an optional "." with one or more fraction digits,
/// then "Z" or an offset ("+HH:MM", "+HHMM"). Anything else (a bare day, a
/// missing zone, a space for "T", out-of-range fields, an instant outside the
/// years 1 to 9999 in UTC) gives nothing. The result is in UTC; fractions
/// finer than a millisecond are truncated.
std::optional<QDateTime> parseIsoInstant(QStringView text);
/// The same, from UTF-8 bytes.
std::optional<QDateTime> parseIsoInstant(QByteArrayView text);

/// Writes an instant as ISO 8601 in UTC with "Z" and no fraction:
/// "2024-05-01T08:00:00Z".
QString isoText(const QDateTime& instant);
