#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

/// The short moment text of the status tags: the time alone (the locale's
/// short time) for a moment of today, else day, abbreviated month, hour and
/// minute without year or weekday, in the locale's order and punctuation.
class MomentLabel {
public:
    MomentLabel() = delete;

    static QString text(const QDateTime& moment, const QDateTime& now, const QLocale& locale = QLocale(),
        const QTimeZone& zone = QTimeZone::systemTimeZone());
    /// The locale's pattern for day, abbreviated month, hour and minute.
    static QString dayAndTimePattern(const QLocale& locale);
};
