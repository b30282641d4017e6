#pragma once

#include "model/ViewOptions.h"
#include "records/AdminPage.h"
#include "records/Poll.h"
#include "records/Structure.h"

#include <QString>

#include <optional>

class CalendarModel;

/// What an editor host shows for the model's edit now: the drafted structure,
/// the page or the poll edited. The inspector's edit panel and the window's
/// edit column both choose their pane from it.
struct EditedItem {
    std::optional<Structure> structure;
    EditView view = EditView::Structure;
    std::optional<AdminPage> page;
    std::optional<Poll> poll;
    /// The structure's own editor (no page, no poll).
    bool structureView = false;
    /// A poll not yet created on the server.
    bool isDraftPoll = false;
    /// Which draft a drafted poll is (`PollsSection::pollDraftSerial`).
    quint64 draftSerial = 0;

    /// The model's edit now; none shows nothing.
    static std::optional<EditedItem> of(const CalendarModel& model);
    /// Which editor shows it: "poll:" and the poll's id (a drafted poll's
    /// with its draft's serial), "page:" and the structure's and the page's
    /// ids, or "structure:" and its id. Hosts make a fresh editor for another
    /// key and keep it for the same one: the key names the whole item the
    /// editor was made for, as its view state and its rows hold it.
    QString paneKey() const;
};
