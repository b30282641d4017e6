#pragma once

// The fixture of the grid-edit and event-change suites: a model on the test
// server with two writable calendars and scripted questions.

#include "ModelDataSupport.h"
#include "ModelServerSupport.h"
#include "model/calendars/CalendarsSection.h"

#include "model/undo/UndoSection.h"

#include <QJsonDocument>

class GridEditSuite : public ServerModelSuite {
    Q_OBJECT

protected:
    static QDateTime at(int day, int hour, int minute = 0)
    {
        return ModelEnvironment::local(2026, 12, day, hour, minute);
    }

    /// A timed event in "work" (or `calendarId`), optionally an occurrence of `series`.
    static CalendarEvent timed(const QString& id, int day, int hour, const QString& calendarId = u"work"_s,
        const std::optional<QString>& series = std::nullopt)
    {
        CalendarEvent event = eventOf(id.toUpper(), calendarId, at(day, hour), at(day, hour + 1), false, id);
        event.recurringEventId = series;
        return event;
    }

    /// Connects, waits out the first load, then lays out the calendars and `events`.
    void open(CalendarModel& model, const QList<CalendarEvent>& events)
    {
        model.setQuestions(&m_questions);
        model.setConnection(connectionTo(m_server));
        // A new connection reloads after a short debounce. Let that load run
        // to its end now: its lists landing in the middle of a test (when the
        // test steps the clock) would replace the events laid out below.
        m_env.clock->advance(std::chrono::seconds(1));
        QVERIFY(nettest::pumpUntil([&] { return model.loadVersion() > 0 && !model.loading(); }));
        settleRequests(50);
        model.calendars().setCalendarInfos({ calendarOf(u"work"_s, u"owner"_s, true, u"#111111"_s, u"Work"_s),
            calendarOf(u"home"_s, u"writer"_s, false, u"#222222"_s, u"Home"_s), calendarOf(u"ro"_s, u"reader"_s) });
        model.setEvents(events);
        m_server.clearRequests();
    }

    /// Moves the model to `m_other` and lets that server's first load end,
    /// so that nothing it lists lands later in the test.
    void switchToOther(CalendarModel& model) { switchTo(model, connectionTo(m_other)); }
    /// Another account of the first server: signed in with another key.
    static Connection otherAccountOf(const FakeServer& server) { return Connection { server.origin(), u"k2"_s }; }
    /// Moves the model to `connection` and lets its first load end.
    void switchTo(CalendarModel& model, const Connection& connection)
    {
        const int loads = model.generation();
        model.setConnection(connection);
        m_env.clock->advance(std::chrono::seconds(1));
        QVERIFY(nettest::pumpUntil([&] { return model.generation() > loads && !model.loading(); }));
        settleRequests(50);
    }

    /// The loaded event with this id.
    static std::optional<CalendarEvent> find(const CalendarModel& model, const QString& id)
    {
        for (const CalendarEvent& event : model.events())
            if (event.eventId == id)
                return event;
        return std::nullopt;
    }

    static QStringList stepNames(const CalendarModel& model)
    {
        QStringList names;
        for (const UndoStep& step : model.undoHistory().undoStack())
            names.append(step.name);
        return names;
    }

    /// Runs a step as the undo engine replays it: nothing it records is kept.
    /// The clock moves on meanwhile, so a reload after the edit can wait its turn.
    void replay(CalendarModel& model, const UndoStep& step)
    {
        model.undoHistory().setReplaying(true);
        const auto done = std::make_shared<bool>(false);
        [](CalendarModel& m, UndoStep s, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
            QCoro::Task<std::optional<UndoStep>> running = s.run(m);
            co_await std::move(running);
            *flag = true;
        }(model, step, done);
        for (int i = 0; i < 60 && !*done; ++i) {
            m_env.clock->advance(500ms);
            nettest::pumpUntil([&] { return *done; }, 30);
        }
        QVERIFY(*done);
        model.undoHistory().setReplaying(false);
    }

    /// Waits for a task started by a command; one whose server scope ended
    /// meanwhile ends too.
    template <typename T> static void await(QCoro::Task<T> task)
    {
        const auto done = std::make_shared<bool>(false);
        [](QCoro::Task<T> t, std::shared_ptr<bool> flag) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (const ScopeEnded&) {
            }
            *flag = true;
        }(std::move(task), done);
        QVERIFY(nettest::pumpUntil([&] { return *done; }));
    }

    QList<FakeServer::Request> sent(const QString& method) const
    {
        QList<FakeServer::Request> found;
        for (const FakeServer::Request& request : m_server.requestsTo(FakeServer::adminPath(u"calendar-events"_s)))
            if (request.method == method)
                found.append(request);
        return found;
    }

    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_questions.asked.clear();
        m_questions.answers.clear();
        m_questions.fallback.clear();
    }

    ScriptedQuestions m_questions;
};
