#pragma once

// The in-window dialogs of the availability commands (configuration,
// catchphrase, delete, new availability, new bookable slots), which the
// window installs: the model decides what they ask and what follows, and
// shows no widgets of its own.

#include "model/structures/ConfigureDraft.h"
#include "records/Structure.h"

#include <QString>

#include <functional>
#include <optional>

class AvailabilityDialogs {
public:
    virtual ~AvailabilityDialogs() = default;
    /// "Configuration" for a structure, starting from `draft`; "Save" calls
    /// `save` with the edited draft and leaves the card up. Escape, the
    /// backdrop and "Cancel" take it down.
    virtual void showConfigure(ConfigureDraft draft, std::function<void(ConfigureDraft)> save) = 0;
    /// "Change catchphrase to “new”?": `answer` gets true for "Rename All",
    /// false for "Continue without renaming", none for "Cancel"; Escape and the
    /// backdrop run `back`.
    virtual void showCatchphrase(
        QString old, QString next, std::function<void(std::optional<bool>)> answer, std::function<void()> back)
        = 0;
    /// "Delete Availability?": `answer` gets true for "Delete", false for
    /// "Archive" (offered only when `archivable`), none for "Cancel", Escape
    /// and the backdrop.
    virtual void showDeleteAvailability(QString name, bool archivable, std::function<void(std::optional<bool>)> answer)
        = 0;
    /// "Create Availability": the card creates through the model's
    /// `newStructure` and calls `made` once, with the structure, after
    /// hiding itself; a failure stays on the card.
    virtual void showNewAvailability(bool manual, std::function<void(const Structure&)> made) = 0;
    /// "Create Bookable Slots": `create` gets the trimmed name once.
    virtual void showNewSlots(std::function<void(QString)> create) = 0;
    /// Takes the card down.
    virtual void hide() = 0;
};
