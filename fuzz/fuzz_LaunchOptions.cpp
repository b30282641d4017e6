// The launch's command line over arbitrary arguments (the input split at
// each zero byte). Beyond not crashing: every part of the program reads the
// same profile from it; after a lone "--" nothing is an option, so what
// follows changes no option and is opened as files; and every line that
// reports a skipped argument is one line of plain text that gives the
// argument back exactly.

#include "app/LaunchOptions.h"
#include "shared/AppProfile.h"
#include "shared/LaunchArguments.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

const QString kFolder = QStringLiteral("/work/here");

// The argument a line's escapes stand for; none when an escape is not one
// that `LaunchOptions::shown` writes.
std::optional<QString> unescaped(const QString& shown)
{
    QString text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i) != u'\\') {
            text += shown.at(i);
            continue;
        }
        if (++i == shown.size())
            return std::nullopt;
        const QChar kind = shown.at(i);
        if (kind == u'\\' || kind == u'n' || kind == u'r' || kind == u't') {
            text += kind == u'\\' ? u'\\' : kind == u'n' ? u'\n' : kind == u'r' ? u'\r' : u'\t';
            continue;
        }
        const qsizetype digits = kind == u'x' ? 2 : kind == u'u' ? 4 : kind == u'U' ? 8 : 0;
        if (digits == 0 || i + digits >= shown.size())
            return std::nullopt;
        bool ok = false;
        const char32_t c = shown.mid(i + 1, digits).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        text += QString::fromUcs4(&c, 1);
        i += digits;
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList arguments { QStringLiteral("tolva") };
    for (const QByteArray& argument : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0'))
        arguments.append(QString::fromUtf8(argument));

    const LaunchOptions options = LaunchOptions::parse(arguments, kFolder);
    if (options.profile != AppProfile::profileName(arguments))
        fuzz::broken("the launch and the profile read another profile");
    if (options.launchState != LaunchArguments::read(arguments).launchState)
        fuzz::broken("the launch and the model read another launch state");
    for (const QUrl& url : options.items)
        if (!LaunchOptions::acceptable(url))
            fuzz::broken("an item the program does not accept");

    // Options end at the latest at the second of two "--" (the first may be
    // the value of an option that ends the arguments).
    const QStringList ended = arguments + QStringList { QStringLiteral("--"), QStringLiteral("--") };
    const QStringList after { QStringLiteral("-profile"), QStringLiteral("x"), QStringLiteral("-OVState"),
        QStringLiteral("eye"), QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("--timings") };
    const LaunchOptions before = LaunchOptions::parse(ended, kFolder);
    const LaunchOptions more = LaunchOptions::parse(ended + after, kFolder);
    if (more.profile != before.profile || more.launchState != before.launchState || more.help != before.help
        || more.version != before.version || more.timings != before.timings || more.unknown != before.unknown)
        fuzz::broken("an argument after \"--\" read as an option");
    if (more.items.size() != before.items.size() + after.size())
        fuzz::broken("an argument after \"--\" not opened as a file");

    for (const QString& argument : options.unknown) {
        const QString line = LaunchOptions::skippedLine(argument);
        if (!line.startsWith(QStringLiteral("tolva: ")) || !line.endsWith(u'\n') || line.count(u'\n') != 1)
            fuzz::broken("a skipped line that is not one line of its own");
        for (const char32_t c : line.chopped(1).toUcs4()) {
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
                || category == QChar::Separator_Paragraph)
                fuzz::broken("a control or format character in a skipped line");
        }
        // As shown, a lone surrogate is the replacement character.
        QString whole;
        for (const char32_t c : argument.toUcs4())
            whole += QString::fromUcs4(&c, 1);
        const std::optional<QString> back = unescaped(LaunchOptions::shown(argument));
        if (!back || *back != whole)
            fuzz::broken("a skipped argument shown as another");
    }
    return 0;
}
