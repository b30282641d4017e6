// The notification list answer over arbitrary bytes. Beyond not crashing: the
// list decodes the same each time; every answer a notification offers has a
// server call to send; an acted-on notification offers none; the derived
// texts are never missing where they must be there.

#include "net/AdminAPI.h"
#include "records/AppNotification.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

std::optional<AdminAPI::NotificationList> tryNotificationList(const json::Document& document)
{
    try {
        return document.root().as<AdminAPI::NotificationList>();
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

void checkNotification(const AppNotification& n)
{
    const QList<NotificationAnswer> answers = n.answers();
    if (n.actedAt && !answers.isEmpty())
        fuzz::broken("an acted-on notification offers answers");
    for (NotificationAnswer answer : answers)
        if (!AdminAPI::answerable(n, answer))
            fuzz::broken("a notification offers an answer that can't be sent");
    if (n.outcome.has_value() != n.outcomeText().has_value())
        fuzz::broken("an outcome without its text, or a text without an outcome");
    if (n.iconName().isEmpty())
        fuzz::broken("a notification without an icon name");
    if (n.createdAt.isValid() && n.ago(n.createdAt.addDays(400)).isEmpty())
        fuzz::broken("an old notification's age reads empty");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<json::Document> parsed;
    try {
        parsed.emplace(bytes);
    } catch (const json::DecodeError&) {
        return 0;
    }
    const std::optional<AdminAPI::NotificationList> first = tryNotificationList(*parsed);
    const std::optional<AdminAPI::NotificationList> second = tryNotificationList(*parsed);
    if (first.has_value() != second.has_value() || (first && !(*first == *second)))
        fuzz::broken("a notification list decodes differently each time");
    if (first)
        for (const AppNotification& n : first->notifications)
            checkNotification(n);
    return 0;
}
