// The answer readers of the endpoints that the offline copy can't feed:
// every write (POST, PUT, PATCH, DELETE) that reads its answer, the sign-in
// calls at the server's root, and the reads that are never kept (the public
// bookable times, the workbench's script and snapshot). A peer on this
// computer answers every request with the fuzzed bytes. The first byte picks
// an endpoint (its code point minus '0', modulo their number) and, beyond
// that, the answer's status (mostly 2xx); the rest is the answer's body.
// Beyond not crashing: every call returns or fails with one of the
// transport's documented failures (APIError, NetworkError,
// json::DecodeError); the calls that never fail (ending a session, asking
// whether Google sign-in is offered) don't; no call sends more requests than
// its endpoint makes (a write is never sent twice); and an answer to "make a
// structure" that can't be read fails as the server's error that says it was
// made.

#include "net/APIError.h"
#include "net/AdminAPI.h"
#include "net/NetworkError.h"

#include "FuzzSupport.h"
#include "FuzzTasks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <QCoroTask>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace {

/// An endpoint, how many requests it makes at most, whether it is the one
/// whose unreadable answer must say the thing was made, and whether it is
/// one that never fails.
struct WriteEndpoint {
    const char* name;
    std::function<QCoro::Task<void>(const AdminAPI&)> call;
    int exchanges = 1;
    bool madeOnFailure = false;
    bool neverFails = false;
};

template <typename T> QCoro::Task<void> writeDiscard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

QDateTime writeInstant(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0), Qt::UTC);
}

QUrl peerOrigin(quint16 port)
{
    return QUrl(u"http://127.0.0.1:"_s + QString::number(port));
}

/// The peer's port, once it listens.
quint16& peerPort()
{
    static quint16 port = 0;
    return port;
}

