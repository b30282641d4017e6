#pragma once

#include "model/ServerScope.h"
#include "records/EventRef.h"
#include "workbench/Workbench.h"

#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

/// The model's local availability workbench: the one `Workbench` of the
/// current server scope, the snapshot it was handed, and the state of the previews
/// drawn with it (`WorkbenchSection` draws them). Read and written on the
/// main thread only; not observed, except that a change of readiness (and
/// each preview asked for) marks the model's `Workbench` field through
/// `onChanged`.
class WorkbenchHolder {
public:
    WorkbenchHolder() = default;

    /// Called after a change that the calendar picture reads; the model marks its field here.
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

    /// A structure's layer drawn from a settings body over a range of days.
    struct Drawing {
        QString structureId;
        QJsonObject body;
        QString from; ///< first day key
        QString to; ///< day key after the last
    };

    /// The workbench of `scope`.
    std::shared_ptr<Workbench> bench;
    /// The server scope (a server and an account) that `bench`, `unavailable`
    /// and `snapshotKey` belong to: the snapshot opened in the workbench is
    /// that account's, so another account of the same server starts afresh.
    ServerScope scope;
    /// Fetching or loading the script failed (or the script overran its
    /// time): no further attempt until the scope changes.
    bool unavailable = false;
    /// "<origin>|<from>|<to>" of the snapshot last asked for; none makes the
    /// next refresh fetch it again.
    std::optional<QString> snapshotKey;
    /// When that snapshot was asked for (invalid: the distant past).
    QDateTime snapshotAt;
    /// Raised by every local drawing and by every load that puts the
    /// server's layers in place: an answer asked for before the latest raise
    /// is dropped.
    int version = 0;
    /// A live preview waits for the script.
    bool drawing = false;
    /// The latest change set that came while `drawing` was set.
    std::optional<QList<QJsonObject>> next;
    /// The build of a workbench under way, and the scope it is for: a second
    /// refresh that finds no workbench waits for it instead of building another.
    std::optional<QFuture<void>> building;
    ServerScope buildingFor;

    /// Makes the holder `current`'s: the workbench of another scope goes
    /// with its snapshot, so that nothing drawn for this one comes from
    /// another account's data, and the next refresh builds and fetches anew.
    void follow(const ServerScope& current)
    {
        if (scope == current)
            return;
        scope = current;
        setBench(nullptr);
        unavailable = false;
        setSnapshotKey(std::nullopt);
    }

    /// Previews can be drawn: a workbench and a snapshot asked for.
    bool ready() const { return bench && snapshotKey; }
    /// Sets the snapshot key, telling the model when readiness changes.
    void setSnapshotKey(const std::optional<QString>& key)
    {
        const bool was = ready();
        snapshotKey = key;
        if (was != ready() && onChanged)
            onChanged();
    }
    /// Sets the workbench, telling the model when readiness changes.
    void setBench(std::shared_ptr<Workbench> made)
    {
        const bool was = ready();
        bench = std::move(made);
        if (was != ready() && onChanged)
            onChanged();
    }

    /// Notes the drag the model was last asked to preview (none once it
    /// ended); the model then draws it when the workbench is ready.
    void notePreview(const std::optional<LiveDrag>& drag)
    {
        m_lastPreview = drag;
        if (onChanged)
            onChanged();
    }
    std::optional<LiveDrag> lastPreview() const { return m_lastPreview; }

    /// Notes the local drawing the model was last asked for.
    void noteDrawing(const Drawing& drawing) { m_lastDrawing = drawing; }
    std::optional<Drawing> lastDrawing() const { return m_lastDrawing; }

private:
    std::optional<LiveDrag> m_lastPreview;
    std::optional<Drawing> m_lastDrawing;
};
