#pragma once

#include "model/grid/DraftPreview.h"
#include "records/EventRef.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

/// A finished gesture on the grid: an event moved or resized, or a new
/// event made from a drawn range, a dropped text or a saved draft.
struct GridEdit {
    /// The event `ref` is to span from `start` to `end`.
    struct Move {
        EventRef ref;
        QDateTime start;
        QDateTime end;
    };
    /// A new event with this span and title in `calendarId` (none: the
    /// default calendar). "colorId" and "allDay" in `props` dress the
    /// placeholder; everything goes to the server as it is.
    struct Create {
        QDateTime start;
        QDateTime end;
        QString title;
        std::optional<QString> calendarId;
        std::optional<QStringList> recurrence;
        QJsonObject props;
        /// The draft the creation was made from, given back when it fails
        /// (else one is made from the fields above).
        std::optional<DraftPreview> draft;
    };
    std::variant<Move, Create> kind;

    GridEdit(Move move)
        : kind(std::move(move))
    {
    }
    GridEdit(Create create)
        : kind(std::move(create))
    {
    }
    static GridEdit move(const EventRef& ref, const QDateTime& start, const QDateTime& end)
    {
        return GridEdit { Move { ref, start, end } };
    }
    static GridEdit create(const QDateTime& start, const QDateTime& end, const QString& title,
        const std::optional<QString>& calendarId, const std::optional<QStringList>& recurrence = std::nullopt,
        const QJsonObject& props = {})
    {
        return GridEdit { Create { start, end, title, calendarId, recurrence, props, std::nullopt } };
    }
    const Move* asMove() const { return std::get_if<Move>(&kind); }
    const Create* asCreate() const { return std::get_if<Create>(&kind); }
};
