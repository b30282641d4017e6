#pragma once

#include "app/bookings/BookingDetailView.h"
#include "app/bookings/BookingRow.h"
#include "model/BookingFinder.h"

#include <QPointer>
#include <QStackedWidget>

#include <chrono>
#include <memory>

class BookingsList;
class CalendarModel;
class ClockTimer;
class DayField;
class QScrollArea;
class TolvaLabel;
class TolvaOptionsDropdown;
class TolvaTextField;

/// The bookings manager: the bookings of the connected server, page and
/// resource bookings alike, grouped by day under a card of filters, and one
/// booking at a time in its detail. It takes the model from the view
/// environment when first shown, owns its `BookingFinder` (a new view starts
/// with the default filter), loads 250 ms after the last filter change on the
/// shared clock (and at once after a change made in the detail), opens a
/// typed reference on Return, and takes up `CalendarModel::bookingToShow`
/// when shown and whenever it changes, clearing it.
class BookingsView : public QStackedWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds loadDelay { 250 };
    static constexpr int maxWidth = 628;

    explicit BookingsView(QWidget* parent = nullptr);
    ~BookingsView() override;

    BookingFinder& finder() { return m_finder; }
    bool notFound() const { return m_notFound; }
    /// The detail on screen, or null while the list shows.
    BookingDetailView* detail() const { return m_detail; }
    BookingsList* list() const { return m_list; }
    /// The lines above the list: the finder's error, "No booking has that
    /// reference", and "None" below it.
    TolvaLabel* errorLine() const { return m_error; }
    TolvaLabel* notFoundLine() const { return m_notFoundLine; }
    TolvaLabel* noneLine() const { return m_none; }
    TolvaTextField* searchField() const { return m_search; }
    TolvaOptionsDropdown* kindDropdown() const { return m_kind; }
    TolvaOptionsDropdown* pageDropdown() const { return m_page; }
    TolvaOptionsDropdown* resourceDropdown() const { return m_resource; }
    TolvaOptionsDropdown* stateDropdown() const { return m_state; }
    DayField* fromField() const { return m_from; }
    DayField* toField() const { return m_to; }

    /// Runs `openReference` as Return in the search field does.
    void submitSearch();
    /// Sets the "To" day; a day before "From" is refused.
    void pickTo(const QDateTime& day);
    void pickFrom(const QDateTime& day);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void attach();
    void setFilter(const BookingFilter& filter);
    void scheduleLoad();
    void loadNow();
    void openReference();
    void takeUpBookingToShow();
    void syncFromFinder();
    void syncFilterControls();
    void syncChoices();
    void showDetail(const std::optional<ManagedBooking>& booking);

    QPointer<CalendarModel> m_model;
    BookingFinder m_finder;
    bool m_notFound = false;
    bool m_attached = false;
    std::unique_ptr<ClockTimer> m_loadTimer;
    BookingPlaces m_places;
    QList<ManagedBooking> m_listed;
    /// The booking the detail was made for: its id, and a resource booking's resource.
    std::optional<QString> m_detailId;

    QScrollArea* m_scroll;
    TolvaTextField* m_search;
    TolvaOptionsDropdown* m_kind;
    TolvaOptionsDropdown* m_page;
    TolvaOptionsDropdown* m_resource;
    TolvaOptionsDropdown* m_state;
    DayField* m_from = nullptr;
    DayField* m_to = nullptr;
    TolvaLabel* m_error;
    TolvaLabel* m_notFoundLine;
    BookingsList* m_list;
    TolvaLabel* m_none;
    QPointer<BookingDetailView> m_detail;
};
