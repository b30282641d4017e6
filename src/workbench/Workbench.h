#pragma once

#include "records/Listings.h"
#include "records/Span.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace json {
class Value;
}

/// Runs the server's availability script ("workbench.js") on a thread of its
/// own, so that edited structures and drags can be drawn before the server
/// has seen them.
///
/// The script must define the global object "OVWorkbench" with the methods
/// "open", "view" and "views". Every request calls one of them with one JSON
/// text and expects a promise that settles before its "then" returns to us
/// (only promise reactions run; there is no event loop for the script).
///
/// The script is downloaded code: the engine gets no extensions, no objects
/// of ours and no globals of ours, and every evaluation and request runs
/// under a time limit that a watchdog on the calling thread enforces. The
/// engine has no memory cap of its own; the time limit is what bounds how
/// much a script can allocate. A script that overran a limit is finished:
/// every later request fails with `tookTooLong`.
class Workbench {
public:
    /// A failure of the script or of the host; its text is the message.
    struct Failure : std::exception {
        QString message;
        explicit Failure(QString text);
        const char* what() const noexcept override { return m_bytes.constData(); }

    private:
        QByteArray m_bytes;
    };

    static const QString didntLoad; ///< "The workbench didn’t load"
    static const QString notLoaded; ///< "The workbench isn’t loaded"
    static const QString didntAnswer; ///< "The workbench didn’t answer"
    static const QString failed; ///< "The workbench failed"
    static const QString tookTooLong; ///< "The workbench took too long"
    static const QString didntStart; ///< "JavaScriptCore didn’t start"
    /// "The workbench has no " followed by the method name.
    static QString hasNo(const QString& method);

    /// One structure's drawing as the script answers it; every field optional.
    struct View {
        std::optional<QList<Listings::Listing>> listings;
        std::optional<QList<Span>> open;
        std::optional<QList<Span>> slots;
        /// The script's reason for drawing nothing for the structure.
        std::optional<QString> problem;

        /// Reads the four keys when present; other keys are ignored, a key of
        /// the wrong shape fails.
        static View decode(const json::Value& value);
        friend bool operator==(const View&, const View&) = default;
    };

    /// One structure of a "views" request.
    struct Entry {
        QString id;
        QJsonObject input;
        std::optional<QString> pageId;
    };

    /// How long the script may run before the watchdog stops it.
    static constexpr std::chrono::milliseconds evaluationLimit { 5000 };
    static constexpr std::chrono::milliseconds requestLimit { 2000 };
    struct Limits {
        std::chrono::milliseconds evaluation = evaluationLimit;
        std::chrono::milliseconds request = requestLimit;
    };

    /// Starts the workbench's thread and evaluates the script there; the
    /// caller's thread goes on meanwhile. Throws a `Failure` when the script
    /// raises an exception, does not define "OVWorkbench" as an object, or
    /// overruns the evaluation limit.
    static QCoro::Task<std::shared_ptr<Workbench>> make(QString script);
    static QCoro::Task<std::shared_ptr<Workbench>> make(QString script, Limits limits);

    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    /// Hands the script the server's snapshot of the visible range ("open").
    QCoro::Task<void> open(QByteArray snapshot);
    /// One structure's drawing ("view").
    QCoro::Task<View> view(
        QString id, QJsonObject input, QString from, QString to, std::optional<QString> pageId = std::nullopt);
    /// Drawings of several structures with the given changes ("views"),
    /// matched to the entries by position.
    QCoro::Task<QList<View>> views(QList<Entry> structures, QString from, QString to, QList<QJsonObject> changes);

    class Core;

private:
    explicit Workbench(std::shared_ptr<Core> core);
    std::shared_ptr<Core> m_core;
};
