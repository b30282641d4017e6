#pragma once

#include <QSet>
#include <QString>

#include <optional>

class CalendarModel;

/// What every pick click of the sidebar's workspace rows reads besides its
/// own row: whether a selection is open, whether the click holds the command
/// key, and the structures picked now.
struct PickClick {
    bool selectionPresent = false;
    bool command = false;
    std::optional<QSet<QString>> shownStructures;

    /// Takes `command` and reads the rest of `model` (of none, nothing).
    void read(const CalendarModel* model, bool command);
};
