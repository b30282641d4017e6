#pragma once

#include "model/core/ModelChanges.h"
#include "model/core/ModelSection.h"
#include "model/core/ModelTask.h"
#include "model/reach/EditsGate.h"
#include "records/CalendarEvent.h"

#include <QFuture>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <coroutine>
#include <optional>
#include <utility>

/// The reach of the server: whether it can be reached and what follows from
/// it, the edits-off gate with its notes and the Google check. Working from
/// the kept answers while the server is away (the offline start-up, the year
/// read ahead, the watch for the server) is `OfflineStartSection`'s.
///
/// The gate stores nothing of its own: whether the server can be reached and
/// whether its Google link is in step live in the shared `ServerReach`; the
/// section passes their real changes on as the fields `Offline` and
/// `GoogleLapse` (`EditsGate`).
class ReachSection final : private ModelSection {
public:
    explicit ReachSection(CalendarModel& core);
    /// Lets go of the shared reachability state's signals, which may outlive the model's members.
    ~ReachSection();

    // ===== Edits-off gate, its notes and the Google check (ReachSection.cpp) =====
    // Nothing changes on the server while it cannot be reached or while it
    // reports its Google link out of step.

    /// Whether the server is known to be unreachable: work that needs the
    /// server but changes nothing is skipped while it is.
    bool offline() const;
    /// Whether edits are off: while offline, or while Google is out of step.
    bool editsOff() const;
    /// The fields `editsOff` is made from; a view that reads it observes these.
    static const ModelChanges editsOffInputs;
    /// The gate every editing command passes first, before any effect: while
    /// edits are off it shows why and answers true, and the command returns at
    /// once (no local change, undo step, modal, queued edit, request or callback).
    bool editsRefused();
    /// Shows "Offline — changes are off until you’re back" as the toast.
    void offlineNote();
    /// Shows why edits are off: the offline note while offline, else the Google note.
    void editsOffNote();
    /// Asks the server whether its link with Google is out of step and keeps
    /// the answer in `ServerReach`; no request without a connection or while
    /// offline. Never fails: a failed request changes nothing.
    QCoro::Task<void> checkGoogle();
    /// Passes the real changes of the shared reachability state on as fields;
    /// the model calls it once, as it is made.
    void watchReach();

private:
    EditsGate m_editsGate;
    QMetaObject::Connection m_offlineWatch;
    QMetaObject::Connection m_lapseWatch;
};

inline constexpr ModelChanges ReachSection::editsOffInputs { ModelField::Offline, ModelField::GoogleLapse };
