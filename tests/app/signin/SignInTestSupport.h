#pragma once

// The fixture of the sign-in suites: two test servers, a fresh model and
// profile per test function, a question double and a key store double.

#include "app/signin/ConnectController.h"
#include "model/ModelServerSupport.h"
#include "model/notifications/InviteInbox.h"
#include "net/KeyStore.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

/// Answers every question with `answer` and records what was asked.
class FakeQuestions : public Questions {
public:
    QString answer = QStringLiteral("Continue");
    QStringList asked;

    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString>, std::optional<QString> message, bool,
        QList<ModalButton> buttons) override
    {
        asked.append(title + u'\n' + message.value_or(QString()));
        co_return Questions::indexOf(buttons, answer);
    }
};

/// Keeps keys in memory; refuses every write while `refuse` is set.
class MemoryKeys : public KeyStore {
public:
    bool refuse = false;
    QHash<QString, QString> keys;
    /// Runs at every write, before it is stored.
    std::function<void()> onWrite;

    std::optional<QString> read(const QString& account) override
    {
        const auto found = keys.constFind(account);
        return found == keys.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    bool write(const QString& account, const QString& text) override
    {
        if (onWrite)
            onWrite();
        if (refuse)
            return false;
        keys.insert(account, text);
        return true;
    }
    bool remove(const QString& account) override
    {
        keys.remove(account);
        return true;
    }
};

/// A sign-in suite: each test function has a new model, an empty invite
/// inbox, the key store double, and a controller for the full window.
class SignInSuite : public ServerModelSuite {
    Q_OBJECT

protected:
    void setUpTest() override
    {
        ServerModelSuite::setUpTest();
        m_keys = std::make_shared<MemoryKeys>();
        KeyStore::install(m_keys);
        InviteInbox::shared().setPending(std::nullopt);
        m_controller.reset();
        m_model = std::make_unique<CalendarModel>();
        m_questions = FakeQuestions();
        m_controller = std::make_unique<ConnectController>(m_model.get(), false);
        m_controller->setQuestions(&m_questions);
    }

    /// Shows the controller with the address of `server`.
    void showAt(const FakeServer& server)
    {
        m_controller->show();
        m_controller->setText(&ConnectState::address, server.origin().toString());
    }

    /// Drives the event loop until `ready` holds; false after a few seconds.
    static bool waitFor(const std::function<bool()>& ready) { return nettest::pumpUntil(ready, 5'000); }
    /// Lets queued work and local answers run for a moment.
    static void settle(int ms = 150)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    /// The JSON body of the only request to `path`.
    QJsonObject bodyOf(const FakeServer& server, const QString& path) const
    {
        const QList<FakeServer::Request> requests = server.requestsTo(path);
        return requests.size() == 1 ? QJsonDocument::fromJson(requests.first().body).object() : QJsonObject();
    }

    std::shared_ptr<MemoryKeys> m_keys;
    FakeQuestions m_questions;
    std::unique_ptr<CalendarModel> m_model;
    std::unique_ptr<ConnectController> m_controller;
};
