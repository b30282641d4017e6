// tolva-gallery: shows the design system in a window, or with
// --screenshot <file.png> draws it into a PNG and exits (works on the
// offscreen platform).
#include "Gallery.h"
#include "ui/style/TolvaStyle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScrollArea>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt's own widgets in the gallery look as they do in the application.
    TolvaStyle::install();
    QCommandLineParser parser;
    parser.setApplicationDescription(u"The Tolva design system at a glance"_s);
    parser.addHelpOption();
    const QCommandLineOption screenshot(u"screenshot"_s, u"Save the gallery as a PNG and exit."_s, u"file"_s);
    parser.addOption(screenshot);
    parser.process(app);

    if (parser.isSet(screenshot)) {
        const QString path = parser.value(screenshot);
        if (!Gallery::saveScreenshot(path)) {
            qCritical().noquote() << "Could not draw the gallery into" << path;
            return 1;
        }
        return 0;
    }

    QScrollArea window;
    window.setWidget(new Gallery);
    window.setWindowTitle(u"Tolva design system"_s);
    window.resize(1200, 900);
    window.show();
    return app.exec();
}
