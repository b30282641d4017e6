#pragma once

#include "records/ResourceBooking.h"
#include "records/Workspace.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class QMenu;
class QVBoxLayout;
class TolvaLabel;

namespace workspaces {

/// The "Bookings" block under a resource's settings card: the resource's
/// bookings that have not ended yet, earliest first, at most twelve, for
/// reading and, where the user may book the resource, for changing. They
/// are fetched each time the list is shown (and again when it is given
/// another resource); until the first answer it says "…", with nothing to
/// show "None". A failed fetch shows what the store already holds, without a
/// message. Once answered, the list follows the store's bookings of its
/// resource, so the reload after a change shows the server's word.
///
/// A row's context menu sets the booking's state or deletes the booking
/// (after asking); Delete or Backspace on a focused row asks the same.
///
/// (Named apart from the bookings manager's list by its namespace.)
class BookingsList : public QWidget {
    Q_OBJECT

public:
    static constexpr int shownAtMost = 12;

    BookingsList(CalendarModel& model, const Resource& resource, QWidget* parent = nullptr);

    /// What the list shows of `bookings` at `now`: those that end after it,
    /// by start (equal starts by end, then id), the first twelve.
    static QList<ResourceBooking> shown(const QList<ResourceBooking>& bookings, const QDateTime& now);
    /// The text of a booking's start: abbreviated weekday, day, abbreviated
    /// month, hour and minute in the user's locale and time zone.
    static QString startText(const QDateTime& start);

    const Resource& resource() const { return m_resource; }
    /// Another resource: with another id the last one's rows go ("…" until
    /// the answer) and, in a list shown before, its bookings are fetched now.
    void setResource(const Resource& resource);
    /// The last answer; none until the first one came.
    const std::optional<QList<ResourceBooking>>& bookings() const { return m_bookings; }
    /// The bookings on screen, in their order.
    const QList<ResourceBooking>& rows() const { return m_shown; }
    /// The row widgets, in order (tests).
    QList<QWidget*> rowWidgets() const;
    /// "…" or "None" while no booking is shown; hidden otherwise.
    TolvaLabel* placeholder() const { return m_placeholder; }

    /// Whether the rows offer their state choices and deletion: the user is
    /// no visitor of the resource.
    bool changeable() const { return m_resource.canBook(); }
    /// The menu of the row of `booking` (tests build it without showing it).
    QMenu* rowMenu(const ResourceBooking& booking);
    /// Asks "Delete …?" and, on "Delete", deletes the booking on the server.
    void askToDelete(const ResourceBooking& booking);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void rebuild();
    /// Takes the store's list of the resource when it differs from the shown one.
    void storeChanged();

    QPointer<CalendarModel> m_model;
    Resource m_resource;
    std::optional<QList<ResourceBooking>> m_bookings;
    QList<ResourceBooking> m_shown;
    /// Raised by every fetch: an answer for an earlier one is dropped.
    quint64 m_fetch = 0;
    bool m_loadedOnce = false;
    QVBoxLayout* m_column;
    TolvaLabel* m_placeholder;
    QList<QWidget*> m_rows;
};

} // namespace workspaces
