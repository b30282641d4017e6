// A fake server to try the application against by hand:
//   tolva-fakeserver [--port N] [--fixtures FOLDER] [--demo] [--release ARCHIVE]
// prints its address and answers the admin API from the fixtures; with
// --demo it also serves a demo account with a week of events around today;
// with --release it offers that archive as the newest build of Tolva.
//   tolva-fakeserver --preview FILE
// prints the server's preview answer for a calendar file and ends (the
// import benchmark's recorded answer is made with it).

#include "fakeserver/DemoServer.h"
#include "fakeserver/FakeServer.h"
#include "fakeserver/ImportServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Answers the server API from fixtures on 127.0.0.1."_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"The port to listen on (0: any free one)."_s, u"N"_s, u"0"_s);
    const QCommandLineOption fixtures(
        u"fixtures"_s, u"The folder of fixture answers."_s, u"FOLDER"_s, QStringLiteral(TOLVA_FIXTURES_DIR));
    const QCommandLineOption demo(
        u"demo"_s, u"Serve a demo account with calendars and a week of events around today."_s);
    const QCommandLineOption preview(u"preview"_s, u"Print the preview answer for a calendar file."_s, u"FILE"_s);
    const QCommandLineOption release(u"release"_s,
        u"Offer this archive as the newest build (its manifest fields in ARCHIVE.json, from scripts/package)."_s,
        u"ARCHIVE"_s);
    parser.addOptions({ port, fixtures, demo, preview, release });
    parser.process(app);

    if (parser.isSet(preview)) {
        QFile file(parser.value(preview));
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "Could not read " << file.fileName() << Qt::endl;
            return 1;
        }
        const std::optional<QJsonObject> answer = ImportServer::preview(file.readAll(), u"demo@tolva.test"_s);
        if (!answer) {
            QTextStream(stderr) << "Not a calendar." << Qt::endl;
            return 1;
        }
        QFile out;
        out.open(stdout, QIODevice::WriteOnly);
        out.write(QJsonDocument(*answer).toJson(QJsonDocument::Compact));
        return 0;
    }

    FakeServer server;
    server.serveCatalogue(parser.value(fixtures));
    QTextStream out(stdout);
    QObject::connect(&server, &FakeServer::received, &server, [&out](const FakeServer::Request& request) {
        out << request.method << ' ' << request.rawPath << (request.hasQuery ? u"?"_s + request.rawQuery : QString())
            << Qt::endl;
    });
    if (!server.start(quint16(parser.value(port).toUInt()))) {
        QTextStream(stderr) << "Could not listen on 127.0.0.1." << Qt::endl;
        return 1;
    }
    std::unique_ptr<DemoServer> demoServer;
    if (parser.isSet(demo)) {
        // Made after start(): the demo's overview names the server's address.
        demoServer = std::make_unique<DemoServer>(server);
        const DemoServer::Account& account = demoServer->account();
        out << "Demo account: " << account.email << " (user name " << account.username << ")" << Qt::endl;
        out << "Demo password: " << account.password << Qt::endl;
        out << "Demo admin key: " << account.adminKey << Qt::endl;
        QObject::connect(demoServer.get(), &DemoServer::eventChanged, &server, [&out](const QJsonObject& body) {
            out << "Event changed: " << QJsonDocument(body).toJson(QJsonDocument::Compact) << Qt::endl;
        });
    }
    if (parser.isSet(release)) {
        // The update manifest names the archive at "/release.zip" of this server.
        QFile archive(parser.value(release));
        QFile fields(parser.value(release) + u".json"_s);
        if (!archive.open(QIODevice::ReadOnly) || !fields.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "Could not read " << archive.fileName() << " and its .json" << Qt::endl;
            return 1;
        }
        QJsonObject manifest = QJsonDocument::fromJson(fields.readAll()).object();
        manifest.insert(u"zip"_s, QString(server.origin().toString() + u"/release.zip"_s));
        manifest.insert(u"dmg"_s, QString(server.origin().toString() + u"/release"_s));
        const QByteArray body = QJsonDocument(manifest).toJson(QJsonDocument::Compact);
        const QString platform = u"linux"_s;
        server.on(u"GET"_s, u"/api/v1/updates/"_s + platform + u"/latest"_s, FakeServer::Reply::json(body));
        server.on(u"GET"_s, u"/release.zip"_s, FakeServer::Reply::text(200, archive.readAll(), "application/zip"));
        out << "Offering build " << manifest.value(u"build"_s).toInteger() << Qt::endl;
    }
    out << "Listening on " << server.origin().toString() << Qt::endl;
    return app.exec();
}
