#pragma once

// The fixture of the model suites: a fresh profile, settings and clock for each test function.

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/core/ModelHosts.h"
#include "net/Connection.h"
#include "net/KeyStore.h"
#include "net/OfflineCache.h"
#include "net/ServerReach.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// A reference to event `eventId` of calendar `calendarId`.
inline EventRef refOf(const QString& eventId, const QString& calendarId = u"work"_s)
{
    return EventRef { calendarId, eventId };
}

/// A window that records what the model asks of it.
class FakeWindow : public WindowRequests {
public:
    QList<double> widenTargets;
    std::function<void(double)> pendingWiden;
    QRectF frame;
    QList<QUrl> signIns;
    QList<QUrl> opened;

    // The widening double: a window that can widen keeps `then` in
    // `pendingWiden` for the test to finish; one that cannot (full screen)
    // answers at once with its current width, as the real one does.
    bool canWiden = true;
    double width = 0;

    void widen(double width, std::function<void(double)> then) override
    {
        widenTargets.append(width);
        if (!canWiden) {
            then(this->width);
            return;
        }
        pendingWiden = std::move(then);
    }
    QRectF mainWindowFrame() const override { return frame; }
    void startGoogleSignIn(const QUrl& origin) override { signIns.append(origin); }
    void openAddress(const QUrl& address) override { opened.append(address); }
};

/// Questions answered from a script: each `ask` records what was asked and
/// takes the next scripted answer (a button's title); with none left it
/// answers `fallback`. An empty answer, or a title of no button, stands for a
/// dismissed question.
class ScriptedQuestions : public Questions {
public:
    struct Asked {
        QString title;
        QString message;
        QStringList buttons;
    };
    QList<Asked> asked;
    QStringList answers;
    QString fallback;
    /// Called as each question comes up, before it is answered.
    std::function<void(const Asked&)> whenAsked;

    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString> subtitle, std::optional<QString> message,
        bool centred, QList<ModalButton> buttons) override
    {
        Q_UNUSED(centred)
        QStringList titles;
        for (const ModalButton& button : buttons)
            titles.append(button.title);
        asked.append({ title, message.value_or(subtitle.value_or(QString())), titles });
        if (whenAsked)
            whenAsked(asked.last());
        const QString answer = answers.isEmpty() ? fallback : answers.takeFirst();
        co_return Questions::indexOf(buttons, answer);
    }
};

/// Temporary folders, the profile's settings and a manual clock.
class ModelEnvironment {
public:
    /// Wednesday 16 December 2026, 10:00 in Berlin.
    static QDateTime start()
    {
        return QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    }

    static QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::systemTimeZone()).toUTC();
    }

    void setUpOnce()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
    }

    /// Empty settings, a new launch and the clock at `start()`.
    void reset()
    {
        Clock::install(nullptr);
        // Settings reach their file at the end of the event-loop turn: the
        // last case's are written before the files are wiped, not after.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        QDir(m_home.filePath(u"config"_s)).removeRecursively();
        QDir(m_home.filePath(u"data"_s)).removeRecursively();
        QDir(m_home.filePath(u"cache"_s)).removeRecursively();
        KeyStore::install(nullptr);
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Connection::resetForTesting();
        ServerReach::resetForTesting();
        OfflineCache::resetForTesting();
        CalendarModel::resetFirstWeekdayForTesting();
        eventTextSize::resetForTesting();
        Pasteboard::install(nullptr);
        MailProgram::install(nullptr);
        clock = std::make_unique<ManualClock>(start());
        Clock::install(clock.get());
    }

    void tearDown()
    {
        Clock::install(nullptr);
        clock.reset();
    }

    Defaults& settings() { return AppProfile::defaults(); }

    /// Runs the queued work of the event loop (change delivery, next-turn steps).
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<ManualClock> clock;

private:
    QTemporaryDir m_home;
};

/// The base of every model suite: each test function starts with empty
/// settings, a new launch and the manual clock at `ModelEnvironment::start()`.
/// A suite adds its own steps in `setUpSuite` (once), `setUpTest` (before
/// each test function) and `tearDownTest` (after each, before the clock and
/// settings go: a model the suite keeps goes there, or its timers would
/// outlive the clock they were set on).
class ModelSuite : public QObject {
    Q_OBJECT

protected:
    virtual void setUpSuite() { }
    virtual void setUpTest() { }
    virtual void tearDownTest() { }

    ModelEnvironment m_env;

private Q_SLOTS:
    void initTestCase()
    {
        m_env.setUpOnce();
        setUpSuite();
    }
    void init()
    {
        m_env.reset();
        setUpTest();
    }
    void cleanup()
    {
        tearDownTest();
        m_env.tearDown();
    }
};
