// NotifierControl: the notifier helper starts with the session through an
// XDG autostart entry, "<app id>.notifier.desktop" in
// $XDG_CONFIG_HOME/autostart (a named profile's entry carries the profile in
// its name and its command). The entry counts as on unless the desktop hid
// or disabled it there.
#include "NotifierControl.h"

#include "base/FileRead.h"
#include "base/PrivateFiles.h"
#include "platform/NotifierBus.h"
#include "shared/AppProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

/// Far more than any entry the desktop or a user writes.
constexpr qint64 kMaxEntryBytes = qint64(64) << 10;

QString notifierId()
{
    return AppProfile::appBundleId() + u".notifier"_s;
}

QString autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/autostart"_s;
}

QString entryPath()
{
    return autostartFolder() + u'/' + AppProfile::scoped(notifierId()) + u".desktop"_s;
}

QString helperPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(u"tolva-notifier"_s);
}

// One argument of an Exec line: in double quotes, with the characters the
// quoting reserves escaped, then as a desktop-entry string value (a
// backslash doubled) with "%" doubled so it is no field code.
QString execArgument(const QString& argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', u"\\\\"_s);
    quoted.replace(u'%', u"%%"_s);
    return u'"' + quoted + u'"';
}

// A desktop-entry string value: a backslash doubled (a path has no line breaks).
QString entryString(const QString& text)
{
    QString value = text;
    value.replace(u'\\', u"\\\\"_s);
    return value;
}

QString entryText(const QString& helper)
{
    QString exec = execArgument(helper);
    if (const std::optional<QString> profile = AppProfile::name())
        exec += u" -profile "_s + execArgument(*profile);
    // TryExec: once the helper is gone (the package removed), the session
    // skips the entry instead of starting a missing program at every login.
    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name=Tolva Notifier\n"
           u"Comment=Shows Tolva’s notifications while Tolva is closed\n"
           u"TryExec=%2\n"
           u"Exec=%1\n"
           u"NoDisplay=true\n"
           u"Terminal=false\n"
           u"X-GNOME-Autostart-enabled=true\n"_s.arg(exec, entryString(helper));
}

bool writeEntry(const QString& path, const QString& helper, QString* error)
{
    // A link the user made to a file of theirs is written through; anything
    // else that is no file (a pipe, a folder) is left as it is.
    if (const std::optional<QString> unfit
        = FileRead::unfitPlace(path, std::numeric_limits<qint64>::max(), FileRead::Links::Follow)) {
        if (error)
            *error = *unfit;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !privatefiles::writeAll(file, entryText(helper).toUtf8()) || !privatefiles::commit(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// The entry's bytes, read as the program's own files are: a regular file
// (a link to one too) of a bounded size, never waiting on a pipe. None for
// anything else, which starts nothing.
std::optional<QByteArray> entryBytes(const QString& path)
{
    FileRead file = FileRead::of(path, kMaxEntryBytes, FileRead::Links::Follow);
    if (!file.read())
        return std::nullopt;
    return std::move(file.bytes);
}

// Whether the [Desktop Entry] group of `bytes` says the entry is off.
bool entryOff(const QByteArray& bytes)
{
    bool inEntry = false;
    for (const QByteArray& read : bytes.split('\n')) {
        const QString line = QString::fromUtf8(read).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]"_s;
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"Hidden"_s && value == u"true"_s)
            return true;
        if (key == u"X-GNOME-Autostart-enabled"_s && value == u"false"_s)
            return true;
    }
    return false;
}

} // namespace

namespace NotifierControl {

bool on()
{
    const std::optional<QByteArray> bytes = entryBytes(entryPath());
    return bytes && !entryOff(*bytes);
}

void set(bool on)
{
    const QString path = entryPath();
    if (!on) {
        if (QFileInfo::exists(path) && !QFile::remove(path))
            throw std::runtime_error(u"Couldn’t remove %1."_s.arg(QDir::toNativeSeparators(path)).toStdString());
        // A running helper of this profile ends too.
        NotifierBus::askToQuit();
        return;
    }
    const QString helper = helperPath();
    if (!QFileInfo(helper).isExecutable())
        throw std::runtime_error(
            u"The notifier helper isn’t installed beside Tolva (%1)."_s.arg(QDir::toNativeSeparators(helper))
                .toStdString());
    if (helper.contains(u'\n') || helper.contains(u'\r'))
        throw std::runtime_error("The notifier helper’s path can’t stand in a start-up entry.");
    if (!QDir().mkpath(autostartFolder()))
        throw std::runtime_error(
            u"Couldn’t create %1."_s.arg(QDir::toNativeSeparators(autostartFolder())).toStdString());
    if (QString error; !writeEntry(path, helper, &error))
        throw std::runtime_error(u"Couldn’t write %1: %2"_s.arg(QDir::toNativeSeparators(path), error).toStdString());
    QStringList arguments;
    if (const std::optional<QString> profile = AppProfile::name())
        arguments << u"-profile"_s << *profile;
    QProcess::startDetached(helper, arguments);
}

bool renew()
{
    const QString path = entryPath();
    if (!on())
        return false;
    const QString helper = helperPath();
    if (!QFileInfo(helper).isExecutable() || helper.contains(u'\n') || helper.contains(u'\r'))
        return false;
    if (entryBytes(path) == entryText(helper).toUtf8())
        return false;
    return writeEntry(path, helper, nullptr);
}

} // namespace NotifierControl
