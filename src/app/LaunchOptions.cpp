#include "app/LaunchOptions.h"

#include "shared/AppProfile.h"
#include "shared/LaunchArguments.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QStringList kLinkSchemes { u"tolva"_s, u"webcal"_s, u"webcals"_s };

// Whether the character is shown as an escape in a line for the terminal:
// controls (a newline would begin a line of its own, an escape sequence
// would drive the terminal), the marks that turn or hide text, the line and
// paragraph separators, and the backslash that begins the escapes.
bool escaped(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == U'\\';
    }
}

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments, const QString& workingFolder)
{
    LaunchOptions options;
    // The command line read once, by the rule the rest of the program reads
    // it by: the profile is the one the settings and folders are chosen by.
    const LaunchArguments read = LaunchArguments::read(arguments);
    options.profile = AppProfile::profileName(arguments);
    options.launchState = read.launchState;
    for (const LaunchArguments::Argument& argument : read.rest) {
        if (argument.option) {
            if (argument.text == u"--help"_s || argument.text == u"-h"_s || argument.text == u"-help"_s)
                options.help = true;
            else if (argument.text == u"--version"_s || argument.text == u"-v"_s)
                options.version = true;
            else if (argument.text == u"--timings"_s)
                options.timings = true;
            else
                options.unknown.append(argument.text);
        } else if (const std::optional<QUrl> url = item(argument.text, workingFolder)) {
            options.items.append(*url);
        } else if (!argument.text.isEmpty()) {
            options.unknown.append(argument.text);
        }
    }
    return options;
}

QString LaunchOptions::skippedLine(const QString& argument)
{
    if (argument.startsWith(u'-'))
        return u"tolva: unknown option '"_s + shown(argument) + u"' skipped\n"_s;
    return u"tolva: '"_s + shown(argument) + u"' is not a link or file tolva opens; skipped\n"_s;
}

QString LaunchOptions::shown(const QString& argument)
{
    QString text;
    text.reserve(argument.size());
    for (const char32_t c : argument.toUcs4()) {
        if (!escaped(c))
            text += QString::fromUcs4(&c, 1);
        else if (c == U'\\')
            text += u"\\\\"_s;
        else if (c == U'\n')
            text += u"\\n"_s;
        else if (c == U'\r')
            text += u"\\r"_s;
        else if (c == U'\t')
            text += u"\\t"_s;
        else if (c < 0x100)
            text += u"\\x"_s + QString::number(uint(c), 16).rightJustified(2, u'0');
        else if (c < 0x10000)
            text += u"\\u"_s + QString::number(uint(c), 16).rightJustified(4, u'0');
        else
            text += u"\\U"_s + QString::number(uint(c), 16).rightJustified(8, u'0');
    }
    return text;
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
