#pragma once

#include "model/core/ModelSection.h"
#include "model/core/ModelSections.h"
#include "model/overlay/WorkbenchHolder.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

/// Workbench previews: the server's availability script, run locally
/// (`WorkbenchHolder` holds it and the previews' state), redraws edited
/// structures and drags before the server has them.
class WorkbenchSection final : public WorkbenchHolder, private ModelSection {
public:
    explicit WorkbenchSection(
        CalendarModel& core, CalendarsSection& calendars, StructuresSection& structures, EditStateSection& editState);

    /// Brings the workbench and its availability snapshot for the days
    /// [from, to) up to date: builds the server's workbench once (one build
    /// per server at a time), and asks for the snapshot at most once a minute
    /// per range. Never fails.
    QCoro::Task<void> refreshWorkbench(QString from, QString to);
    /// Redraws a structure's layer from a settings body over the days [from, to)
    /// in the local workbench, before the server has the body.
    void drawLocally(const QString& id, const QJsonObject& body, const QString& from, const QString& to);
    /// Redraws the shown structures as if the drag had happened; none ends
    /// the preview (drawn again without changes).
    void preview(const std::optional<WorkbenchHolder::LiveDrag>& drag);
    /// A workbench and a snapshot asked for: previews can be drawn.
    bool benchReady() const;
    /// The change records (zero or one) that a drag hands the script.
    QList<QJsonObject> workbenchChanges(const WorkbenchHolder::LiveDrag& drag) const;
    /// Milliseconds rounded to the nearest whole, halves away from zero.
    static qint64 benchMilliseconds(double milliseconds);

private:
    void dropTimedOutBench(const std::shared_ptr<Workbench>& bench);
    QCoro::Task<void> drawLocalView(std::shared_ptr<Workbench> bench, QString id, QJsonObject body, QString from,
        QString to, std::optional<QString> pageId, int version);
    void drawLive(const QList<QJsonObject>& changes);
    QCoro::Task<void> drawLiveViews(std::shared_ptr<Workbench> bench, QList<Workbench::Entry> entries, QString from,
        QString to, QList<QJsonObject> changes, int version);

    // The sections below this one that it calls.
    CalendarsSection& m_calendars;
    StructuresSection& m_structures;
    EditStateSection& m_editState;
};
