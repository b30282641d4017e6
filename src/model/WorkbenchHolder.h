#pragma once

#include <QDateTime>

#include <optional>

/// The local availability workbench. Empty until the workbench is built.
class WorkbenchHolder {
public:
    WorkbenchHolder() = default;

    /// A live canvas drag, or none when it ended.
    struct LiveDrag {
        enum class Kind { Move, Draw };
        Kind kind = Kind::Draw;
        QDateTime start;
        QDateTime end;
    };

    /// Redraws the shown structures with the drag's changes.
    void preview(const std::optional<LiveDrag>& drag) { m_lastPreview = drag; }
    std::optional<LiveDrag> lastPreview() const { return m_lastPreview; }

private:
    std::optional<LiveDrag> m_lastPreview;
};
