#include "workbench/Workbench.h"

#include "base/Json.h"

#include <QCoreApplication>
#include <QFuture>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPromise>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <QFutureWatcher>

#include <qcoro/qcorosignal.h>

#include <deque>
#include <functional>

using namespace Qt::StringLiterals;

const QString Workbench::didntLoad = u"The workbench didn\u2019t load"_s;
const QString Workbench::notLoaded = u"The workbench isn\u2019t loaded"_s;
const QString Workbench::didntAnswer = u"The workbench didn\u2019t answer"_s;
const QString Workbench::failed = u"The workbench failed"_s;
const QString Workbench::tookTooLong = u"The workbench took too long"_s;
const QString Workbench::didntStart = u"JavaScriptCore didn\u2019t start"_s;

QString Workbench::hasNo(const QString& method)
{
    return u"The workbench has no "_s + method;
}

Workbench::Failure::Failure(QString text)
    : message(std::move(text))
    , m_bytes(message.toUtf8())
{
}

namespace {

// Made in the engine before the script runs, so it holds the engine's own
// `String` whatever the script does to the globals later; it is the value of
// an expression, never a global. It calls one method of the workbench object
// and records the first outcome (answer, rejection, exception) in a plain
// object that the host reads once the promise reactions have run.
constexpr QStringView benchHarnessSource = uR"js((function () {
    "use strict";
    var toText = String;
    function text(value) {
        if (value === undefined || value === null)
            return undefined;
        try {
            var t = toText(value);
            return t.length ? t : undefined;
        } catch (e) {
            return undefined;
        }
    }
    return function (target, method, argument) {
        var box = { done: false, failed: false, noMethod: false, answer: undefined, message: undefined };
        function settle(failed, value) {
            if (box.done)
                return;
            box.done = true;
            box.failed = failed;
            if (failed)
                box.message = text(value);
            else if (typeof value === "string")
                box.answer = value;
        }
        try {
            var promise = target[method](argument);
            if (promise !== null && (typeof promise === "object" || typeof promise === "function"))
                promise.then(function (value) { settle(false, value); }, function (reason) { settle(true, reason); });
            else if (!box.done) {
                box.done = true;
                box.noMethod = true;
            }
        } catch (e) {
            settle(true, e);
        }
        return box;
    };
})())js";

// Promise reactions are posted to the engine's thread as events: they run
// only when that thread's posted events are sent. A chain of reactions posts
// one round at a time, so a few rounds are sent before the host decides that
// the promise did not settle.
constexpr int benchReactionRounds = 64;

} // namespace

/// The worker's side: the engine, made and used on the workbench's thread only.
struct BenchEngine {
    QJSEngine* js = nullptr;
    QJSValue invoke;
    /// Set once the script overran a limit; the engine is not used again.
    bool finished = false;

    void checkInterrupted()
    {
        if (js->isInterrupted()) {
            finished = true;
            throw Workbench::Failure(Workbench::tookTooLong);
        }
    }

    /// The one way into the script: the answer text, or none.
    std::optional<QString> call(const QString& method, const QString& argument)
    {
        const QJSValue target = js->globalObject().property(u"OVWorkbench"_s);
        if (target.isUndefined() || target.isNull())
            throw Workbench::Failure(Workbench::notLoaded);
        const QJSValue box = invoke.call({ target, QJSValue(method), QJSValue(argument) });
        checkInterrupted();
        const QString done = u"done"_s;
        for (int round = 0; round < benchReactionRounds && box.isObject() && !box.property(done).toBool(); ++round) {
            QCoreApplication::sendPostedEvents(nullptr, 0);
            checkInterrupted();
        }
        if (!box.isObject())
            throw Workbench::Failure(Workbench::failed);
        if (!box.property(done).toBool())
            throw Workbench::Failure(Workbench::didntAnswer);
        if (box.property(u"noMethod"_s).toBool())
            throw Workbench::Failure(Workbench::hasNo(method));
        if (box.property(u"failed"_s).toBool()) {
            const QJSValue message = box.property(u"message"_s);
            throw Workbench::Failure(message.isString() ? message.toString() : Workbench::failed);
        }
        const QJSValue answer = box.property(u"answer"_s);
        if (answer.isString())
            return answer.toString();
        return std::nullopt;
    }
};

class Workbench::Core : public std::enable_shared_from_this<Workbench::Core> {
public:
    explicit Core(Limits limits)
        : m_limits(limits)
    {
    }

