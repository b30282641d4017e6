#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

/// The test peer of the client: a real HTTP server on 127.0.0.1 with a
/// random port that answers from fixtures and scripted handlers, records
/// every request, and fails on demand (any status, a delay, a dropped, closed or
/// hanging connection). Runs on the thread that made it; tests start it
/// in-process and drive the client's coroutines on the same event loop.
class FakeServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    /// The time the servers stamp and count from: the system's, unless a
    /// test sets another (the clock its application runs on). In UTC.
    static QDateTime now();
    /// Sets where `now` comes from; an empty function goes back to the system's.
    static void setClock(std::function<QDateTime()> clock);

    /// One request as it arrived.
    struct Request {
        QString method;
        /// The decoded path from the root ("/api/v1/admin/overview").
        QString path;
        /// The path as sent, percent-encoding kept.
        QString rawPath;
        /// The query as sent, without "?"; empty when there was none.
        QString rawQuery;
        bool hasQuery = false;
        /// Header names in lower case, in the order received.
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        bool hasHeader(const QByteArray& name) const;
        QByteArray header(const QByteArray& name) const;
        /// The decoded query pairs.
        QMap<QString, QString> query() const;
    };

    /// What to answer.
    struct Reply {
        enum class Kind {
            Answer, ///< status, headers and body
            Drop, ///< reset the connection without answering
            Close, ///< close the connection in good order without answering
            Hang, ///< keep the connection open and never answer
            Stream, ///< answer 200 with an event stream that stays open for `writeStreams`
        };

        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray body;
        /// Added to Content-Length (and Content-Type for JSON bodies).
        QList<QPair<QByteArray, QByteArray>> headers;
        std::chrono::milliseconds delay { 0 };

        /// A JSON answer.
        static Reply json(const QByteArray& body, int status = 200);
        /// A status with no body.
        static Reply empty(int status);
        /// A status with the server's error body {"error": {"message": ...}}.
        static Reply error(int status, const QString& message);
        /// A status with a body that is not JSON.
        static Reply text(int status, const QByteArray& body, const QByteArray& type = "text/html");
        /// Resets the connection once the whole request has been read.
        static Reply drop();
        /// Closes the connection (FIN, not a reset) once the whole request has
        /// been read, as a server that falls over while working on it.
        static Reply close();
        static Reply hang();
        /// An event stream ("text/event-stream") that stays open; what
        /// `writeStreams` writes goes to every open one.
        static Reply stream();
        /// The same answer after `delay` (for trying the app by hand; tests
        /// use `hang` and the client's clock).
        Reply after(std::chrono::milliseconds delay) const;
    };

    using Handler = std::function<Reply(const Request&)>;
    /// The answer of the place search ("/search"): up to `limit` (at most
    /// eight, eight without one) of a small town's places matching "q", best
    /// first; a `limit` that is not a positive number is refused (400).
    static Reply placeSearchAnswer(const Request& request);

    explicit FakeServer(QObject* parent = nullptr);
    ~FakeServer() override;

    /// Listens on 127.0.0.1; port 0 picks a free one. False when it can't.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>".
    QUrl origin() const;

    /// Answers `method` on `path` (decoded, from the root); a later rule for
    /// the same method and path replaces the earlier one. A segment "{id}"
    /// stands for any one segment of the path as sent (an escaped "/" stays
    /// inside its segment); exact rules win over such patterns.
    void on(const QString& method, const QString& path, Handler handler);
    void on(const QString& method, const QString& path, const Reply& reply);
    /// The same under the admin API root: `onAdmin("GET", "overview", ...)`.
    void onAdmin(const QString& method, const QString& path, const Reply& reply);
    void onAdmin(const QString& method, const QString& path, Handler handler);
    /// Answers GET of every file below `folder` in the admin space: the file
    /// "overview.json" answers "api/v1/admin/overview", "workbench.js" answers
    /// "api/v1/admin/workbench.js". The folder "answers" is left out.
    void loadFixtures(const QString& folder);
    /// Answers every endpoint the client calls: the GETs from `loadFixtures`,
    /// the writes, the public bookable times and the sign-in at the root from
    /// the files in "answers" (see FakeServerCatalogue.cpp).
    void serveCatalogue(const QString& folder = fixturesFolder());
    /// The fixtures kept with the test server's sources.
    static QString fixturesFolder();

    /// The catalogue's structures, the overview's "sites" as its writes left
    /// them: a structure save changes the record (its "calendar", "pacing"
    /// and "limits" under "settings"), a page change the page, an archive,
    /// deletion or restore the "status"; the structures order is kept too.
    QJsonArray sites() const;
    /// Puts these structures in place of the catalogue's.
    void setSites(const QJsonArray& sites);
    /// The next save that asks for the events to be renamed is saved and
    /// answered {"renameError": reason}: its events were not renamed.
    void answerRenameError(const QString& reason);

    /// From now until the next `serveCatalogue` the poll routes keep state:
    /// GET "polls" lists `polls` (else the fixture's), POST "polls" makes a
    /// poll ("made1", ...; quick with its "times", else with the starts of its
    /// "options"), PATCH "polls/<id>" stores the body's keys, ".../close",
    /// ".../reopen" and ".../finalize" set the status ("closed", "open",
    /// "booked") and DELETE removes the poll. A failure on demand still comes first.
    void keepPolls(const std::optional<QJsonArray>& polls = std::nullopt);
    /// The kept polls as listed now.
    QJsonArray polls() const;
    /// The times a "populate" adds (with a window, those lying in it).
    void setPollFill(const QJsonArray& times);

    /// The next `times` requests get `reply`, whatever they ask.
    void failNext(const Reply& reply, int times = 1);
    /// The next `times` requests of `method` to `path` (decoded, from the
    /// root; "{id}" stands for any one segment) get `reply`. Ends with the
    /// next `serveCatalogue`.
    void failNextTo(const QString& method, const QString& path, const Reply& reply, int times = 1);
    /// Every request gets `reply` until called with none.
    void failAll(const std::optional<Reply>& reply);
    /// Asked before the routes: a reply it gives is the answer (a refused
    /// sign-in, say); none lets the request through. Failures on demand come first.
    using Gate = std::function<std::optional<Reply>(const Request&)>;
    void setGate(Gate gate) { m_gate = std::move(gate); }

    /// Every answer (not the event streams) waits at least `delay` before it
    /// is sent, as a server's across a network does; none by default.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }

    const QList<Request>& requests() const { return m_requests; }
    /// The requests for `path` (decoded, from the root).
    QList<Request> requestsTo(const QString& path) const;
    void clearRequests() { m_requests.clear(); }
    /// Connections held open by `Reply::hang`.
    int hanging() const;
    /// Writes `bytes` to every open event stream; returns how many got them.
    int writeStreams(const QByteArray& bytes);
    /// Writes a live change notice ("change" event) with `topics` and, when
    /// given, the client identifier that caused it, under event id `id`.
    int notice(const QStringList& topics, const std::optional<QString>& origin = std::nullopt, const QString& id = {});
    /// Closes every open event stream.
    void endStreams();
    /// How many event streams are open.
    int streams() const;

    /// Holds the answers to the next `times` requests for `path` (decoded,
    /// from the root): each is worked out as usual but sent only when the
    /// test releases it, so overlapping calls can be put in order.
    void holdNext(const QString& path, int times = 1);
    /// How many answers to `path` (any path when empty) are held.
    int held(const QString& path = {}) const;
    /// Sends the held answers to `path` (all when empty), oldest first, and
    /// returns how many were sent.
    int release(const QString& path = {});
    /// Holds nothing more and sends every held answer.
    void stopHolding()
    {
        m_toHold.clear();
        release();
    }

    static QString adminPath(const QString& path);

Q_SIGNALS:
    void received(const FakeServer::Request& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Reply replyFor(const Request& request);
    static bool matches(const QString& pattern, const QString& rawPath);
    void answer(QTcpSocket* socket, const Reply& reply);

    struct Structures;
    struct Polls;

    quint16 m_port = 0;
    std::shared_ptr<Structures> m_structures;
    std::shared_ptr<Polls> m_polls;
    struct PathFailure {
        QString method;
        QString path;
        Reply reply;
    };
    QList<PathFailure> m_pathFailures;
    QMap<QPair<QString, QString>, Handler> m_routes;
    QList<Reply> m_nextFailures;
    std::optional<Reply> m_failAll;
    Gate m_gate;
    std::chrono::milliseconds m_answerDelay { 0 };
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_hanging;
    QList<QPointer<QTcpSocket>> m_streams;
    QMap<QString, int> m_toHold;
    struct Held {
        QString path;
        QPointer<QTcpSocket> socket;
        Reply reply;
    };
    QList<Held> m_held;
};

/// A request's body as a JSON object (empty when it is not one).
QJsonObject bodyOf(const FakeServer::Request& request);

// Replies go into suites' data tables.
Q_DECLARE_METATYPE(FakeServer::Reply)
