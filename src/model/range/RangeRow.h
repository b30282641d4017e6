#pragma once

#include "base/RGB.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

/// One action of the range panel. Its `id` is also the value of the panel's
/// lit row while it is lit.
struct RangeRow {
    QString id;
    QString title;
    /// A disabled row is drawn dimmed, cannot be clicked and the keyboard skips it.
    bool enabled = true;
    /// The name of an icon drawn before the title (as the icon catalogue names it).
    std::optional<QString> icon;
    /// A colour dot drawn before the title.
    std::optional<RGB> dot;
    std::function<void()> run = [] {};
};

/// The range panel's actions for the picked ranges.
struct RangeRows {
    RangeRow newEvent;
    /// Only when a timed range is picked.
    std::optional<RangeRow> quickPoll;
    RangeRow copyMessage;
    /// The caption over the slot rows, naming the picked ranges.
    QString within;
    /// The three slot-action rows, or none.
    QList<RangeRow> slots;
    /// One row per resource free over every picked range.
    QList<RangeRow> resources;

    /// The enabled rows in keyboard order.
    QList<RangeRow> actionable() const
    {
        QList<RangeRow> rows;
        const auto add = [&rows](const RangeRow& row) {
            if (row.enabled)
                rows.append(row);
        };
        add(newEvent);
        if (quickPoll)
            add(*quickPoll);
        add(copyMessage);
        for (const RangeRow& row : slots)
            add(row);
        for (const RangeRow& row : resources)
            add(row);
        return rows;
    }
};
