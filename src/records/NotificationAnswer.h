#pragma once

#include <QList>
#include <QString>

#include <optional>

/// An answer a user can give to a notification. The wire text is what the
/// server call carries and what a desktop notification's action is named.
enum class NotificationAnswer {
    Approve,
    Confirm,
    Decline,
    Yes,
    Maybe,
    No,
};

namespace notificationAnswer {
/// Every answer, in the order buttons show them.
QList<NotificationAnswer> allCases();
/// The wire text: "approve", "confirm", "decline", "yes", "maybe", "no".
QString rawValue(NotificationAnswer answer);
/// The answer of an exact wire text; none for any other text.
std::optional<NotificationAnswer> fromRawValue(QStringView text);
/// The button's caption ("Approve", "Confirm", "Decline", "Yes", "Maybe", "No").
QString title(NotificationAnswer answer);
/// The outcome word the notification keeps once the server took the answer;
/// "decline" and "no" both give "declined".
QString outcome(NotificationAnswer answer);
/// The affirmative answers, shown as prominent buttons.
bool primary(NotificationAnswer answer);
} // namespace notificationAnswer

inline size_t qHash(NotificationAnswer answer, size_t seed = 0) noexcept
{
    return qHash(notificationAnswer::rawValue(answer), seed);
}
