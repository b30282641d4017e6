#pragma once

#include "app/pages/SettingsTab.h"
#include "app/settings/CalendarsCard.h"
#include "app/settings/CalendarsInUse.h"
#include "app/settings/InviteCodes.h"
#include "app/settings/Updates.h"
#include "net/Connection.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"
#include "records/InviteCode.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class EditorCard;
class QScrollArea;
class QVBoxLayout;
class TolvaButton;

/// The settings of one tab, in a card that scrolls: the host picks the tab
/// and may pass another one later; what the sheet has read (whether the
/// account administers the instance, its invite codes) stays across tabs.
/// While shown it reads the Google and iCloud statuses again and, for each
/// connection, whether the account is an instance administrator and the
/// invite codes. A change of connection forgets the old server's codes and
/// answer at once; an answer about a connection no longer current is dropped.
class SettingsSheet : public QWidget {
    Q_OBJECT

public:
    SettingsSheet(CalendarModel& model, SettingsTab tab, QWidget* parent = nullptr);
    SettingsTab tab() const { return m_tab; }
    void setTab(SettingsTab tab);
    /// The host's way in (by name, from the pages library).
    Q_INVOKABLE void showTab(int tab) { setTab(SettingsTab(tab)); }

    bool instanceAdmin() const { return m_instanceAdmin; }
    const QList<InviteCode>& inviteCodes() const { return m_inviteCodes; }
    std::optional<QString> inviteError() const { return m_inviteError; }
    /// The parts the tab shows now, in order.
    QStringList contents() const { return m_contents; }
    /// Reads the admin answer and the codes for the current connection.
    QCoro::Task<void> loadInviteCodes();

    EditorCard* card() const { return m_card; }
    TolvaButton* signOutButton() const { return m_signOut; }
    CalendarsCard* calendarsCard() const { return m_calendarsCard; }
    CalendarsInUse* calendarsInUse() const { return m_inUse; }
    InviteCodes* inviteCodesView() const { return m_codes; }
    Updates* updatesView() const { return m_updates; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    // The sheet's parts, built in their order.
    /// Takes the previous tab's content down.
    void clearContent();
    void addAppearance();
    void addNotifications();
    /// The week's first day and, with a Google or iCloud status, the calendar integration.
    void addCalendars(const std::optional<GoogleStatus>& google, const std::optional<ICloudStatus>& icloud);
    void addAvoidClashes();
    /// Personal information, the account and, for an instance administrator, the invite codes.
    void addAccount();
    void addUpdates();
    /// The two switches of the experimental tab.
    void addExperimental();
    /// The button under the account tab's card.
    void addSignOut();
    void followModel();
    void connectionChanged();
    /// What decides the tab's parts and their identity.
    QString shape() const;

    QPointer<CalendarModel> m_model;
    SettingsTab m_tab;
    bool m_instanceAdmin = false;
    QList<InviteCode> m_inviteCodes;
    std::optional<QString> m_inviteError;
    std::optional<Connection> m_connection;
    quint64 m_loads = 0;
    bool m_reloaded = false;
    QString m_shape;
    QStringList m_contents;
    QScrollArea* m_scroll;
    QVBoxLayout* m_stack;
    EditorCard* m_card = nullptr;
    TolvaButton* m_signOut = nullptr;
    QPointer<CalendarsCard> m_calendarsCard;
    QPointer<CalendarsInUse> m_inUse;
    QPointer<InviteCodes> m_codes;
    QPointer<Updates> m_updates;
};
