#include "app/panel/WhenFields.h"

#include "app/when/DayField.h"
#include "app/when/TimeField.h"
#include "app/when/ZoneField.h"
#include "phrase/WhenTyping.h"

using namespace Qt::StringLiterals;

QWidget* WhenFields::day(
    const QDateTime& day, const Calendar& calendar, std::function<void(const QDateTime&)> pick, QWidget* parent)
{
    return new DayField(day, { day, day }, calendar, std::move(pick), parent);
}

QWidget* WhenFields::time(
    const QDateTime& time, const Calendar& calendar, std::function<void(const QString&)> read, QWidget* parent)
{
    // Typed text previews in the list as the start it would make on this day.
    TimeField::Reading reading = [time, calendar](const QString& text) -> std::optional<QDateTime> {
        const std::optional<WhenTyping::TypedStart> typed = WhenTyping::start(text, time, calendar);
        return typed ? std::optional(typed->start) : std::nullopt;
    };
    // A time picked from the list reaches the card the way a typed one does,
    // as an unambiguous 24-hour clock.
    TimeField::Pick pick = [read, calendar](const QDateTime& picked) {
        if (read)
            read(calendar.timeOf(picked).toString(u"HH:mm"_s));
    };
    return new TimeField(time, TimeField::quarters(time, calendar), std::nullopt, calendar, std::move(reading),
        std::move(read), std::move(pick), parent);
}

QWidget* WhenFields::endTime(const QDateTime& end, const QDateTime& start, const Calendar& calendar,
    std::function<void(const QString&)> read, std::function<void(const QDateTime&)> pick, QWidget* parent)
{
    TimeField::Reading reading
        = [start, calendar](const QString& text) { return WhenTyping::end(text, start, calendar); };
    return new TimeField(
        end, TimeField::ends(start), start, calendar, std::move(reading), std::move(read), std::move(pick), parent);
}

QWidget* WhenFields::lastEndTime(const QDateTime& end, const QDateTime& start, const Calendar& calendar,
    std::function<std::optional<QDateTime>(const QString&)> onItsDay, std::function<void(const QDateTime&)> pick,
    QWidget* parent)
{
    QList<QDateTime> options = TimeField::quarters(end, calendar);
    options.removeIf([&start](const QDateTime& option) { return option <= start; });
    TimeField::Read read = [onItsDay, pick](const QString& text) {
        if (!onItsDay || !pick)
            return;
        if (const std::optional<QDateTime> typed = onItsDay(text))
            pick(*typed);
    };
    return new TimeField(end, std::move(options), start, calendar, onItsDay, std::move(read), std::move(pick), parent);
}

QWidget* WhenFields::zone(const QTimeZone& zone, std::function<void(const QTimeZone&)> pick, QWidget* parent)
{
    return new ZoneField(zone, std::move(pick), parent);
}

QString WhenFields::zoneName(const QTimeZone& zone)
{
    return ZoneField::name(zone);
}
