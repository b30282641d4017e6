#pragma once

#include "base/Appearance.h"
#include "base/Defaults.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelTask.h"
#include "model/core/ServerScope.h"
#include "model/core/ViewOptions.h"
#include "net/AdminAPI.h"
#include "records/DisplayPrefs.h"
#include "records/StructureSettings.h"
#include "shared/SavedState.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class DisplayHost;
struct Structure;

/// The display preferences: those kept on this machine (event styles and
/// text size, grounds, corners, appearance, how each layer and each
/// resource's bookings are drawn, grid lines over events), those kept in
/// step with the server (hidden calendars and layers, the calendar order and
/// the record sent one second after the last change). The account-wide
/// avoid-overlap setting is `AvoidOverlapSection`'s.
///
/// Every value here is a tracked field: a setter stores the value, marks the
/// field when it really changed, and writes it to this profile's settings.
class PreferencesSection final : private ModelSection {
public:
    PreferencesSection(CalendarModel& core, Defaults defaults);
    ~PreferencesSection();

    /// The stored values, read as the model starts; no change effect runs.
    void readStored();

    // ---- Kept on this machine ----

    void setDisplayHost(DisplayHost* host) { m_displayHost = host; }
    ::EventTextSize eventTextSize() const { return m_eventTextSize; }
    void setEventTextSize(::EventTextSize size);
    bool blackDark() const { return m_blackDark; }
    void setBlackDark(bool on);
    /// The window's light ground, as the theme paints it.
    static constexpr bool lightGround = ::appearance::lightGround;
    bool translucentSidebar() const { return m_translucentSidebar; }
    void setTranslucentSidebar(bool on);
    bool extraRoundedCorners() const { return m_extraRoundedCorners; }
    void setExtraRoundedCorners(bool on);
    AppAppearance appearance() const { return m_appearance; }
    void setAppearance(AppAppearance appearance);
    bool gridOverEvents() const;
    void setGridOverEvents(bool on);

    EventStyle style(StyleContext context) const;
    void setStyle(EventStyle style, StyleContext context);
    /// How the layer `id` is drawn; people layers always as a marquee; one
    /// without a stored choice as `structure`, its structure
    /// (`structures().structure(id)`), suggests.
    StructureDisplay display(const QString& id, const std::optional<Structure>& structure) const;
    static StructureDisplay defaultDisplay(const std::optional<Structure>& structure);
    /// `marquees`: the layers drawn as marquees now (`WorkspacesSection::marquees(id)`).
    void setDisplay(StructureDisplay display, const QString& id, const QSet<QString>& marquees);
    bool bookingsAsMarquee(const QString& resourceId) const;
    void setBookingsAsMarquee(bool on, const QString& resourceId);

    // ---- Kept in step with the server ----

    QSet<QString> hiddenCalendars() const { return m_hiddenCalendars; }
    void setHiddenCalendars(const QSet<QString>& ids);
    QSet<QString> sidebarHidden() const { return m_sidebarHidden; }
    void setSidebarHidden(const QSet<QString>& ids);
    QSet<QString> hiddenStructures() const { return m_hiddenStructures; }
    void setHiddenStructures(const QSet<QString>& ids);
    QStringList calendarOrder() const { return m_calendarOrder; }
    void setCalendarOrder(const QStringList& ids);
    bool hiddenFolded() const { return m_hiddenFolded; }
    void setHiddenFolded(bool folded);

    void hideInSidebar(const QString& id, bool hidden);
    /// Shows or hides one availability layer; showing a marquee layer hides
    /// the other marquee layers. `marquees`: the layers drawn as marquees,
    /// `id` among them when it is one (`WorkspacesSection::marquees(id)`).
    void setShown(bool shown, const QString& id, const QSet<QString>& marquees);
    /// Schedules sending the record to the current server, 1 s after the last change.
    void displayPrefsChanged();
    /// The record as it would be sent now.
    DisplayPrefs displayPrefs() const;
    /// Settles the local values with the server's record. Never throws.
    QCoro::Task<void> readDisplayPrefs(AdminAPI api);
    /// Whether a send is waiting or under way.
    bool displayPrefsSending() const { return m_displayPrefsSend.has_value(); }
    /// Sends a waiting record now rather than after its wait (at quit, and
    /// before the connection changes); finishes when it has been answered.
    QCoro::Task<void> flushDisplayPrefs();
    /// Whether the last send of the record of `account` failed.
    bool displayPrefsUnsent(const Account& account) const;
    /// The values kept here (the profile's own keys) are those of one account,
    /// the current one: when `account` is another, the values kept here are
    /// put aside under their account (`SavedState::Setting::DisplayPrefs`) and
    /// `account`'s own (none on its first visit) take their place, shown at
    /// once and sent nowhere. Values and a failed send's mark from before
    /// accounts are the first account's. Nothing while signed out.
    void takeAccountValues(const std::optional<Account>& account);
    /// The server named the user of the key whose values are kept here: they
    /// stay, as the user's, and replace what was put aside for the user.
    void accountRenamed(const Account& before, const Account& after);

    /// The error shown while a settings file can't be written.
    static QString settingsFailureText(const QString& failure);

private:
    /// A settings file's write failed for `failure`, or went through again (empty).
    void settingsWriteReported(const QString& failure);
    void syncedSetChanged(const QString& key, const QSet<QString>& ids);
    QCoro::Task<void> sendDisplayPrefs(ModelTask task, ServerScope begun, AdminAPI api);
    void setDisplayPrefsUnsent(const Account& account, bool unsent);
    QStringList unsentMarks() const;
    void setUnsentMarks(const QStringList& marks);
    /// Replaces the values kept here by `prefs`, sending nothing.
    void applyDisplayPrefs(const DisplayPrefs& prefs);
    void bumpStyle();

    Defaults m_defaults;
    /// The error shown for the settings write that failed last.
    std::optional<QString> m_settingsFailure;
    QMetaObject::Connection m_settingsReports;

    // Kept on this machine.
    DisplayHost* m_displayHost = nullptr;
    ::EventTextSize m_eventTextSize = ::EventTextSize::Standard;
    bool m_blackDark = false;
    bool m_translucentSidebar = false;
    bool m_extraRoundedCorners = true;
    AppAppearance m_appearance = AppAppearance::Automatic;

    // Kept in step with the server.
    QSet<QString> m_hiddenCalendars;
    QSet<QString> m_sidebarHidden;
    QSet<QString> m_hiddenStructures;
    QStringList m_calendarOrder;
    bool m_hiddenFolded = true;
    bool m_applyingDisplayPrefs = false;
    struct PrefsSend {
        ModelTask task;
        /// The scope of the changes: the record is sent to its account only.
        ServerScope begun;
        /// The client of that scope, naming its account.
        AdminAPI api;
        /// Set once the wait is over and the record is on its way.
        bool sending = false;
    };
    std::optional<PrefsSend> m_displayPrefsSend;
};
