// CalendarModel: the sheet and the full-screen pages shown, toasts, tips, the
// error line and the addresses handed to the browser (the commands that open
// and close them are NavigationSection's).
#include "model/core/CalendarModel.h"
#include "model/workspaces/WorkspacesSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ---- Properties ----

void CalendarModel::setSheet(const std::optional<Sheet>& sheet)
{
    // store hands back the previous value, and by then m_sheet holds the new one, so sheetChanged
    // can compare the two.
    const std::optional<Sheet> old = store(m_sheet, sheet, Field::Sheet);
    sheetChanged(old);
}

// Snaps when exactly one of the old and new values is Settings. Going from no sheet to Settings,
// or from Settings to Links, snaps; going from Links to Bookings does not. An empty optional
// compares unequal to Settings, so it needs no case of its own.
void CalendarModel::sheetChanged(const std::optional<Sheet>& old)
{
    // The sidebar follows the settings page without a slide.
    if ((old == Sheet::Settings) != (m_sheet == Sheet::Settings))
        snapSidebar();
}

void CalendarModel::setBookingToShow(const std::optional<ManagedBooking>& booking)
{
    store(m_bookingToShow, booking, Field::BookingToShow);
}

void CalendarModel::setLinkToShow(const std::optional<QString>& link)
{
    store(m_linkToShow, link, Field::LinkToShow);
}

void CalendarModel::setStructureListShown(bool shown)
{
    store(m_structureListShown, shown, Field::StructureListShown);
}

void CalendarModel::setTip(const std::optional<Tip>& tip)
{
    store(m_tip, tip, Field::Tip);
}

void CalendarModel::setToast(const std::optional<QString>& toast)
{
    store(m_toast, toast, Field::Toast);
}

void CalendarModel::setError(const std::optional<QString>& error)
{
    const std::optional<QString> old = store(m_error, error, Field::Error);
    errorChanged(old);
}

void CalendarModel::errorChanged(const std::optional<QString>&)
{
    // A cancelled request is not shown as an error. Clearing it calls errorChanged once more, and
    // the recursion ends there because m_error is then empty.
    if (m_error && isCancellation(*m_error))
        setError(std::nullopt);
}

// The sheet is asked before the workspace being edited, so a Links, Bookings or Settings sheet
// wins when both are set. With any other sheet the answer still comes from the workspace, or is
// empty.
std::optional<FullScreenEditor> CalendarModel::fullScreen() const
{
    if (m_sheet == Sheet::Links)
        return FullScreenEditor::links();
    if (m_sheet == Sheet::Bookings)
        return FullScreenEditor::bookings();
    if (m_sheet == Sheet::Settings)
        return FullScreenEditor::settings();
    if (const auto editing = m_workspaces->editing())
        return FullScreenEditor::workspace(*editing);
    return std::nullopt;
}

bool CalendarModel::calendarCovered() const
{
    // Wider than fullScreen(): a sheet that has no full-screen page also counts as covering the
    // calendar.
    return m_sheet.has_value() || m_workspaces->editing().has_value();
}

// ---- Commands ----

void CalendarModel::showToast(const QString& text)
{
    setToast(text);
    // Not cancelled by later toasts: each clears only its own text.
    after(2s, [this, text] {
        // With toast A at 0 s and toast B at 1 s, A's timer fires at 2 s, finds B's text and
        // leaves it; B's own timer clears it at 3 s.
        if (m_toast == text)
            setToast(std::nullopt);
    });
}

void CalendarModel::copy(const QString& text, const QString& toast)
{
    Pasteboard::copy(text);
    showToast(toast);
}

bool CalendarModel::openable(const QUrl& address)
{
    // The host test turns away addresses without one, such as mailto links and plain file paths,
    // before the scheme is looked at.
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    // https is accepted for any host, plain http just for a loopback host, such as a server run on
    // the same machine.
    return scheme == u"https"_s || (scheme == u"http"_s && AdminAPI::isLoopback(address.host()));
}

void CalendarModel::openAddress(const QUrl& address)
{
    // Without a window the request is dropped, not kept for later.
    if (m_window)
        m_window->openAddress(address);
}
