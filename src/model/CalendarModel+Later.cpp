// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- Live updates, offline reading, workspaces, people ----

QCoro::Task<void> CalendarModel::showKept(std::pair<QString, QString>)
{
    co_return;
}

void CalendarModel::watchForServer() { }

void CalendarModel::readYearAhead() { }

void CalendarModel::startLive() { }

void CalendarModel::scheduleReminders() { }

// ---- Live stream ----

void CalendarModel::stopLive(bool forget)
{
    m_liveUpdates.stopLive(forget);
    // The notification feed mirrors the stream's state at every stop.
    m_notifications.setLive(false);
}

// ---- Workspace screens: what the settings drafts call ----

QCoro::Task<bool> CalendarModel::updateWorkspace(QString id, QJsonObject, std::function<void(Workspace&)> change)
{
    // Until the workspace screens bring their calls, the store's copy changes
    // and nothing is sent; a workspace the store no longer has is not saved.
    if (!m_workspaces.workspace(id))
        co_return false;
    m_workspaces.change(id, change);
    co_return true;
}

QCoro::Task<bool> CalendarModel::updateResource(QString id, QJsonObject, std::function<void(Resource&)> change)
{
    if (!m_workspaces.resource(id))
        co_return false;
    m_workspaces.changeResource(id, change);
    co_return true;
}

void CalendarModel::askConfigure(const QString&, const std::optional<QJsonObject>&)
{
    // The question belongs to the availability editor; until it lands only the gate is kept.
    if (editsRefused())
        return;
}

// ---- Calendar pane stand-ins: poll times, private links ----

void CalendarModel::showPrivateLink(const QString&) { }

// ---- Inspector host: polls and time choices the context menu calls ----

QList<TimeChoice> CalendarModel::timeChoices(
    const QDateTime& start, const std::optional<PickedRange>& inRange, bool, std::function<QRectF()> rect)
{
    // A new event over the picked range, else an hour from the time.
    const QDateTime from = inRange ? inRange->start : start;
    const QDateTime to = inRange ? inRange->end : start.addSecs(3600);
    QPointer<CalendarModel> model(this);
    return { TimeChoice::action(u"New Event"_s, u"n"_s, [model, from, to, rect] {
        if (model)
            model->setSelection(Selection::draft(from, to, rect ? rect() : QRectF()));
    }) };
}

QRectF CalendarModel::rangePanelRect() const
{
    return m_selection ? m_selection->rect : QRectF();
}
