#pragma once

#include "canvas/Drag.h"
#include "grid/GridRange.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// What the canvas keeps drawing after a drag or drop until the model shows it.
struct Held {
    QHash<QString, Drag::Place> spans;
    QHash<QString, Drag::Span> days;
    QSet<QString> leaving;
    std::optional<Drag::Place> ghost;
    bool allDayGhost = false;
    std::optional<QList<GridRange>> ranges;
    double until = 0; ///< frame-clock time until which the hold lasts

    bool isEmpty() const
    {
        return spans.isEmpty() && days.isEmpty() && leaving.isEmpty() && !ghost && !allDayGhost && !ranges;
    }
};
