#pragma once

#include "base/RGB.h"
#include "model/calendars/CalendarEntry.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "net/AdminAPI.h"
#include "records/CalendarEvent.h"
#include "records/CalendarInfo.h"
#include "records/EventRef.h"
#include "records/GoogleStatus.h"
#include "records/ICloudStatus.h"
#include "records/Listings.h"

#include <QCoroTask>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class CommandScope;
struct Structure;

/// The account's calendars and the calendar choice: the calendar list, the
/// Google and iCloud status, the picked calendar, the calendars seen before
/// and the draft's calendar; what is read from them (the calendar new events
/// go to, write rights, the availability and bookings calendars, the
/// sidebar's entries, an event's colour) and the calendar commands.
///
/// A temporary pick (an availability or bookings calendar) never reaches the
/// settings and is put back after its hold; a normal pick is kept in the
/// profile's "activeCalendar" and ends any hold. The holds are the overlay's,
/// which follows the mark of `ActiveCalendar`.
class CalendarsSection final : private ModelSection {
public:
    explicit CalendarsSection(CalendarModel& core, PreferencesSection& preferences, ReachSection& reach);

    struct AvailabilityIds {
        std::optional<QString> autoId;
        std::optional<QString> manualId;
    };

    const QList<CalendarInfo>& calendarInfos() const { return m_calendarInfos; }
    void setCalendarInfos(const QList<CalendarInfo>& infos);
    const std::optional<GoogleStatus>& google() const { return m_google; }
    void setGoogle(const std::optional<GoogleStatus>& google);
    const std::optional<ICloudStatus>& icloud() const { return m_icloud; }
    void setICloud(const std::optional<ICloudStatus>& icloud);
    std::optional<QString> activeCalendar() const { return m_activeCalendar; }
    void setActiveCalendar(const std::optional<QString>& id);
    /// Takes the picked calendar the settings keep; no change effect runs (start-up).
    void restoreActiveCalendar();
    /// Whether the mark of `ActiveCalendar` comes from `restoreActiveCalendar`:
    /// the overlay's hold bookkeeping leaves such a pick alone.
    bool restoringActiveCalendar() const { return m_restoringActiveCalendar; }
    QHash<QString, CalendarEntry> seenCalendars() const { return m_seenCalendars; }
    void setSeenCalendars(const QHash<QString, CalendarEntry>& seen);
    std::optional<QString> draftCalendar() const { return m_draftCalendar; }
    void setDraftCalendar(const std::optional<QString>& id);
    /// The workspaces' availability and bookings calendars, kept here by the
    /// workspaces on each of their marks; they notify no view (the workspaces'
    /// mark does).
    void setWorkspaceCalendars(const QSet<QString>& availability, const QSet<QString>& bookings);

    /// The calendar new events go to: the picked one when writable, else a
    /// writable primary, else the first writable, else a read-only primary.
    std::optional<QString> defaultCalendar() const;
    bool writable(const QString& calendarId) const;
    bool isAvailabilityCalendar(const std::optional<QString>& id) const;
    /// Whether picking this calendar is only for a while: an availability or
    /// bookings calendar.
    bool picksForAWhile(const std::optional<QString>& id) const;
    AvailabilityIds availabilityIds() const;
    std::optional<QString> availabilityCalendar(const Structure& structure) const;
    /// The server event a listing of an availability layer stands for.
    std::optional<EventRef> listingRef(const Listings::Listing& listing) const;
    /// The sidebar's calendars in display order, gone ones included.
    QList<CalendarEntry> calendarEntries() const;
    void changeCalendar(const QString& id, const std::optional<QString>& name, const std::optional<QString>& color);
    void moveCalendar(const QString& id, const QString& target);
    void toggleCalendar(const QString& id);
    RGB color(const CalendarEvent& event) const;

private:
    void activeCalendarChanged(const std::optional<QString>& old);
    QCoro::Task<void> sendCalendarChange(
        CommandScope command, QString id, std::optional<QString> name, std::optional<QString> color);

    QList<CalendarInfo> m_calendarInfos;
    std::optional<GoogleStatus> m_google;
    std::optional<ICloudStatus> m_icloud;
    std::optional<QString> m_activeCalendar;
    bool m_restoringActiveCalendar = false;
    QSet<QString> m_workspaceAvailability;
    QSet<QString> m_workspaceBookings;
    QHash<QString, CalendarEntry> m_seenCalendars;
    std::optional<QString> m_draftCalendar;

    // The sections below this one that it calls.
    PreferencesSection& m_preferences;
    ReachSection& m_reach;
};
