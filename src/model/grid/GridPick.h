#pragma once

#include "model/grid/Selection.h"

#include <QString>

#include <optional>

/// What a click on the grid picked, as the model sees it: the grid item's key
/// and what it stands for (an event or a structure block), or no item for a
/// mark (a poll time or booking slot), which is selected through the marks.
struct GridPick {
    QString key;
    std::optional<Selection::Item> item;
};
