#pragma once

#include "records/CalendarInfo.h"
#include "shared/SavedState.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>

class QFileDialog;
class QWidget;

/// One opened calendar file or subscription link. Every value made gets a
/// new `id`, so opening the same file twice gives two items (and two sheets).
struct Opened {
    /// A calendar file that was read: its name without the last extension,
    /// and its whole text.
    struct File {
        QString name;
        QString text;
        /// Past `Imports::maxFileBytes`: not read, the sheet says so.
        bool tooLarge = false;
        friend bool operator==(const File&, const File&) = default;
    };
    /// A subscription link, exactly as received.
    struct Link {
        QString url;
        friend bool operator==(const Link&, const Link&) = default;
    };
    using Kind = std::variant<File, Link>;

    QUuid id;
    Kind kind;

    explicit Opened(Kind kind);
};

/// The one way calendar files and subscription links enter the application:
/// links and files handed over by the desktop or another launch, the File
/// menu's "Import…" and "Calendar Subscriptions…". It holds the item the
/// opened-item sheet shows (`opened`), the items waiting behind it, and
/// whether the subscriptions sheet is up; the sheet host shows them while
/// there is a connection. Beside that, the services the sheets and menus
/// share: the calendar to preselect, the default handler for calendar files
/// and "webcal" links, and the e-mail draft of an invitation reply.
///
/// Main thread only; files are read and decoded on a worker thread.
class Imports : public QObject {
    Q_OBJECT

public:
    static Imports& shared();

    /// What an incoming URL is.
    enum class UrlKind {
        /// "webcal", "webcals", or http(s) whose path ends in ".ics" (any
        /// case), whose text reads strictly as an address with a host
        Link,
        File, ///< any local file, whatever its extension
        Ignored, ///< anything else
    };
    static UrlKind classify(const QUrl& url);
    /// The file's name without its last extension ("backup.2024.ics" gives "backup.2024").
    static QString fileName(const QUrl& url);
    /// The largest calendar file read.
    static constexpr qint64 maxFileBytes = qint64(32) << 20;
    /// How long one file's reading may hold the items opened after it.
    static constexpr std::chrono::milliseconds readBound { 30000 };
    /// Reads a whole file as a calendar item: UTF-8, each invalid sequence
    /// read as U+FFFD; past `maxBytes`, an item marked `tooLarge` without
    /// text. None when the file can't be read or is no regular file (a
    /// folder, a pipe, a device). Any thread; never waits on a pipe.
    static std::optional<Opened::File> readFile(const QUrl& url, qint64 maxBytes = maxFileBytes);
    /// What reads a file on the worker thread, and how long it may take
    /// before the items behind it go on (tests); none: `readFile`.
    using Reader = std::function<std::optional<Opened::File>(const QUrl&)>;
    void setReaderForTesting(Reader reader, std::chrono::milliseconds bound = readBound);

    /// Classifies `url`: a link becomes an item at once, a file once it has
    /// been read; anything else, and a file that can't be read, is dropped
    /// silently. Items come in the order they were opened: one is shown, the
    /// later ones wait for it to close. A file still being read after
    /// `readBound` is dropped, so it never holds the items behind it.
    void open(const QUrl& url);
    /// A non-modal file chooser for calendar files; the chosen file is
    /// opened. Cancelling does nothing.
    QFileDialog* chooseFile(QWidget* parent = nullptr);

    const std::optional<Opened>& opened() const { return m_opened; }
    /// The sheet of `id` closed: the next waiting item, if any, comes up.
    void close(const QUuid& id);
    /// Items read or being read behind the shown one.
    qsizetype waiting() const { return m_waiting.size(); }

    bool subscriptionsShown() const { return m_subscriptionsShown; }
    void setSubscriptionsShown(bool shown);

    /// The calendar to preselect among `calendars` of `account` (callers
    /// pass the writable ones): the one remembered for the account, else the
    /// first primary one, else the first; none for an empty list.
    static std::optional<QString> defaultCalendar(
        const std::optional<Account>& account, const QList<CalendarInfo>& calendars);
    /// Remembers for `account` the target of a successful import, answer or
    /// subscription.
    static void remember(const Account& account, const QString& calendarId);

    /// The desktop entry that claims calendar files and links
    /// ("org.tolva.calendar.desktop").
    static QString desktopFile();
    /// Whether both handler answers name this application's desktop entry
    /// (or its former name).
    static bool isDefaultAnswer(const QString& calendarFiles, const QString& webcalLinks);
    /// Whether this application opens calendar files and "webcal" links, as
    /// last asked (`refreshDefault`); false until the answer is in.
    bool isDefault() const { return m_isDefault; }
    /// Asks the desktop again (xdg-mime, off the event loop's way); emits
    /// `defaultChanged` when the answer differs.
    void refreshDefault();
    /// Makes this application the handler of calendar files, then of
    /// "webcal" links; `done` runs once on the main thread, with the first
    /// failure's text, or none. A failure of the first stops the second.
    static void makeDefault(std::function<void(std::optional<QString> error)> done);

    /// Offers the reply to an invitation as an e-mail draft to `to`, with
    /// the reply attached as "reply.ics". Without a mail helper, the mail
    /// link and the file's folder are opened instead. Silent on failure.
    static void mailReply(const QString& to, const QString& ics, const QString& subject);
    /// Where "reply.ics" is written: a folder of this user's own.
    static QString replyFolder();
    /// The mail link of a recipient, percent-encoded ("mailto:-a%20b@x").
    static QUrl mailtoLink(const QString& to);
    /// What runs the mail helper; tests may look at it. Program and arguments.
    static QStringList mailCommand(const QString& to, const QString& file, const QString& subject);

    /// Back to the initial state (tests).
    void resetForTesting();

Q_SIGNALS:
    /// `opened` or `subscriptionsShown` changed.
    void changed();
    void defaultChanged();

private:
    Imports() = default;

    struct Waiting {
        quint64 ticket = 0;
        bool read = false;
        std::optional<Opened> item;
    };

    void fileRead(quint64 ticket, std::optional<Opened::File> file);
    void readTookTooLong(quint64 ticket);
    void publish();
    static QCoro::Task<void> askDefault(QPointer<Imports> self);
    static QCoro::Task<void> registerDefault(std::function<void(std::optional<QString>)> done);

    std::optional<Opened> m_opened;
    QList<Waiting> m_waiting;
    quint64 m_nextTicket = 1;
    Reader m_reader;
    std::chrono::milliseconds m_readBound = readBound;
    bool m_subscriptionsShown = false;
    bool m_isDefault = false;
    bool m_asking = false;
};
