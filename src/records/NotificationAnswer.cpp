/*
 * Maps each answer a notification can offer to its raw text, its title, the outcome it leads to
 * and whether it is a primary choice. The functions are stateless switches over the enumeration,
 * except that fromRawValue() searches allCases() by rawValue() to go the opposite way. A new
 * answer therefore has to be entered in the list and in each switch.
 */
#include "records/NotificationAnswer.h"

using namespace Qt::StringLiterals;

namespace notificationAnswer {

QList<NotificationAnswer> allCases()
{
    // An answer left out of this list could not be parsed, even with a raw text of its own.
    return { NotificationAnswer::Approve, NotificationAnswer::Confirm, NotificationAnswer::Decline,
        NotificationAnswer::Yes, NotificationAnswer::Maybe, NotificationAnswer::No };
}

QString rawValue(NotificationAnswer answer)
{
    switch (answer) {
    case NotificationAnswer::Approve:
        return u"approve"_s;
    case NotificationAnswer::Confirm:
        return u"confirm"_s;
    case NotificationAnswer::Decline:
        return u"decline"_s;
    case NotificationAnswer::Yes:
        return u"yes"_s;
    case NotificationAnswer::Maybe:
        return u"maybe"_s;
    case NotificationAnswer::No:
        return u"no"_s;
    }
    return {};
}

std::optional<NotificationAnswer> fromRawValue(QStringView text)
{
    // The comparison is exact, so "yes" finds Yes while the title "Yes" finds nothing.
    for (NotificationAnswer answer : allCases())
        if (rawValue(answer) == text)
            return answer;
    return std::nullopt;
}

QString title(NotificationAnswer answer)
{
    switch (answer) {
    case NotificationAnswer::Approve:
        return u"Approve"_s;
    case NotificationAnswer::Confirm:
        return u"Confirm"_s;
    case NotificationAnswer::Decline:
        return u"Decline"_s;
    case NotificationAnswer::Yes:
        return u"Yes"_s;
    case NotificationAnswer::Maybe:
        return u"Maybe"_s;
    case NotificationAnswer::No:
        return u"No"_s;
    }
    return {};
}

// Names the resulting state and not the button pressed, hence "accepted" for Yes and "tentative"
// for Maybe.
QString outcome(NotificationAnswer answer)
{
    switch (answer) {
    case NotificationAnswer::Approve:
        return u"approved"_s;
    case NotificationAnswer::Confirm:
        return u"confirmed"_s;
    case NotificationAnswer::Decline:
    // Decline and No share one outcome, so the answer can't be recovered from the outcome text.
    case NotificationAnswer::No:
        return u"declined"_s;
    case NotificationAnswer::Yes:
        return u"accepted"_s;
    case NotificationAnswer::Maybe:
        return u"tentative"_s;
    }
    return {};
}

bool primary(NotificationAnswer answer)
{
    // The agreeing answers are primary; Maybe counts with the refusals as not primary.
    return answer == NotificationAnswer::Approve || answer == NotificationAnswer::Confirm
        || answer == NotificationAnswer::Yes;
}

} // namespace notificationAnswer
