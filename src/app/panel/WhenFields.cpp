/*
 * Builds the day, time and zone fields and gives each an accessible name, so that fields which
 * look alike can be told apart. The time builders differ in the options they list, in whether they
 * pass a start, and in how typed text becomes a date. The closures they hand over hold copies,
 * since the fields go on using them after the builder has returned.
 */
#include "app/panel/WhenFields.h"

#include "app/when/DayField.h"
#include "app/when/TimeField.h"
#include "app/when/ZoneField.h"
#include "base/Clock.h"
#include "phrase/WhenTyping.h"
#include "ui/controls/ControlAccessibility.h"

#include <QCoreApplication>

QString WhenFields::fieldName(bool time, Edge edge)
{
    switch (edge) {
    case Edge::Start:
        return time ? QCoreApplication::translate("WhenFields", "Start time")
                    : QCoreApplication::translate("WhenFields", "Start day");
    case Edge::End:
        return time ? QCoreApplication::translate("WhenFields", "End time")
                    : QCoreApplication::translate("WhenFields", "End day");
    // A lone field has no edge to name, so it falls through to the plain "Time" or "Day" below.
    case Edge::Only:
        break;
    }
    return time ? QCoreApplication::translate("WhenFields", "Time") : QCoreApplication::translate("WhenFields", "Day");
}

QWidget* WhenFields::day(const QDateTime& day, std::pair<QDateTime, QDateTime> days, const Calendar& calendar,
    Edge edge, std::function<void(const QDateTime&)> pick, QWidget* parent)
{
    auto* field = new DayField(day, std::move(days), calendar, std::move(pick), parent);
    controlaccessibility::labelWithin(field, fieldName(false, edge));
    return field;
}

QWidget* WhenFields::time(const QDateTime& time, const Calendar& calendar, Edge edge,
    std::function<void(const QString&)> read, std::function<void(const QDateTime&)> pick, QWidget* parent)
{
    // Typed text previews in the list as the start it would make on this day.
    TimeField::Reading reading = [time, calendar](const QString& text) -> std::optional<QDateTime> {
        // The clock is read on each call, not when the field is built, so a field left open reads
        // text against the present time.
        const std::optional<WhenTyping::TypedStart> typed
            = WhenTyping::start(text, time, calendar, Clock::shared().now());
        // Text that gives no start becomes an empty result.
        return typed ? std::optional(typed->start) : std::nullopt;
    };
    // The empty third argument is where the end fields pass their start; a start time has none to
    // be measured from.
    auto* field = new TimeField(time, TimeField::quarters(time, calendar), std::nullopt, calendar, std::move(reading),
        std::move(read), std::move(pick), parent);
    controlaccessibility::labelWithin(field, fieldName(true, edge));
    return field;
}

QWidget* WhenFields::endTime(const QDateTime& end, const QDateTime& start, const Calendar& calendar,
    std::function<void(const QString&)> read, std::function<void(const QDateTime&)> pick, QWidget* parent)
{
    // The text is read relative to `start`, not to the current end, unlike the reading of a start
    // time, which is based on the time shown.
    TimeField::Reading reading = [start, calendar](const QString& text) {
        return WhenTyping::end(text, start, calendar, Clock::shared().now());
    };
    auto* field = new TimeField(
        end, TimeField::ends(start), start, calendar, std::move(reading), std::move(read), std::move(pick), parent);
    controlaccessibility::labelWithin(field, fieldName(true, Edge::End));
    return field;
}

QWidget* WhenFields::lastEndTime(const QDateTime& end, const QDateTime& start, const Calendar& calendar,
    std::function<std::optional<QDateTime>(const QString&)> onItsDay, std::function<void(const QDateTime&)> pick,
    QWidget* parent)
{
    QList<QDateTime> options = TimeField::quarters(end, calendar);
    // An end has to lie after the start: with a start at 10:00, an option at 10:00 goes and one at
    // 10:15 stays. For an end on a later day than the start, nothing is removed.
    options.removeIf([&start](const QDateTime& option) { return option <= start; });
    // `onItsDay` serves twice, for the preview and for the final reading, so both agree on what a
    // text means. The closure copies `pick` and must be made before `pick` is moved into the field
    // below.
    TimeField::Read read = [onItsDay, pick](const QString& text) {
        // Calling an empty function would throw, so without either of the two the typed text is
        // dropped.
        if (!onItsDay || !pick)
            return;
        // Text that cannot be read picks nothing, and the time stays as it was.
        if (const std::optional<QDateTime> typed = onItsDay(text))
            pick(*typed);
    };
    auto* field
        = new TimeField(end, std::move(options), start, calendar, onItsDay, std::move(read), std::move(pick), parent);
    controlaccessibility::labelWithin(field, fieldName(true, Edge::End));
    return field;
}

QWidget* WhenFields::zone(const QTimeZone& zone, std::function<void(const QTimeZone&)> pick, QWidget* parent)
{
    auto* field = new ZoneField(zone, std::move(pick), parent);
    // There is only one zone field, so its name carries no edge.
    controlaccessibility::labelWithin(field, QCoreApplication::translate("WhenFields", "Time zone"));
    return field;
}

QString WhenFields::zoneName(const QTimeZone& zone)
{
    return ZoneField::name(zone);
}
