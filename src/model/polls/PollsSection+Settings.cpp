// PollsSection: saving a created poll's drafted settings. They show at once;
// the server's refusal puts the poll back as it was.
#include "model/polls/PollsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/CommandScope.h"

#include "base/IsoDate.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// Whether a JSON number is a whole number that fits a 64-bit integer.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return value.toInteger(qint64(number));
}

std::optional<QString> textOf(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> flagOf(const QJsonValue& value)
{
    return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

/// An internet date and time: full date, time with seconds, a zone, and no
/// fraction of a second (the general reader takes fractions; this key must not).
std::optional<QDateTime> strictInstant(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    static const QRegularExpression form(u"^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:\\d{2})$"_s);
    const QString text = value.toString();
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return parseIsoInstant(QStringView(text));
}

std::optional<Poll::Avoid> avoidOf(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (!wholeNumber(it.value()))
            return std::nullopt;
    Poll::Avoid avoid;
    avoid.minutesBefore = wholeNumber(object.value(u"minutesBefore"_s)).value_or(0);
    avoid.minutesAfter = wholeNumber(object.value(u"minutesAfter"_s)).value_or(0);
    return avoid;
}

QCoro::Task<void> savePoll(
    CommandScope command, Poll poll, Poll applied, QJsonObject body, std::function<void(const CommandScope&)> refused)
{
    QCoro::Task<bool> saving = PollsSection::savePollSettings(command, poll, body);
    if (co_await std::move(saving))
        co_return;
    if (command.current()) {
        // The poll shows what the server kept, unless a newer answer is in place.
        PollsSection& polls = command.begun()->polls();
        const QList<Poll> shown = polls.list();
        for (const Poll& listed : shown)
            if (listed.id == poll.id && listed == applied)
                polls.replacePoll(poll);
    }
    refused(command);
}

} // namespace

void PollsSection::savePollDraft(
    const QString& pollId, const QJsonObject& body, const std::function<void(const CommandScope& command)>& refused)
{
    const QList<Poll> polls = list();
    const auto stored = std::find_if(polls.cbegin(), polls.cend(), [&](const Poll& poll) { return poll.id == pollId; });
    // A poll that is gone, or nothing to send: the draft ends here.
    if (stored == polls.cend() || body.isEmpty())
        return;
    const Poll poll = *stored;
    const Poll applied = applyingPollSettings(body, poll);
    replacePoll(applied);
    savePoll(core().command(), poll, applied, body, refused);
}

Poll PollsSection::applyingPollSettings(const QJsonObject& settings, const Poll& poll)
{
    Poll out = poll;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        const QString& key = it.key();
        const QJsonValue& value = it.value();
        if (key == u"title"_s) {
            if (value.isString())
                out.title = value.toString();
        } else if (key == u"description"_s) {
            out.description = textOf(value);
        } else if (key == u"page"_s) {
            if (value.isString())
                out.page = value.toString();
        } else if (key == u"lengthMode"_s) {
            out.lengthMode = textOf(value);
        } else if (key == u"customMinutes"_s) {
            out.customMinutes = wholeNumber(value);
        } else if (key == u"holdMode"_s) {
            out.holdMode = textOf(value);
        } else if (key == u"holdMaybe"_s) {
            out.holdMaybe = flagOf(value);
        } else if (key == u"holdBusy"_s) {
            out.holdBusy = flagOf(value);
        } else if (key == u"allowMaybe"_s) {
            out.allowMaybe = flagOf(value);
        } else if (key == u"allowNo"_s) {
            out.allowNo = flagOf(value);
        } else if (key == u"deadline"_s) {
            out.deadline = strictInstant(value);
        } else if (key == u"avoid"_s) {
            out.avoid = avoidOf(value);
        }
    }
    return out;
}
