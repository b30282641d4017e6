// CalendarModel: sheets, full-screen pages, leaving an editor, Escape, toasts, tips, the error line and
// the addresses handed to the browser.
#include "model/CalendarModel.h"
#include "model/WorkspacesSection.h"

#include "model/EditCursorSection.h"
#include "model/EditStateSection.h"
#include "model/OverlaySection.h"
#include "model/PeeksSection.h"
#include "model/PickedRangesSection.h"
#include "model/PollsSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// ---- Properties ----

void CalendarModel::setSheet(const std::optional<Sheet>& sheet)
{
    // The value held before comes back from the store, so sheetChanged() can compare it with the
    // new one.
    const std::optional<Sheet> old = store(m_sheet, sheet, Field::Sheet);
    sheetChanged(old);
}

// An empty optional equals no sheet, so only going into or out of Settings counts: none to
// Settings gives false against true and snaps, while Links to Bookings gives false on both sides
// and does nothing.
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
    // A cancelled request is no error to show, so its text is taken back at once. The inner
    // setError() comes through here again with m_error empty, which ends the recursion.
    if (m_error && isCancellation(*m_error))
        setError(std::nullopt);
}

std::optional<FullScreenEditor> CalendarModel::fullScreen() const
{
    // A sheet wins over a workspace being edited. Configure has no branch here: with only that
    // sheet open the result is empty.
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
    // Wider than fullScreen(): any sheet covers the calendar, Configure included.
    return m_sheet.has_value() || m_workspaces->editing().has_value();
}

// ---- Commands ----

void CalendarModel::leaveEditor(const std::optional<QString>& key, std::function<void()> action)
{
    // Without a draft there is nothing to ask, and the action runs before this call returns.
    if (!m_settingsDrafts->settingsDraft()) {
        action();
        return;
    }
    // Going to the editor that owns the draft keeps it.
    if (key && *key == m_settingsDrafts->settingsDraft()->key) {
        action();
        return;
    }
    // Otherwise the user decides, also for a draft of an editor that is no
    // longer on screen: unsaved settings are never thrown away unasked.
    m_leavingAction = std::move(action);
    // The action now waits for confirmLeave() to run it or stayInEditor() to drop it. Another
    // leaveEditor() that has to ask replaces it.
    store(m_leaving, true, Field::Leaving);
}

void CalendarModel::stayInEditor()
{
    // Only the waiting action is dropped; the draft stays as it is.
    m_leavingAction = nullptr;
    store(m_leaving, false, Field::Leaving);
}

void CalendarModel::confirmLeave(bool save)
{
    // Emptied before the action runs, because the action may itself end in leaveEditor() and store
    // a new one, which clearing afterwards would lose.
    const std::function<void()> action = std::exchange(m_leavingAction, nullptr);
    store(m_leaving, false, Field::Leaving);
    // The draft is dealt with before the action: a toggle() that waited here looks for a draft
    // again when it runs.
    if (save)
        m_settingsDrafts->saveSettingsDraft();
    else
        m_settingsDrafts->discardSettingsDraft();
    if (action)
        action();
}

void CalendarModel::toggle(Sheet sheet)
{
    // Configure is not switched on and off here. It is asked for the structure being edited, and
    // without one nothing happens.
    if (sheet == Sheet::Configure) {
        if (const auto structure = m_editState->editStructure())
            structures().askConfigure(structure->id, std::nullopt);
        return;
    }
    // Closing the sheet that is open doesn't ask; changing to another one does. After the answer
    // the whole command runs again from the top.
    if (m_sheet != sheet && m_settingsDrafts->settingsDraft()) {
        leaveEditor(std::nullopt, [this, sheet] { toggle(sheet); });
        return;
    }
    setStructureListShown(false);
    if (m_sheet != sheet)
        editState().setOwnBooking(std::nullopt);
    // With Links open, toggle(Links) closes it and toggle(Bookings) replaces it.
    setSheet(m_sheet == sheet ? std::nullopt : std::optional(sheet));
    // Opening a sheet ends the editing of a workspace; closing one leaves that alone.
    if (m_sheet)
        m_workspaces->setEditing(std::nullopt);
}

