#include "app/LaunchOptions.h"

#include "shared/AppProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QStringList kLinkSchemes { u"tolva"_s, u"webcal"_s, u"webcals"_s };

// Options that take the next argument as their value.
bool takesValue(const QString& option)
{
    return option == u"-profile"_s || option == u"-OVState"_s;
}

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments, const QString& workingFolder)
{
    LaunchOptions options;
    // The profile follows the same rule as the rest of the program.
    options.profile = AppProfile::profileName(arguments);

    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!optionsEnded && argument == u"--"_s) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.size() > 1 && argument.startsWith(u'-')) {
            if (takesValue(argument)) {
                if (i + 1 < arguments.size()) {
                    if (argument == u"-OVState"_s && !options.launchState)
                        options.launchState = arguments.at(i + 1);
                    ++i;
                }
            } else if (argument == u"--help"_s || argument == u"-h"_s || argument == u"-help"_s) {
                options.help = true;
            } else if (argument == u"--version"_s || argument == u"-v"_s) {
                options.version = true;
            } else if (argument == u"--timings"_s) {
                options.timings = true;
            } else {
                options.unknown.append(argument);
            }
            continue;
        }
        if (const std::optional<QUrl> url = item(argument, workingFolder))
            options.items.append(*url);
        else if (!argument.isEmpty())
            options.unknown.append(argument);
    }
    return options;
}

std::optional<QUrl> LaunchOptions::item(const QString& argument, const QString& workingFolder)
{
    if (argument.isEmpty())
        return std::nullopt;
    const qsizetype colon = argument.indexOf(u':');
    if (colon > 1) {
        const QString scheme = argument.left(colon).toLower();
        if (kLinkSchemes.contains(scheme) || scheme == u"file"_s) {
            const QUrl url(argument, QUrl::StrictMode);
            if (acceptable(url))
                return url;
            return std::nullopt;
        }
    }
    // A link of a scheme this program does not open is no file name.
    static const QRegularExpression otherLink(u"^[A-Za-z][A-Za-z0-9+.-]*://"_s);
    if (otherLink.match(argument).hasMatch())
        return std::nullopt;
    const QString path = QFileInfo(argument).isAbsolute() ? argument : QDir(workingFolder).absoluteFilePath(argument);
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

bool LaunchOptions::acceptable(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    if (url.isLocalFile())
        return url.host().isEmpty() && QFileInfo(url.toLocalFile()).isAbsolute();
    return kLinkSchemes.contains(url.scheme().toLower());
}

QString LaunchOptions::helpText()
{
    return u"Usage: tolva [-profile <name>] [-OVState <items>] [--timings] [link or file ...]\n"
           u"\n"
           u"  -profile <name>   runs the named launch profile, with its own settings and sign-ins\n"
           u"  -OVState <items>  starts in the given view state\n"
           u"  --timings         writes the timing log (com.tolva.perf) to the terminal\n"
           u"  --version         prints the version\n"
           u"  --help            prints this text\n"
           u"\n"
           u"Links (tolva:, webcal:, webcals:) and calendar files are opened in the running\n"
           u"instance of the profile, which is started when none runs.\n"_s;
}
