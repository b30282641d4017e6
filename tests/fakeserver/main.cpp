// A fake server to try the application against by hand:
//   tolva-fakeserver [--port N] [--fixtures FOLDER]
// prints its address and answers GETs of the admin API from the fixtures.

#include "fakeserver/FakeServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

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
    parser.addOptions({ port, fixtures });
    parser.process(app);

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
    out << "Listening on " << server.origin().toString() << Qt::endl;
    return app.exec();
}
