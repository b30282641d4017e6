#include "app/import/Imports.h"

#include "base/FileRead.h"
#include "base/PrivateFiles.h"
#include "base/Version.h"
#include "platform/DesktopFileChooser.h"
#include "shared/AppProfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <QCoroProcess>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcImports, "com.tolva.app.imports", QtInfoMsg)

namespace {

const QString kCalendarType = u"text/calendar"_s;
const QString kWebcalType = u"x-scheme-handler/webcal"_s;

// A helper program's trimmed standard output, or none when it failed.
QCoro::Task<std::optional<QString>> runHelper(QString program, QStringList arguments)
{
    QProcess process;
    auto waited = qCoro(process);
    QCoro::Task<bool> starting = waited.start(program, arguments);
    const bool started = co_await std::move(starting);
    if (!started)
        co_return std::nullopt;
    const std::chrono::milliseconds limit = std::chrono::seconds(10);
    QCoro::Task<bool> finishing = waited.waitForFinished(limit);
    const bool finished = co_await std::move(finishing);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return std::nullopt;
    co_return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

Opened::Opened(Kind kind)
    : id(QUuid::createUuid())
    , kind(std::move(kind))
{
}

Imports& Imports::shared()
{
    static Imports* imports = new Imports;
    return *imports;
}

// ---- Classifying and reading ----

Imports::UrlKind Imports::classify(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A link is opened only as the strict reading of its text takes it, with
    // a host: what it sends to the server is what the sheet shows.
    const QUrl strict(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    const bool readable = strict.isValid() && !strict.host().isEmpty();
    if (scheme == u"webcal"_s || scheme == u"webcals"_s)
        return readable ? UrlKind::Link : UrlKind::Ignored;
    // The path alone: a query or fragment after it changes nothing.
    if (scheme.startsWith(u"http"_s) && QFileInfo(url.path()).suffix().toLower() == u"ics"_s)
        return readable ? UrlKind::Link : UrlKind::Ignored;
    if (url.isLocalFile())
        return UrlKind::File;
    return UrlKind::Ignored;
}

QString Imports::fileName(const QUrl& url)
{
    const QString last = QFileInfo(url.toLocalFile()).fileName();
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 ? last.left(dot) : last;
}

std::optional<Opened::File> Imports::readFile(const QUrl& url, qint64 maxBytes)
{
    const FileRead read = FileRead::of(url.toLocalFile(), maxBytes);
    if (read.outcome == FileRead::Outcome::TooLarge)
        return Opened::File { fileName(url), {}, true };
    if (!read.read())
        return std::nullopt;
    // Qt's decoder already reads each invalid sequence as U+FFFD: bad bytes
    // never fail an import, and no other encoding is guessed.
    return Opened::File { fileName(url), QString::fromUtf8(read.bytes) };
}

void Imports::setReaderForTesting(Reader reader, std::chrono::milliseconds bound)
{
    m_reader = std::move(reader);
    m_readBound = bound;
}

void Imports::open(const QUrl& url)
{
    switch (classify(url)) {
    case UrlKind::Ignored:
        return;
    case UrlKind::Link:
        m_waiting.append({ m_nextTicket++, true, Opened(Opened::Link { url.toString(QUrl::FullyEncoded) }) });
        publish();
        return;
    case UrlKind::File:
        break;
    }
    const quint64 ticket = m_nextTicket++;
    m_waiting.append({ ticket, false, std::nullopt });
    // A large file is read and decoded away from the window's thread.
    QThreadPool::globalInstance()->start([url, ticket, reader = m_reader] {
        std::optional<Opened::File> file = reader ? reader(url) : readFile(url);
        QMetaObject::invokeMethod(
            &Imports::shared(), [ticket, file = std::move(file)] { Imports::shared().fileRead(ticket, file); },
            Qt::QueuedConnection);
    });
    QTimer::singleShot(m_readBound, this, [this, ticket] { readTookTooLong(ticket); });
}

void Imports::readTookTooLong(quint64 ticket)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].ticket != ticket)
            continue;
        if (!m_waiting[i].read) {
            qCWarning(lcImports) << "gave up on a file that was still being read";
            m_waiting.removeAt(i);
            publish();
        }
        return;
    }
}

void Imports::fileRead(quint64 ticket, std::optional<Opened::File> file)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].ticket != ticket)
            continue;
        if (file) {
            m_waiting[i].read = true;
            m_waiting[i].item = Opened(std::move(*file));
        } else {
            m_waiting.removeAt(i);
        }
        publish();
        return;
    }
}

void Imports::publish()
{
    if (m_opened || m_waiting.isEmpty() || !m_waiting.first().read)
        return;
    m_opened = m_waiting.takeFirst().item;
    Q_EMIT changed();
}

void Imports::close(const QUuid& id)
{
    if (!m_opened || m_opened->id != id)
        return;
    m_opened.reset();
    Q_EMIT changed();
    publish();
}

QFileDialog* Imports::chooseFile(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, u"Import"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The desktop's chooser where the portal offers it, else Qt's own.
    dialog->setOption(QFileDialog::DontUseNativeDialog, !DesktopFileChooser::platformDialogs());
    // Files named ".ics", and whatever else the desktop calls a calendar file.
    QStringList patterns { u"*.ics"_s };
    for (const QString& glob : QMimeDatabase().mimeTypeForName(kCalendarType).globPatterns())
        if (!patterns.contains(glob))
            patterns.append(glob);
    dialog->setNameFilter(u"Calendar files (%1)"_s.arg(patterns.join(u' ')));
    // The path: the dialog drawn by Qt itself reports no URL.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty())
            open(QUrl::fromLocalFile(path));
    });
    dialog->open();
    return dialog;
}

