#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "net/AdminAPI.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

class CommandScope;
class ServerScope;
template <typename T> class Tried;

/// The account's links to other services: Google (its status, the account's
/// calendars and the server's own calendars there), iCloud (connecting and
/// disconnecting) and the video-call service (Zoom: its status and the page
/// that connects it). The Google and iCloud statuses are the calendar list's
/// (`CalendarsSection`); the video-call status is this section's, tracked as
/// `VideoCallStatus`.
///
/// It also holds the commands on the account itself: its Google settings,
/// the calendars it leaves out there (with the sets waiting to be sent, each
/// account's own), its personal information and signing out all of its
/// sessions.
///
/// Every read and command needs a connection; a read that fails changes
/// nothing, a command throws its failure. An answer about a server the model
/// has since left is dropped. The commands that take a scope run under it
/// (the one the caller took when the user acted) and say what came of them.
class AccountsSection final : private ModelSection {
public:
    explicit AccountsSection(CalendarModel& core, CalendarsSection& calendars);

    /// The calendars the shown account leaves out, as the user asked for
    /// them here, and the server's refusal of them.
    struct LeftOut {
        /// The newest set asked for; after a refusal the set the server last took.
        QSet<QString> off;
        /// What the server said when it refused the newest set.
        std::optional<QString> refusal;
        friend bool operator==(const LeftOut&, const LeftOut&) = default;
    };

    /// The account's video-call (Zoom) connection; not the hour zoom, `zoom(factor)`.
    std::optional<AdminAPI::ZoomStatus> videoCallStatus() const { return m_videoCallStatus; }
    void setVideoCallStatus(const std::optional<AdminAPI::ZoomStatus>& status);

    /// Google is linked but lacks one of the server's own calendars.
    bool lacksOwnCalendars() const;
    /// Reads the Google status and the account's calendars again, and counts
    /// the read (`GoogleRead`) whether they changed or not: the avoid-overlap
    /// setting follows each read and drops the calendars that can no longer be
    /// avoided, for every caller (the settings, the workspace commands, the
    /// commands here).
    QCoro::Task<void> reloadGoogle();
    QCoro::Task<void> reloadICloud();
    /// Reads the video-call (Zoom) link into `videoCallStatus`.
    QCoro::Task<void> readZoom();
    // The links' changes are commands: finished on the server and account
    // they began on, a refusal after a switch told to that account when it
    // is shown again; the caller's await then ends with `ScopeEnded`.

    /// Throws the failure; the password goes only into the request.
    QCoro::Task<void> connectICloud(QString username, QString password);
    QCoro::Task<void> disconnectICloud();
    /// Has the server make its own calendars in Google, then reads Google and reloads.
    QCoro::Task<void> createOwnCalendars();
    /// Opens the server's Zoom connection page in the browser.
    void connectZoom();

    // ---- The account's own settings ----

    /// Saves the account's Google settings (`body`, as the settings card
    /// makes it); once saved, reads Google and reloads the calendar. A
    /// command, as the links' changes: the sheet's await ends with
    /// `ScopeEnded` after a switch, the save goes on to its end.
    QCoro::Task<Tried<void>> saveGoogleSettings(ServerScope begun, QJsonObject body);
    /// The shown account's calendars left out since the user first ticked
    /// them here (tracked as `CalendarsLeftOut`); none before, and none once
    /// the model left the account unless a set of it is still on its way
    /// when it is shown again.
    const std::optional<LeftOut>& calendarsLeftOut() const { return m_leftOut; }
    /// The user's newest set of the shown account's calendars to leave out,
    /// shown at once and sent as the server's list of disabled calendars.
    /// One set of an account is out at a time and the newest waiting one
    /// goes after it, so an older set never lands after a newer one: a
    /// command of the account, finished on its server with its key whatever
    /// the user does next. Once the server took the newest, Google and the
    /// calendar are read again while the account is shown. A refusal drops
    /// the newer set waiting and shows again the set the server last took;
    /// after a switch it is told in the account when it is shown again.
    void leaveOutCalendars(const QSet<QString>& off);
    /// Saves the account's name and contact details (the brand shown to
    /// clients); a failure is the model's error. Answers whether it was saved.
    QCoro::Task<bool> saveBrand(ServerScope begun, QString name, QString email, QString phone);
    /// Ends every session of the account, this one's too; a failure is the
    /// model's error.
    void signOutEveryone(const ServerScope& begun);

    /// Forgets what the account the model leaves asked for: its sets on
    /// their way end on its server, and those of the next account still on
    /// their way from before are shown again, a newer set waiting behind them.
    void reset();

private:
    /// The sets of one account, one after another. Held by the run and,
    /// while its account is shown, here.
    struct LeftOutRun {
        /// The newest set not yet sent.
        std::optional<QSet<QString>> waiting;
        /// The newest set asked for.
        QSet<QString> asked;
        /// The set the server last took.
        QSet<QString> accepted;
    };
    QCoro::Task<void> sendLeftOut(CommandScope command, std::shared_ptr<LeftOutRun> run);
    void showLeftOut(const std::optional<LeftOut>& leftOut);

    std::optional<AdminAPI::ZoomStatus> m_videoCallStatus;
    int m_googleReads = 0;
    std::optional<LeftOut> m_leftOut;
    /// The sets on their way for the account shown; none while none is.
    std::shared_ptr<LeftOutRun> m_leftOutRun;
    /// Each account's sets on their way, by `SavedState::accountText`, while
    /// they last.
    QHash<QString, std::weak_ptr<LeftOutRun>> m_leftOutRuns;

    // The sections below this one that it calls.
    CalendarsSection& m_calendars;
};
