#pragma once

#include "app/sidebar/PickClick.h"
#include "model/calendars/CalendarEntry.h"
#include "ui/list/ListHeadings.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <optional>

class CalendarModel;

/// The clickable subheading over a group of workspace rows: "Bookings" over
/// a workspace's bookings rows, or the workspace's name over its resources'
/// availabilities. A click picks the group's layers on the calendar and, when
/// the heading stands for one of the account's calendars, makes it the active
/// calendar. What a click does is a plain function of what it reads (`click`).
class HeadingRow : public ListSubheading {
    Q_OBJECT

public:
    /// What a click reads.
    struct Click : PickClick {
        QString entryId;
        /// The layer ids of the rows under the heading.
        QStringList ids;
        /// The ids are the availabilities of workspace resources.
        bool resources = false;
        /// The entry is one of the account's calendars, as last drawn.
        bool calendar = false;
        std::optional<QString> activeCalendar;
    };
    /// One model call of a click.
    struct Call {
        enum class Kind {
            closeSelection,
            letGoOfPicks,
            setActiveCalendar,
            clearActiveStructure,
            showResources,
            showStructures
        };
        Kind kind;
        QString id;
        QStringList ids;
        bool adding = false;

        friend bool operator==(const Call&, const Call&) = default;
    };
    /// The calls of a click, in order.
    static QList<Call> click(const Click& click);
    /// Drawn selected: a calendar of the account that is active while no structure is.
    static bool selectedFor(
        bool calendar, bool structureActive, const std::optional<QString>& activeCalendar, const QString& entryId);
    /// Takes clicks: always over rows, else only for a calendar of the account.
    static bool selectableFor(const QStringList& ids, bool calendar) { return !ids.isEmpty() || calendar; }

    HeadingRow(CalendarModel& model, double height, double fontSize, bool resources = false,
        QWidget* accessory = nullptr, QWidget* parent = nullptr);

    /// What the heading stands for; `calendar` tells whether the entry is one of the account's calendars.
    void setState(const CalendarEntry& entry, const QStringList& ids, bool calendar);
    /// Re-reads the active calendar and structure.
    void refresh();

    const CalendarEntry& entry() const { return m_entry; }
    const QStringList& ids() const { return m_ids; }
    bool resources() const { return m_resources; }
    /// What a click now reads of the model.
    Click clickState(bool command) const;
    /// Runs the calls on the model.
    void perform(const QList<Call>& calls);

private:
    QPointer<CalendarModel> m_model;
    CalendarEntry m_entry;
    QStringList m_ids;
    bool m_resources;
    bool m_calendar = false;
};
