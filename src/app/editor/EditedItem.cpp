/*
 * Gathers the model's edit state into one value that an editor host can show, and names that value
 * with a key. The structure and the poll are replaced by their drafted versions, so hosts see
 * unsaved changes. Which of page and poll is filled depends on the edit's view. Hosts compare keys
 * to decide whether a pane can stay.
 */
#include "app/editor/EditedItem.h"

#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/GridEditsSection.h"
#include "model/PollsSection.h"
#include "model/SettingsDraftsSection.h"

using namespace Qt::StringLiterals;

std::optional<EditedItem> EditedItem::of(const CalendarModel& model)
{
    const std::optional<EditState> edit = model.editState().edit();
    const std::optional<Structure> structure = model.editState().editStructure();
    if (!structure) {
        // A quick poll belongs to no availability and still shows.
        const std::optional<Poll> poll = model.polls().editPoll();
        // Without a structure all of these must hold: the view is Poll, a poll is found and it is
        // a quick one. Anything else shows nothing.
        if (!(edit && edit->view == EditView::Poll && poll && poll->isQuick()))
            return std::nullopt;
    }
    EditedItem out;
    out.view = edit ? edit->view : EditView::Structure;
    if (structure)
        out.structure = model.settingsDrafts().drafted(*structure);
    if (out.view == EditView::Page) {
        out.page = model.editState().editPage();
        // The drafted copy of the page wins.
        if (out.page && out.structure) {
            // If no live page has this id, the page from the edit state stays in place. A host
            // that wants live pages only has to check again, as EditColumn does.
            const QString stableId = out.page->stableId();
            for (const AdminPage& page : out.structure->livePages())
                if (page.stableId() == stableId)
                    out.page = page;
        }
    }
    if (out.view == EditView::Poll)
        if (const std::optional<Poll> poll = model.polls().editPoll())
            out.poll = model.settingsDrafts().drafted(*poll);
    // A Poll view whose poll was not found is not a structure view either, because the view itself
    // is tested too.
    out.structureView = out.view == EditView::Structure && !out.poll && out.structure;
    out.isDraftPoll = out.poll && out.poll->id == EditState::draftPoll();
    if (out.isDraftPoll)
        out.draftSerial = model.polls().pollDraftSerial();
    return out;
}

QString EditedItem::paneKey() const
{
    // Every drafted poll has the same id; a page's id is its address among
    // its structure's pages only.
    if (poll)
        return u"poll:"_s + poll->id + (isDraftPoll ? u':' + QString::number(draftSerial) : QString());
    // Tested after the poll, since an item can hold both a structure and a poll. Page p of
    // structure s gives "page:s:p".
    if (structure && page)
        return u"page:"_s + structure->id + u':' + page->stableId();
    if (structure)
        return u"structure:"_s + structure->id;
    return {};
}