QList<WriteEndpoint> writeEndpoints()
{
    const EventRef ref { u"c1"_s, u"e1"_s };
    const Span morning { writeInstant(4, 9), writeInstant(4, 12) };
    const Span afternoon { writeInstant(5, 13), writeInstant(5, 17) };
    const QJsonObject change { { u"name"_s, u"Renamed"_s } };
    const auto root = [] { return peerOrigin(peerPort()); };

    using A = const AdminAPI&;
    return {
        // Events and structures.
        { "add event",
            [](A api) {
                return writeDiscard(api.addEvent(u"c1"_s, u"Standup"_s, writeInstant(4, 9), writeInstant(4, 10),
                    QStringList { u"RRULE:FREQ=DAILY"_s }));
            } },
        { "create structure", [](A api) { return writeDiscard(api.createStructure(u"Calls"_s, std::nullopt)); }, 1,
            true },
        { "patch structure renaming events",
            [change](A api) { return writeDiscard(api.patchStructureRenamingEvents(u"s1"_s, change)); } },
        // Polls.
        { "new poll filled",
            [morning](A api) {
                return writeDiscard(api.newPoll(u"Coffee"_s, u"p1"_s, Length::ofMinutes(30), true, morning));
            },
            2 },
        { "new poll with options",
            [](A api) {
                return writeDiscard(api.newPoll(u"Coffee"_s, u"p1"_s, std::nullopt, false, std::nullopt,
                    QList<QDateTime> { writeInstant(4, 9), writeInstant(5, 9) }));
            } },
        { "new quick poll",
            [morning, afternoon](A api) {
                return writeDiscard(api.newQuickPoll(u"Quick"_s, { morning, afternoon }));
            } },
        { "change poll times",
            [](A api) {
                const QJsonObject body { { u"remove"_s, QJsonArray { u"o1"_s } } };
                return writeDiscard(api.changePollTimes(u"p1"_s, body));
            } },
        { "save poll", [change](A api) { return writeDiscard(api.savePoll(u"p1"_s, change)); } },
        { "finalize poll", [](A api) { return writeDiscard(api.finalizePoll(u"p1"_s, u"o1"_s)); } },
        // Private links, bookable times.
        { "create private link",
            [morning](A api) {
                return writeDiscard(api.createPrivateLink(u"s1"_s, u"p1"_s, Length::ofMinutes(45), { morning }));
            } },
        { "bookable times",
            [](A api) {
                return writeDiscard(api.bookableTimes(u"p1"_s, u"2024-03-04"_s, u"2024-03-11"_s, Length::whole()));
            } },
        // Account and integrations.
        { "change calendar", [](A api) { return writeDiscard(api.changeCalendar(u"c1"_s, u"Work"_s, u"#ff0000"_s)); } },
        { "create Google calendars", [](A api) { return writeDiscard(api.createGoogleCalendars()); } },
        { "Google connect", [](A api) { return writeDiscard(api.googleConnectURL()); } },
        { "connect iCloud", [](A api) { return writeDiscard(api.connectICloud(u"ana@x.test"_s, u"pw"_s)); } },
        { "disconnect iCloud", [](A api) { return writeDiscard(api.disconnectICloud()); } },
        { "Zoom connect", [](A api) { return writeDiscard(api.zoomConnect()); } },
        { "create invite code", [](A api) { return writeDiscard(api.createInviteCode(u"for Ana"_s)); } },
        // Calendar files and invitations.
        { "read calendar file", [](A api) { return writeDiscard(api.readIcs(u"BEGIN:VCALENDAR"_s)); } },
        { "import calendar file", [](A api) { return writeDiscard(api.importIcs(u"BEGIN:VCALENDAR"_s, u"c1"_s)); } },
        { "answer invitation",
            [](A api) { return writeDiscard(api.answerInvite(u"BEGIN:VCALENDAR"_s, u"accepted"_s, u"c1"_s)); } },
        // Workspaces, resources, their bookings, membership.
        { "create workspace",
            [](A api) {
                return writeDiscard(
                    api.createWorkspace(u"HQ"_s, u"1 Main St"_s, u"#abcdef"_s, true, std::nullopt, std::nullopt));
            } },
        { "create resource",
            [](A api) { return writeDiscard(api.createResource(u"w1"_s, u"Room"_s, u"R"_s, u"#000000"_s)); } },
        { "patch resource", [change](A api) { return writeDiscard(api.patchResource(u"r1"_s, change)); } },
        { "set share code", [](A api) { return writeDiscard(api.setShareCode(u"r1"_s, MemberRole::Editor, true)); } },
        { "remove share code", [](A api) { return writeDiscard(api.removeShareCode(u"r1"_s)); } },
        { "book resource",
            [](A api) {
                return writeDiscard(api.bookResource(
                    u"r1"_s, writeInstant(4, 9), writeInstant(4, 10), u"Ana"_s, BookingState::Confirmed, u"notes"_s));
            } },
        { "patch resource booking",
            [](A api) {
                const QJsonObject body { { u"state"_s, u"pencilled"_s } };
                return writeDiscard(api.patchResourceBooking(u"b1"_s, u"r1"_s, body));
            } },
        { "invite",
            [](A api) { return writeDiscard(api.invite(u"w1"_s, u"r1"_s, u"a@x.test"_s, MemberRole::Visitor)); } },
        { "add member",
            [](A api) { return writeDiscard(api.addMember(u"w1"_s, std::nullopt, u"ana"_s, MemberRole::Owner)); } },
        { "join", [](A api) { return writeDiscard(api.join(u"i1"_s)); } },
        // People and groups.
        { "request person", [](A api) { return writeDiscard(api.requestPerson(u"ana"_s)); } },
        { "put people sharing", [](A api) { return writeDiscard(api.putPeopleSharing(PeopleSharing())); } },
        { "create group", [](A api) { return writeDiscard(api.createGroup(u"Band"_s, PeopleGroup::Shares::both)); } },
        { "group invite", [](A api) { return writeDiscard(api.groupInvite(u"g1"_s)); } },
        { "join group", [](A api) { return writeDiscard(api.joinGroup(u"t1"_s)); } },
        // The workbench's reads, never kept.
        { "workbench script", [](A api) { return writeDiscard(api.workbenchScript()); } },
        { "workbench snapshot",
            [](A api) { return writeDiscard(api.workbenchSnapshot(u"2024-03-04"_s, u"2024-03-11"_s)); } },
        // Sign-in at the server's root.
        { "log in", [root](A) { return writeDiscard(AdminAPI::logIn(root(), u"ana"_s, u"pw"_s)); } },
        { "sign up",
            [root](A) { return writeDiscard(AdminAPI::signUp(root(), u"i1"_s, u"ana"_s, u"ana@x.test"_s, u"pw"_s)); } },
        { "verify", [root](A) { return writeDiscard(AdminAPI::verify(root(), u"ana"_s, u"123456"_s)); } },
        { "resend verification", [root](A) { return writeDiscard(AdminAPI::resendVerification(root(), u"ana"_s)); } },
        { "Google sign-in offered", [root](A) { return writeDiscard(AdminAPI::googleSignIn(root())); }, 1, false,
            true },
        { "Google sign-up", [root](A) { return writeDiscard(AdminAPI::googleSignup(root(), u"t1"_s)); } },
        { "finish Google sign-up",
            [root](A) { return writeDiscard(AdminAPI::finishGoogleSignup(root(), u"t1"_s, u"ana"_s)); } },
        { "end session", [](A api) { return api.endSession(); }, 1, false, true },
    };
}

