// UndoSection: the earlier values of a change's properties.
#include "model/undo/UndoSection.h"

#include "records/EventDetail.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

// Builds the properties that put an event back as its detail shows it, by walking the keys of a
// change and reading each one's earlier value; the new values in props are never looked at. The
// result is all or nothing: one unknown key discards everything gathered, so a change is never
// half undone. Empty props with a detail give an empty object, not none.
std::optional<QJsonObject> UndoSection::undoProps(const QJsonObject& props, const std::optional<EventDetail>& detail)
{
    if (!detail)
        return std::nullopt;
    QJsonObject earlier;
    for (auto it = props.constBegin(); it != props.constEnd(); ++it) {
        const QString& key = it.key();
        if (key == u"colorId"_s) {
            // An event without a colour gets an explicit null, so the key stays in the result.
            earlier.insert(key, detail->colorId ? QJsonValue(*detail->colorId) : QJsonValue(QJsonValue::Null));
        } else if (key == u"free"_s) {
            earlier.insert(key, detail->free);
        } else if (key == u"visibility"_s) {
            earlier.insert(key, detail->visibility == u"confidential"_s ? u"private"_s : detail->visibility);
        } else if (key == u"location"_s) {
            earlier.insert(key, detail->location);
        } else if (key == u"resource"_s) {
            earlier.insert(key, QJsonValue(QJsonValue::Null));
        } else if (key == u"description"_s) {
            earlier.insert(key, detail->description);
        } else if (key == u"reminders"_s) {
            // Null stands for the default reminders, while an empty array means overrides with no
            // entries; the two must stay distinct.
            if (detail->reminders.useDefault) {
                earlier.insert(key, QJsonValue(QJsonValue::Null));
            } else {
                QJsonArray list;
                for (const EventDetail::Reminder& reminder : detail->reminders.overrides)
                    list.append(QJsonObject { { u"method"_s, reminder.method }, { u"minutes"_s, reminder.minutes } });
                earlier.insert(key, list);
            }
        } else if (key == u"response"_s) {
            // This value stays when no attendee is marked as self, or when that attendee has no
            // response.
            QString response = u"needsAction"_s;
            for (const EventDetail::Attendee& attendee : detail->attendees) {
                if (attendee.isSelf.value_or(false)) {
                    response = attendee.response.value_or(response);
                    break;
                }
            }
            earlier.insert(key, response);
        } else if (key == u"meet"_s) {
            // Only whether a meeting was there is kept, not its details.
            earlier.insert(key, detail->meet.has_value());
        } else if (key == u"zoom"_s) {
            earlier.insert(key, detail->zoom.has_value());
        } else if (key == u"attendees"_s) {
            QJsonArray list;
            for (const EventDetail::Attendee& attendee : detail->attendees) {
                // Entries carry the address, plus the optional flag only when it is true; an
                // attendee's response is not carried over.
                QJsonObject entry { { u"email"_s, attendee.email } };
                if (attendee.optional.value_or(false))
                    entry.insert(u"optional"_s, true);
                list.append(entry);
            }
            earlier.insert(key, list);
        } else {
            // A key this cannot read back: no undo for the change.
            return std::nullopt;
        }
    }
    return earlier;
}