void CalendarModel::closeFullScreen()
{
    const auto close = [this] {
        // Configure is not a full-screen page, so it stays open.
        if (m_sheet != Sheet::Configure)
            setSheet(std::nullopt);
        m_workspaces->setEditing(std::nullopt);
    };
    const auto page = fullScreen();
    if (page && page->kind == FullScreenEditor::Kind::Workspace)
        leaveEditor(std::nullopt, close);
    else
        close();
}

void CalendarModel::openStructure(const QString& id)
{
    // The key has the form a draft's key is compared with: for id "a1" it is "structure:a1", so
    // returning to the structure whose draft is open runs the action without a question.
    leaveEditor(u"structure:"_s + id, [this, id] {
        setSheet(std::nullopt);
        setStructureListShown(false);
        editState().assignEdit(EditState { id, EditView::Structure, std::nullopt, std::nullopt });
    });
}

void CalendarModel::openPage(const QString& page, const QString& structure)
{
    // The structure comes before the page in the key: page "p" of structure "s" gives "page:s:p".
    leaveEditor(u"page:"_s + structure + u':' + page, [this, page, structure] {
        setSheet(std::nullopt);
        editState().assignEdit(EditState { structure, EditView::Page, page, std::nullopt });
    });
}

void CalendarModel::openPollEditor(const Poll& poll)
{
    // The lambda holds its own copy of the poll, since it may run long after the caller's
    // reference is gone.
    leaveEditor(u"poll:"_s + poll.id, [this, poll] { m_polls->openPoll(poll); });
}

void CalendarModel::escape()
{
    // Each press undoes one thing, the first in this order that is present, and then returns. With
    // an open sheet and a selection, the first press closes the selection and the next the sheet.
    // Moving a branch changes what users lose first.
    if (m_leaving)
        return stayInEditor();
    if (m_structureListShown)
        return setStructureListShown(false);
    if (peeks().peekStructure())
        return peeks().setPeekStructure(std::nullopt);
    if (editState().ownBooking())
        return editState().setOwnBooking(std::nullopt);
    if (peeks().peekPreview())
        return peeks().setPeekPreview(std::nullopt);
    if (editState().selection())
        return editState().closeSelection();
    if (editCursor().editCursor())
        return editCursor().setEditCursor(std::nullopt);
    if (pickedRanges().editRange())
        return pickedRanges().setEditRange(std::nullopt);
    if (m_sheet)
        return setSheet(std::nullopt);
    // With an unsaved draft this only raises the question; the next press then reaches the first
    // branch and stays in the editor.
    if (m_workspaces->editing())
        return leaveEditor(std::nullopt, [this] { m_workspaces->setEditing(std::nullopt); });
    if (!editState().selectedOptions().isEmpty())
        return editState().setSelectedOptions({});
    if (overlay().letGoOfPicks())
        return;
    if (overlay().overlayHeld())
        overlay().setOverlayHeld(false);
}

bool CalendarModel::leaveModes()
{
    // Unlike escape(), all the modes are left in one call, and the result tells whether there was
    // one to leave.
    bool acted = false;
    if (editState().ownBooking()) {
        editState().setOwnBooking(std::nullopt);
        acted = true;
    }
    // A poll draft is cancelled while the edit state still names it, before that state is cleared
    // below.
    const std::optional<EditState> edit = editState().edit();
    if (edit && edit->pollId == EditState::draftPoll()) {
        m_polls->cancelPollDraft();
        acted = true;
    }
    // Asked afresh rather than from the copy above, as cancelling the poll draft may have changed
    // the edit state.
    if (editState().edit()) {
        m_editState->setEdit(std::nullopt);
        acted = true;
    }
    return acted;
}

void CalendarModel::showToast(const QString& text)
{
    setToast(text);
    // Not cancelled by later toasts: each clears only its own text.
    after(2s, [this, text] {
        // With "A" shown at 0 s and "B" at 1 s, the timer of "A" finds "B" at 2 s and leaves it;
        // the timer of "B" clears it at 3 s.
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
    // An address without a host, such as a mailto one, is refused whatever its scheme.
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    // Plain http passes only for a loopback host, https for any host.
    return scheme == u"https"_s || (scheme == u"http"_s && AdminAPI::isLoopback(address.host()));
}

void CalendarModel::openAddress(const QUrl& address)
{
    // Without a window the address is dropped silently.
    if (m_window)
        m_window->openAddress(address);
}
