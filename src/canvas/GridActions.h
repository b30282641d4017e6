#pragma once

#include "canvas/CanvasHit.h"
#include "canvas/Drag.h"
#include "canvas/Held.h"
#include "canvas/Layer.h"
#include "grid/GridSnapshot.h"
#include "model/GridEdit.h"
#include "model/WorkbenchHolder.h"
#include "records/CalendarEvent.h"
#include "records/EventRef.h"
#include "ui/style/Color.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Theme.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

/// The drag in progress as the model sees it: an event shown at a new span
/// (Move, with its reference) or a span being drawn (Draw).
using LiveDrag = WorkbenchHolder::LiveDrag;

/// One moved event of a group move.
struct GroupMove {
    EventRef ref;
    QDateTime start;
    QDateTime end;
};

/// Everything the user does on the canvas leaves it through one of these 41
/// callbacks; the calendar pane builds the table and hands it over with every
/// picture. Every field does nothing until set; `menu` and `linkMenu` return
/// no menu. Call them through GridActions::call, which also survives a field
/// that was set to an empty function.
struct GridActions {
    // Each default does nothing, whatever it is given.
    static constexpr auto nothing = [](auto&&...) {};

    std::function<void(const std::optional<GridItem>&, const QRectF&)> select = nothing;
    std::function<void(const AllDayItem&, const QRectF&)> selectAllDay = nothing;
    std::function<void(const QString&)> focus = nothing;
    std::function<void()> pointerOver = nothing;
    std::function<void()> touched = nothing;
    std::function<void(const EventRef&)> pointerOn = nothing;
    std::function<void(const std::optional<QDateTime>&)> pointerAt = nothing;
    std::function<void(const GridEdit&)> commit = nothing;
    std::function<void(const QList<GroupMove>&)> commitGroup = nothing;
    std::function<void(const QDateTime&, const QDateTime&, const QRectF&)> drew = nothing;
    std::function<void(const std::optional<QString>&)> hoverStructure = nothing;
    std::function<void(const QDateTime&)> viewing = nothing;
    std::function<void(const CalendarEvent&, const QDateTime&, const QDateTime&, bool)> copyEvent = nothing;
    /// The first day's start, the LAST day's start (not the day after it) and the drawn band's rectangle.
    std::function<void(const QDateTime&, const QDateTime&, const QRectF&)> drewAllDay = nothing;
    std::function<void(const QDateTime&)> chooseSlot = nothing;
    std::function<void(const QDateTime&, const QDateTime&)> draftMoved = nothing;
    std::function<void(int)> settle = nothing;
    std::function<void(double)> zoom = nothing;
    std::function<void(const QDateTime&)> header = nothing;
    std::function<void(const QSet<QString>&)> markSelect = nothing;
    std::function<void(const QString&, const QDateTime&, const QDateTime&)> markMove = nothing;
    std::function<void(const QDateTime&, const std::optional<QDateTime>&)> markAdd = nothing;
    std::function<void(const std::optional<QRectF>&)> markHover = nothing;
    std::function<std::unique_ptr<QMenu>(const CanvasHit&)> menu
        = [](const CanvasHit&) { return std::unique_ptr<QMenu>(); };
    std::function<std::unique_ptr<QMenu>(const QStringList&)> linkMenu
        = [](const QStringList&) { return std::unique_ptr<QMenu>(); };
    std::function<void(const QString&)> showLink = nothing;
    std::function<void(const std::optional<LiveDrag>&)> live = nothing;
    std::function<void(const GridItem&, const QRectF&)> toggle = nothing;
    std::function<void(const GridItem&, const QDateTime&, const QDateTime&)> duplicate = nothing;
    std::function<void(const QDateTime&)> cursor = nothing;
    std::function<void()> clearCursor = nothing;
    std::function<void(const QDateTime&, const QDateTime&, bool)> range = nothing;
    std::function<void(const QDateTime&, const QDateTime&, bool)> rangeDays = nothing;
    std::function<void()> clearRanges = nothing;
    std::function<void(const QRectF&)> rangeRect = nothing;
    std::function<void()> pressEnded = nothing;
    std::function<void(const QString&)> openStructure = nothing;
    std::function<void(const EventRef&, const QDateTime&, const QDateTime&)> allDaySpan = nothing;
    std::function<void(const EventRef&, const QDateTime&, const QDateTime&)> toTimed = nothing;
    std::function<void(const QRectF&)> body = nothing;
    std::function<void(const QString&, const QDateTime&, const QDateTime&, bool)> dropped = nothing;

    /// Calls `field` when it holds a function.
    template <typename Field, typename... Args> static void call(const Field& field, Args&&... args)
    {
        if (field)
            field(std::forward<Args>(args)...);
    }
};