void Imports::setSubscriptionsShown(bool shown)
{
    if (m_subscriptionsShown == shown)
        return;
    m_subscriptionsShown = shown;
    Q_EMIT changed();
}

// ---- The target calendar ----

std::optional<QString> Imports::defaultCalendar(
    const std::optional<Account>& account, const QList<CalendarInfo>& calendars)
{
    const std::optional<QString> remembered = account
        ? AppProfile::defaults().string(
            SavedState::claim(SavedState::Setting::ImportCalendar, *account, AppProfile::defaults()))
        : std::nullopt;
    if (remembered)
        for (const CalendarInfo& calendar : calendars)
            if (calendar.id == *remembered)
                return calendar.id;
    for (const CalendarInfo& calendar : calendars)
        if (calendar.primary.value_or(false))
            return calendar.id;
    if (!calendars.isEmpty())
        return calendars.first().id;
    return std::nullopt;
}

void Imports::remember(const Account& account, const QString& calendarId)
{
    AppProfile::defaults().set(
        SavedState::claim(SavedState::Setting::ImportCalendar, account, AppProfile::defaults()), calendarId);
}

// ---- The default handler ----

QString Imports::desktopFile()
{
    const QString name = QGuiApplication::desktopFileName();
    return (name.isEmpty() ? QString::fromLatin1(tolva::kDesktopEntry) : name) + u".desktop"_s;
}

bool Imports::isDefaultAnswer(const QString& calendarFiles, const QString& webcalLinks)
{
    // What was given to the entry's former name is Tolva's still.
    const QString former = QString::fromLatin1(tolva::kFormerDesktopEntry) + u".desktop"_s;
    const auto ours = [&](const QString& answer) { return answer == desktopFile() || answer == former; };
    return ours(calendarFiles) && ours(webcalLinks);
}

void Imports::refreshDefault()
{
    if (m_asking)
        return;
    m_asking = true;
    askDefault(this);
}

QCoro::Task<void> Imports::askDefault(QPointer<Imports> self)
{
    // "webcals" is not asked about: the desktop entry claims it, and the
    // question is the one the menu item answers.
    const QString program = u"xdg-mime"_s;
    const QStringList files { u"query"_s, u"default"_s, kCalendarType };
    QCoro::Task<std::optional<QString>> askingFiles = runHelper(program, files);
    const std::optional<QString> calendarFiles = co_await std::move(askingFiles);
    const QStringList links { u"query"_s, u"default"_s, kWebcalType };
    QCoro::Task<std::optional<QString>> askingLinks = runHelper(program, links);
    const std::optional<QString> webcalLinks = co_await std::move(askingLinks);
    if (!self)
        co_return;
    self->m_asking = false;
    const bool answer = calendarFiles && webcalLinks && isDefaultAnswer(*calendarFiles, *webcalLinks);
    if (answer == self->m_isDefault)
        co_return;
    self->m_isDefault = answer;
    Q_EMIT self->defaultChanged();
}

void Imports::makeDefault(std::function<void(std::optional<QString>)> done)
{
    registerDefault(std::move(done));
}

QCoro::Task<void> Imports::registerDefault(std::function<void(std::optional<QString>)> done)
{
    const QString program = u"xdg-mime"_s;
    const QStringList files { u"default"_s, desktopFile(), kCalendarType };
    QCoro::Task<std::optional<QString>> givingFiles = runHelper(program, files);
    if (!co_await std::move(givingFiles)) {
        done(u"Calendar files couldn’t be given to Tolva."_s);
        co_return;
    }
    // "webcals" links stay with whoever has them: only "webcal" is asked for.
    const QStringList links { u"default"_s, desktopFile(), kWebcalType };
    QCoro::Task<std::optional<QString>> givingLinks = runHelper(program, links);
    if (!co_await std::move(givingLinks)) {
        done(u"Calendar links couldn’t be given to Tolva."_s);
        co_return;
    }
    done(std::nullopt);
    Imports::shared().refreshDefault();
}

// ---- The reply e-mail ----

QString Imports::replyFolder()
{
    // The user's own cache folder, not the shared temporary one: another user
    // can neither read the reply nor put a file in its place.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(u".cache/tolva"_s);
    return QDir(folder).filePath(u"replies"_s);
}

QUrl Imports::mailtoLink(const QString& to)
{
    // Percent-encoded whole but for the at sign: the address stays inside
    // the link, whatever it starts with or holds ("?", "&", blanks).
    return QUrl(u"mailto:"_s + QString::fromLatin1(QUrl::toPercentEncoding(to, "@")), QUrl::StrictMode);
}

QStringList Imports::mailCommand(const QString& to, const QString& file, const QString& subject)
{
    return { u"xdg-email"_s, u"--subject"_s, subject, u"--attach"_s, file,
        mailtoLink(to).toString(QUrl::FullyEncoded) };
}

void Imports::mailReply(const QString& to, const QString& ics, const QString& subject)
{
    const QString folder = replyFolder();
    if (!privatefiles::makeFolder(folder))
        return;
    const QString path = QDir(folder).filePath(u"reply.ics"_s);
    if (privatefiles::replace(path, ics.toUtf8()))
        return;
    QStringList command = mailCommand(to, path, subject);
    const QString program = QStandardPaths::findExecutable(command.takeFirst());
    if (!program.isEmpty()) {
        // A program and its arguments: no shell ever reads the server's text.
        QProcess::startDetached(program, command);
        return;
    }
    QDesktopServices::openUrl(mailtoLink(to));
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void Imports::resetForTesting()
{
    m_reader = nullptr;
    m_readBound = readBound;
    m_opened.reset();
    m_waiting.clear();
    m_subscriptionsShown = false;
    m_isDefault = false;
    m_asking = false;
}