const QList<WriteEndpoint>& writeTable()
{
    static const QList<WriteEndpoint> table = writeEndpoints();
    return table;
}

/// Answers every request with the same status and body, counting them.
class AnswerPeer : public QTcpServer {
public:
    int status = 200;
    QByteArray body;
    int requests = 0;

    AnswerPeer() { connect(this, &QTcpServer::newConnection, this, &AnswerPeer::take); }

private:
    void take()
    {
        while (QTcpSocket* socket = nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] { read(socket, *buffer); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(headEnd).split('\n')) {
            const QByteArray header = line.trimmed();
            if (header.toLower().startsWith("content-length:"))
                length = header.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headEnd + 4 + length)
            return;
        buffer.clear();
        ++requests;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\nContent-Type: application/json\r\n";
        // A 204 has no body at all.
        const QByteArray sent = status == 204 ? QByteArray() : body;
        answer += "Content-Length: " + QByteArray::number(sent.size()) + "\r\nConnection: close\r\n\r\n" + sent;
        socket->write(answer);
        socket->disconnectFromHost();
    }
};

AnswerPeer& writePeer()
{
    static AnswerPeer* peer = [] {
        auto* made = new AnswerPeer;
        if (!made->listen(QHostAddress::LocalHost, 0))
            fuzz::broken("the answering peer could not listen");
        peerPort() = made->serverPort();
        return made;
    }();
    return *peer;
}

const AdminAPI& writeClient()
{
    static const AdminAPI api { peerOrigin(writePeer().serverPort()), u"k1"_s };
    return api;
}

// Mostly success, so that the answer readers are what runs.
constexpr int kWriteStatuses[] = { 200, 201, 204, 200, 400, 404, 409, 500 };

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quietQt();
    static QCoreApplication application(*argc, *argv);
    fuzz::useTemporaryHome();
    writePeer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QList<WriteEndpoint>& table = writeTable();
    const qsizetype count = table.size();
    const qsizetype pick = (qsizetype(data[0]) - '0' + 256) % 256;
    const WriteEndpoint& endpoint = table[pick % count];
    const qsizetype statuses = qsizetype(std::size(kWriteStatuses));
    const int status = kWriteStatuses[(pick / count) % statuses];

    AnswerPeer& peer = writePeer();
    peer.status = status;
    peer.body = QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    peer.requests = 0;

    const std::exception_ptr failure = fuzz::runToEnd(endpoint.call(writeClient()));
    if (peer.requests > endpoint.exchanges) {
        std::fprintf(stderr, "%s: %d requests\n", endpoint.name, peer.requests);
        fuzz::broken("an endpoint sent more requests than it makes");
    }
    const bool success = status >= 200 && status <= 299;
    if (failure && endpoint.neverFails) {
        std::fprintf(stderr, "%s\n", endpoint.name);
        fuzz::broken("an endpoint that never fails failed");
    }
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const json::DecodeError& error) {
        if (success && endpoint.madeOnFailure) {
            std::fprintf(stderr, "%s: %s\n", endpoint.name, qPrintable(error.message()));
            fuzz::broken("an unreadable answer to a making call failed as a plain decoding failure");
        }
    } catch (const APIError&) {
    } catch (const NetworkError&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s: %s\n", endpoint.name, typeid(error).name(), error.what());
        fuzz::broken("an endpoint failed with an undocumented failure");
    } catch (...) {
        std::fprintf(stderr, "%s\n", endpoint.name);
        fuzz::broken("an endpoint failed with something that is no exception");
    }
    return 0;
}
