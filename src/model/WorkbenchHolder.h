#pragma once

#include "records/EventRef.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

/// The local availability workbench. Empty until the workbench is built.
class WorkbenchHolder {
public:
    WorkbenchHolder() = default;

    /// Called after every change of what the holder holds; the model marks its field here.
    std::function<void()> onChanged;

    /// A live canvas drag, or none when it ended.
    struct LiveDrag {
        enum class Kind { Move, Draw };
        Kind kind = Kind::Draw;
        QDateTime start;
        QDateTime end;
        /// The moved event (Move only).
        std::optional<EventRef> ref;
    };

    /// Redraws the shown structures with the drag's changes.
    void preview(const std::optional<LiveDrag>& drag)
    {
        m_lastPreview = drag;
        if (onChanged)
            onChanged();
    }
    std::optional<LiveDrag> lastPreview() const { return m_lastPreview; }

    /// A structure's layer drawn from a settings body over a range of days.
    struct Drawing {
        QString structureId;
        QJsonObject body;
        QString from; ///< first day key
        QString to; ///< day key after the last
    };
    /// Redraws the structure's layer from the body, without the server.
    void drawLocally(const Drawing& drawing) { m_lastDrawing = drawing; }
    std::optional<Drawing> lastDrawing() const { return m_lastDrawing; }

    /// Raised by every load that replaces the layers, so a local drawing
    /// under way is not applied over them.
    int version = 0;
    /// "<from>|<to>" of the availability snapshot held; none makes the next
    /// refresh fetch it again.
    std::optional<QString> snapshotKey;

private:
    std::optional<LiveDrag> m_lastPreview;
    std::optional<Drawing> m_lastDrawing;
};
