#pragma once

#include "model/ViewOptions.h"

#include <QString>

#include <optional>

/// Which structure, and which part of it, the edit column edits.
struct EditState {
    QString structureId;
    EditView view = EditView::Structure;
    /// With `Page`, the page edited; with `Poll`, the page the poll belongs to when known.
    std::optional<QString> pageId;
    std::optional<QString> pollId;

    friend bool operator==(const EditState&, const EditState&) = default;
};