    ~Core()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            if (m_engine)
                m_engine->setInterrupted(true);
        }
        m_wake.wakeAll();
        if (m_thread) {
            m_thread->wait();
            delete m_thread;
        }
    }

    void start()
    {
        m_thread = QThread::create([this] { work(); });
        m_thread->setObjectName(u"OVCalendar.workbench"_s);
        m_thread->start();
    }

    template <typename T> struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };

    /// Queues `job` for the workbench's thread; the future is fulfilled there,
    /// and its awaiter resumes on the thread that awaits it.
    template <typename T>
    QFuture<Outcome<T>> submit(std::chrono::milliseconds limit, std::function<T(BenchEngine&)> job)
    {
        auto promise = std::make_shared<QPromise<Outcome<T>>>();
        promise->start();
        QFuture<Outcome<T>> future = promise->future();
        Item item;
        item.limit = limit;
        item.run = [promise, job = std::move(job)](BenchEngine* engine) {
            Outcome<T> outcome;
            try {
                if (!engine)
                    throw Failure(notLoaded);
                if (engine->finished)
                    throw Failure(tookTooLong);
                outcome.value = job(*engine);
            } catch (...) {
                outcome.error = std::current_exception();
            }
            promise->addResult(std::move(outcome));
            promise->finish();
        };
        {
            QMutexLocker lock(&m_mutex);
            if (m_stopping) {
                lock.unlock();
                item.run(nullptr);
                return future;
            }
            m_items.push_back(std::move(item));
        }
        m_wake.wakeOne();
        return future;
    }

    Limits limits() const { return m_limits; }

private:
    struct Item {
        std::chrono::milliseconds limit {};
        std::function<void(BenchEngine*)> run;
    };

    void work()
    {
        // The engine lives and dies on this thread; nothing of ours is
        // installed into it (no extensions, no objects, no globals).
        QJSEngine js;
        BenchEngine engine;
        engine.js = &js;
        engine.invoke = js.evaluate(benchHarnessSource.toString());
        const bool ready = engine.invoke.isCallable();
        {
            QMutexLocker lock(&m_mutex);
            m_engine = &js;
        }
        for (;;) {
            Item item;
            quint64 id = 0;
            {
                QMutexLocker lock(&m_mutex);
                while (!m_stopping && m_items.empty())
                    m_wake.wait(&m_mutex);
                if (m_stopping)
                    break;
                item = std::move(m_items.front());
                m_items.pop_front();
                id = ++m_serial;
                m_running = id;
            }
            arm(id, item.limit);
            item.run(ready ? &engine : nullptr);
            {
                QMutexLocker lock(&m_mutex);
                m_running = 0;
            }
            // An interruption that came after the job's last look still
            // finishes the engine.
            if (js.isInterrupted())
                engine.finished = true;
        }
        std::deque<Item> left;
        {
            QMutexLocker lock(&m_mutex);
            m_engine = nullptr;
            left.swap(m_items);
        }
        for (Item& item : left)
            item.run(nullptr);
    }

    /// Starts the watchdog of job `id` on the main thread.
    void arm(quint64 id, std::chrono::milliseconds limit)
    {
        std::weak_ptr<Core> self = weak_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, limit] {
                QTimer::singleShot(limit, QCoreApplication::instance(), [self, id] {
                    if (const std::shared_ptr<Core> core = self.lock())
                        core->interruptIf(id);
                });
            },
            Qt::QueuedConnection);
    }

    void interruptIf(quint64 id)
    {
        QMutexLocker lock(&m_mutex);
        if (m_running == id && m_engine)
            m_engine->setInterrupted(true);
    }

    const Limits m_limits;
    QThread* m_thread = nullptr;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Item> m_items; // guarded by m_mutex
    QJSEngine* m_engine = nullptr; // guarded by m_mutex
    quint64 m_serial = 0; // worker only
    quint64 m_running = 0; // guarded by m_mutex
    bool m_stopping = false; // guarded by m_mutex
};

