#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "net/AdminAPI.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

class ServerScope;
template <typename T> class Tried;

/// The account's links to other services: Google (its status, the account's
/// calendars and the server's own calendars there), iCloud (connecting and
/// disconnecting) and the video-call service (Zoom: its status and the page
/// that connects it). The Google and iCloud statuses are the calendar list's
/// (`CalendarsSection`); the video-call status is this section's, tracked as
/// `VideoCallStatus`.
///
/// It also holds the commands on the account itself: its Google settings
/// (the calendars it uses there), its personal information and signing out
/// all of its sessions.
///
/// Every read and command needs a connection; a read that fails changes
/// nothing, a command throws its failure. An answer about a server the model
/// has since left is dropped. The commands that take a scope run under it
/// (the one the caller took when the user acted) and say what came of them.
class AccountsSection final : private ModelSection {
public:
    explicit AccountsSection(CalendarModel& core, CalendarsSection& calendars);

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
    /// makes it); once saved, reads Google and reloads the calendar.
    QCoro::Task<Tried<void>> saveGoogleSettings(ServerScope begun, QJsonObject body);
    /// Tells the server which of the account's calendars it leaves out.
    /// Both are commands, as the links' changes: the sheet's await ends with
    /// `ScopeEnded` after a switch, the save goes on to its end.
    QCoro::Task<Tried<void>> setDisabledCalendars(ServerScope begun, QStringList ids);
    /// Saves the account's name and contact details (the brand shown to
    /// clients); a failure is the model's error. Answers whether it was saved.
    QCoro::Task<bool> saveBrand(ServerScope begun, QString name, QString email, QString phone);
    /// Ends every session of the account, this one's too; a failure is the
    /// model's error.
    void signOutEveryone(const ServerScope& begun);

private:
    std::optional<AdminAPI::ZoomStatus> m_videoCallStatus;
    int m_googleReads = 0;

    // The sections below this one that it calls.
    CalendarsSection& m_calendars;
};
