#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <optional>

/// The canvas's time and scroll rules as plain functions of their inputs.
namespace canvasgeometry {

/// The largest hour height a zoom reaches.
inline constexpr double maxHourHeight = 160;

/// The instant a wall clock in `zone` shows `time` on `date`. A time the
/// clocks skip gives the moment they went forward (02:30 on a spring-forward
/// night at 02:00 is 03:00); a time they show twice gives its first occurrence.
QDateTime wallClock(QDate date, QTime time, const QTimeZone& zone);

/// The moment of `minute` of the day `day` days after `first`'s date in
/// `zone`: seconds round to the nearest (halves away from zero); from minute
/// 1440 on, however far beyond, it is the same time of the next day. A
/// negative or non-finite minute counts as 0, +infinity as 1440.
QDateTime date(const QDateTime& first, int day, double minute, const QTimeZone& zone);

/// Whole days on the wall clock from `from`'s date to `to`'s date in `zone`.
int daysBetween(const QDateTime& from, const QDateTime& to, const QTimeZone& zone);

/// `value` rounded to the nearest integer, halves away from zero; 0 when not
/// finite, and clamped to the range of int.
int roundedDays(double value);
/// ⌊value⌋ as an int, 0 when not finite, clamped to the range of int.
int floorInt(double value);
/// ⌈value⌉ as an int, 0 when not finite, clamped to the range of int.
int ceilInt(double value);

/// The hour height at which the whole day just fills a body that high.
double minHourHeight(double bodyHeight);
/// `hour` kept between minHourHeight and the largest zoom.
double clampHour(double hour, double bodyHeight);
/// `scrollY` kept so that the body shows no time before midnight or after the day's end.
double clampScroll(double scrollY, double hourHeight, double bodyHeight);

/// The scroll of a newly shown view: `restoring` at the top edge when given;
/// otherwise the current minute a third of the way down the body from 07:00
/// to 20:00 (both included), else 08:00 twelve points below the top edge.
double firstScroll(std::optional<double> restoring, int nowMinute, double hourHeight, double bodyHeight);

} // namespace canvasgeometry
