// InspectorView: the notifications row's wording, its add menu and the reminder saves.
#include "app/panel/CardView.h"

#include "app/panel/NotificationsRow.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Words an event's reminders, builds the menu that adds to them and saves the result. Each menu
// action carries a complete list, made from the reminders shown plus the new one, and setReminders
// sends that list as the event's own. The saved value has three meanings: a filled array is the
// event's own list, an empty one is no reminders, and null is the calendar's defaults.
QString counted(qint64 count, const QString& unit)
{
    return u"%1 %2%3 before"_s.arg(count).arg(unit, count == 1 ? QString() : u"s"_s);
}

EventDetail::Reminder reminder(const QString& method, qint64 minutes)
{
    EventDetail::Reminder made;
    made.method = method;
    made.minutes = minutes;
    return made;
}

} // namespace

QString InspectorView::reminderText(const EventDetail::Reminder& reminder)
{
    const qint64 n = reminder.minutes;
    QString text;
    // Zero is divisible by every unit, so it must be caught first. The larger units come next:
    // 10080 reads "1 week before" rather than 7 days, 120 reads "2 hours before", and 90 stays "90
    // minutes before".
    if (n == 0)
        text = u"At time of event"_s;
    else if (n % 10080 == 0)
        text = counted(n / 10080, u"week"_s);
    else if (n % 1440 == 0)
        text = counted(n / 1440, u"day"_s);
    else if (n % 60 != 0)
        text = counted(n, u"minute"_s);
    else
        text = counted(n / 60, u"hour"_s);
    if (reminder.method == u"email"_s)
        text += u" (email)"_s;
    return text;
}

QList<EventDetail::Reminder> InspectorView::shownReminders(const EventDetail& detail)
{
    return detail.reminders.useDefault ? detail.defaultReminders : detail.reminders.overrides;
}

void InspectorView::setReminders(const QList<EventDetail::Reminder>& reminders)
{
    // An empty list is an event without reminders, not the calendar's defaults.
    QJsonArray value;
    for (const EventDetail::Reminder& each : reminders)
        value.append(QJsonObject { { u"method"_s, each.method }, { u"minutes"_s, each.minutes } });
    save(QJsonObject { { u"reminders"_s, value } });
}

QList<InspectorView::MenuItem> InspectorView::reminderMenu(const EventDetail& detail)
{
    const QList<EventDetail::Reminder> shown = shownReminders(detail);
    const ShownCard self = shownCard();
    const auto adding = [&shown, self](const QString& method, qint64 minutes) -> std::function<void()> {
        // Copied while the menu is built, because shown is a local that is gone when an action
        // runs. If the calendar's default is 10 minutes and the user picks 30, both are saved as
        // the event's own.
        QList<EventDetail::Reminder> list = shown;
        list.append(reminder(method, minutes));
        return [self, list] {
            if (self)
                self->setReminders(list);
        };
    };
    QList<MenuItem> items;
    for (const qint64 minutes : { 0, 5, 10, 15, 30, 60, 120, 1440, 10080 })
        items.append({ reminderText(reminder(u"popup"_s, minutes)), false, adding(u"popup"_s, minutes) });
    items.append({ QString(), false, {} });
    // The label is worded as a popup, as an email reminder would add " (email)" after the "Email,
    // " already in front.
    for (const qint64 minutes : { 30, 60, 1440 })
        items.append(
            { u"Email, "_s + reminderText(reminder(u"popup"_s, minutes)), false, adding(u"email"_s, minutes) });
    // Offered only when the event has its own list, even an empty one.
    if (!detail.reminders.useDefault) {
        items.append({ QString(), false, {} });
        items.append({ u"Use calendar's default"_s, false, [self] {
                          if (self)
                              self->save(QJsonObject { { u"reminders"_s, QJsonValue(QJsonValue::Null) } });
                      } });
    }
    return items;
}

// ---- The row ----

QList<InspectorView::DetailRow> InspectorView::notificationsRow(const EventDetail& detail)
{
    // useDefault is part of the key because the same reminders can come from either source, and
    // reminderMenu differs between them. An editable card with its own 10-minute popup gives
    // "1|0|popup:10".
    QStringList key { QString::number(editable()), QString::number(detail.reminders.useDefault) };
    for (const EventDetail::Reminder& each : shownReminders(detail))
        key.append(each.method + u':' + QString::number(each.minutes));
    const ShownCard self = shownCard();
    return { { u"notifications"_s, key.join(u'|'), DetailRow::Group::Last,
        [self, detail]() -> QWidget* { return self ? new NotificationsRow(*self, detail) : new QWidget(); } } };
}
