#pragma once

// The fixture of the suites of the resource-booking questions and the
// bookings behind events: questions that record their buttons, and a
// workspace with a bookable room and a resource the user only visits.

#include "ModelDataSupport.h"
#include "WorkspaceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

/// Questions that record every button (title, look, default) and answer by a
/// scripted button title; an empty answer, or one of no button, is a dismissal.
class ButtonQuestions : public Questions {
public:
    struct Asked {
        QString title;
        std::optional<QString> message;
        QList<ModalButton> buttons;
    };
    QList<Asked> asked;
    QStringList answers;
    /// The answer once the script is used up: the action button (index 1).
    bool pressAction = true;

    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString>, std::optional<QString> message, bool,
        QList<ModalButton> buttons) override
    {
        asked.append({ title, message, buttons });
        if (answers.isEmpty())
            co_return pressAction ? std::optional(1) : std::nullopt;
        co_return Questions::indexOf(buttons, answers.takeFirst());
    }
};

namespace bookingtest {

/// Harbour ("w1", bookings calendar "wb"): "room" (the user may book it) and
/// "laser" (the user is a visitor). Guild ("w2") is not loaded.
inline QList<Workspace> workspaces()
{
    Resource room = workspacetest::resource(u"room"_s, u"Room 4"_s);
    Resource laser = workspacetest::resource(u"laser"_s, u"Laser"_s);
    laser.role = MemberRole::Visitor;
    Resource press = workspacetest::resource(u"press"_s, u"Press"_s, u"w2"_s);
    press.role = MemberRole::Visitor;
    Workspace harbour = workspacetest::workspace({ room, laser, press }, std::nullopt, u"wb"_s);
    harbour.name = u"Harbour"_s;
    return { harbour };
}

inline QDateTime at(int day, int hour, int minute = 0)
{
    return ModelEnvironment::local(2026, 12, day, hour, minute);
}

/// A booking event of the workspace's bookings calendar.
inline CalendarEvent bookingEvent(const QString& id, const QDateTime& start, const QDateTime& end,
    std::optional<BookingState> state = std::nullopt, const QString& resource = u"room"_s)
{
    CalendarEvent event = eventOf(u"Room 4 booking"_s, u"wb"_s, start, end, false, id);
    if (state)
        workspacetest::book(event, resource, *state);
    return event;
}

/// An own event of "c1" linked by `link`.
inline CalendarEvent linkedEvent(
    const QString& id, const QString& link, const QDateTime& start, const QDateTime& end, const QString& title = {})
{
    CalendarEvent event = eventOf(title.isEmpty() ? id : title, u"c1"_s, start, end, false, id);
    event.title = title;
    event.resourceLink = link;
    return event;
}

/// A booking a member made, resolved from its reference.
inline CalendarEvent memberBooking(const QString& id, const QDateTime& start, const QDateTime& end, BookingState state,
    const std::optional<QString>& who, const std::optional<QString>& memberId)
{
    CalendarEvent event = eventOf(u"Room 4 booking"_s, u"wb"_s, start, end, false, id);
    event.resourceBooking = ResourceBookingRef { u"room"_s, u"w1"_s, state, who, std::nullopt, memberId };
    return event;
}

/// An availability answer with the free spans.
inline QByteArray freeAnswer(const QList<Span>& free)
{
    QJsonArray spans;
    for (const Span& span : free)
        spans.append(span.toJson());
    return QJsonDocument(QJsonObject { { u"resourceId"_s, u"room"_s }, { u"windows"_s, spans }, { u"free"_s, spans } })
        .toJson(QJsonDocument::Compact);
}

} // namespace bookingtest