namespace {

// The caller resumes from its own event loop, never inside the call that
// asked: an answer that is ready at once still waits for the next turn, so
// callers see one order whatever the two threads' timing.
template <typename T> QCoro::Task<T> awaitBench(QFuture<Workbench::Core::Outcome<T>> future)
{
    QFutureWatcher<Workbench::Core::Outcome<T>> watcher;
    watcher.setFuture(future);
    QCoro::Task<std::tuple<>> finishing = qCoro(&watcher, &QFutureWatcherBase::finished);
    co_await std::move(finishing);
    const Workbench::Core::Outcome<T> outcome = future.result();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    co_return *outcome.value;
}

QString benchJsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

Workbench::Workbench(std::shared_ptr<Core> core)
    : m_core(std::move(core))
{
}

Workbench::~Workbench() = default;

QCoro::Task<std::shared_ptr<Workbench>> Workbench::make(QString script)
{
    return make(std::move(script), Limits {});
}

QCoro::Task<std::shared_ptr<Workbench>> Workbench::make(QString script, Limits limits)
{
    auto core = std::make_shared<Core>(limits);
    core->start();
    std::function<bool(BenchEngine&)> evaluate = [script](BenchEngine& engine) {
        QStringList trace;
        const QJSValue result = engine.js->evaluate(script, u"workbench.js"_s, 1, &trace);
        engine.checkInterrupted();
        if (!trace.isEmpty() && !result.isUndefined() && !result.isNull()) {
            // Converting a thrown object runs its own code: still under the limit.
            const QString text = result.toString();
            engine.checkInterrupted();
            if (!text.isEmpty())
                throw Failure(text);
        }
        if (!engine.js->globalObject().property(u"OVWorkbench"_s).isObject())
            throw Failure(didntLoad);
        return true;
    };
    QFuture<Core::Outcome<bool>> future = core->submit<bool>(limits.evaluation, std::move(evaluate));
    QCoro::Task<bool> loading = awaitBench<bool>(std::move(future));
    co_await std::move(loading);
    co_return std::shared_ptr<Workbench>(new Workbench(std::move(core)));
}

QCoro::Task<void> Workbench::open(QByteArray snapshot)
{
    std::shared_ptr<Core> core = m_core;
    std::function<bool(BenchEngine&)> job = [snapshot = std::move(snapshot)](BenchEngine& engine) {
        engine.call(u"open"_s, QString::fromUtf8(snapshot));
        return true;
    };
    QFuture<Core::Outcome<bool>> future = core->submit<bool>(core->limits().request, std::move(job));
    QCoro::Task<bool> opening = awaitBench<bool>(std::move(future));
    co_await std::move(opening);
}

QCoro::Task<Workbench::View> Workbench::view(
    QString id, QJsonObject input, QString from, QString to, std::optional<QString> pageId)
{
    std::shared_ptr<Core> core = m_core;
    std::function<View(BenchEngine&)> job = [id, input, from, to, pageId](BenchEngine& engine) {
        QJsonObject request { { u"id"_s, id }, { u"input"_s, input }, { u"from"_s, from }, { u"to"_s, to } };
        if (pageId)
            request.insert(u"pageId"_s, *pageId);
        const std::optional<QString> answer = engine.call(u"view"_s, benchJsonText(request));
        return json::decode<View>(answer ? answer->toUtf8() : QByteArray("{}"));
    };
    QFuture<Core::Outcome<View>> future = core->submit<View>(core->limits().request, std::move(job));
    QCoro::Task<View> viewing = awaitBench<View>(std::move(future));
    co_return co_await std::move(viewing);
}

QCoro::Task<QList<Workbench::View>> Workbench::views(
    QList<Entry> structures, QString from, QString to, QList<QJsonObject> changes)
{
    std::shared_ptr<Core> core = m_core;
    std::function<QList<View>(BenchEngine&)> job = [structures, from, to, changes](BenchEngine& engine) {
        QJsonArray list;
        for (const Entry& entry : structures) {
            QJsonObject item { { u"id"_s, entry.id }, { u"input"_s, entry.input }, { u"from"_s, from },
                { u"to"_s, to } };
            if (entry.pageId)
                item.insert(u"pageId"_s, *entry.pageId);
            list.append(item);
        }
        QJsonArray changeList;
        for (const QJsonObject& change : changes)
            changeList.append(change);
        const QJsonObject request { { u"structures"_s, list }, { u"changes"_s, changeList } };
        const std::optional<QString> answer = engine.call(u"views"_s, benchJsonText(request));
        return json::decode<QList<View>>(answer ? answer->toUtf8() : QByteArray("[]"));
    };
    QFuture<Core::Outcome<QList<View>>> future = core->submit<QList<View>>(core->limits().request, std::move(job));
    QCoro::Task<QList<View>> viewing = awaitBench<QList<View>>(std::move(future));
    co_return co_await std::move(viewing);
}
