// CalendarModel: the members of later subsystems that the core calls, in the
// least form that keeps the core's contracts, and the properties those
// subsystems own that the core resets or reads. Each is completed by the
// subsystem that owns it.
#include "model/CalendarModel.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> laterDeletingResource(QPointer<CalendarModel> model, AdminAPI api, QString id)
{
    co_await api.deleteResource(id);
    if (model)
        co_await model->refreshStructures(true);
}

} // namespace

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

// Until the workspace commands land: the store forgets the resource at once,
// the server deletes it, the structures are read again once it is gone, and
// the workspaces are reloaded whatever the answer.
void CalendarModel::deleteResource(const QString& id)
{
    m_workspaces.forgetResource(id);
    QPointer<CalendarModel> model(this);
    performWorkspaces([model, id](AdminAPI api) { return laterDeletingResource(model, api, id); });
}

// ---- Grid edits (stand-ins until the commit path lands) ----

// Asks through the window's questions; without them there is no one to decline.
QCoro::Task<bool> CalendarModel::askToBook(Resource resource, QDateTime, QDateTime)
{
    Questions* questions = m_questions;
    if (!questions)
        co_return true;
    const QString title = u"Book "_s + resource.name + u"?"_s;
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Book"_s, ModalButtonKind::primary, true));
    const std::optional<int> chosen = co_await questions->ask(title, std::nullopt, std::nullopt, false, buttons);
    const QString answer = Questions::titleAt(buttons, chosen);
    co_return answer == u"Book"_s;
}

std::optional<Resource> CalendarModel::resourceFor(const QString&) const
{
    return std::nullopt;
}

// Stand-ins of the drafts, the booking questions and the poll commands, until
// their subsystems land.

std::optional<EventBooking> CalendarModel::linkedBooking(const EventRef& ref) const
{
    const std::optional<CalendarEvent> loaded = event(ref);
    if (!loaded)
        return std::nullopt;
    return m_workspaces.booking(*loaded);
}

QCoro::Task<bool> CalendarModel::askToMoveBooking(EventRef ref, QDateTime start, QDateTime end)
{
    // One look-up of the loaded event serves both questions.
    const std::optional<CalendarEvent> loaded = event(ref);
    const std::optional<EventBooking> booking = loaded ? m_workspaces.booking(*loaded) : std::nullopt;
    if (!booking || !loaded || (loaded->start == start && loaded->end == end))
        co_return true;
    if (!m_questions)
        co_return false;
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Move"_s, ModalButtonKind::primary, true));
    const QString title = u"Move booking?"_s;
    const std::optional<QString> message = booking->resource.name;
    const std::optional<int> chosen = co_await m_questions->ask(title, std::nullopt, message, false, buttons);
    const QString answer = Questions::titleAt(buttons, chosen);
    co_return answer == u"Move"_s;
}

QCoro::Task<bool> CalendarModel::askToRemove(EventRef ref)
{
    const std::optional<EventBooking> booking = linkedBooking(ref);
    if (!booking)
        co_return true;
    if (!m_questions)
        co_return false;
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Delete"_s, ModalButtonKind::destructive));
    const QString title = u"Delete booking?"_s;
    const std::optional<QString> message = booking->resource.name;
    const std::optional<int> chosen = co_await m_questions->ask(title, std::nullopt, message, false, buttons);
    const QString answer = Questions::titleAt(buttons, chosen);
    co_return answer == u"Delete"_s;
}

QCoro::Task<bool> CalendarModel::askToMoveCalendar(QList<EventRef> refs, QString calendarId)
{
    if (!m_questions)
        co_return false;
    QString target = calendarId;
    for (const CalendarInfo& info : m_calendarInfos)
        if (info.id == calendarId)
            target = info.summary;
    const QString what = refs.size() == 1 ? u"Move event"_s : u"Move %1 events"_s.arg(refs.size());
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(u"Move"_s, ModalButtonKind::primary, true));
    const QString title = what + u" to " + target + u'?';
    const std::optional<int> chosen = co_await m_questions->ask(title, std::nullopt, std::nullopt, false, buttons);
    const QString answer = Questions::titleAt(buttons, chosen);
    co_return answer == u"Move"_s;
}

// ---- Calendar pane stand-ins: booking slots, poll times ----

void CalendarModel::startBooking(const QString&) { }

// ---- Inspector host: bookings and polls the context menu calls ----

bool CalendarModel::isBookingEvent(const CalendarEvent& event) const
{
    return event.calendarId == u"bookings"_s;
}

bool CalendarModel::isListedBooking(const CalendarEvent& event) const
{
    return event.calendarId == u"bookings"_s && event.bookingId.has_value();
}

bool CalendarModel::canBook(const CalendarEvent&) const
{
    return false;
}

void CalendarModel::showBooking(const CalendarEvent&)
{
    showToast(u"Booking not found"_s);
}

void CalendarModel::startBooking(const CalendarEvent&) { }

QCoro::Task<void> CalendarModel::deleteListedBooking(CalendarEvent)
{
    co_return;
}

QCoro::Task<bool> CalendarModel::confirmEventBooking(QString, QString, QString, QString, QString)
{
    co_return false;
}

// ---- Booking questions and desktop notifications ----

QCoro::Task<bool> CalendarModel::confirm(Ask ask)
{
    // "Cancel", then the action: the default, destructive when it deletes.
    Questions* questions = m_questions;
    if (!questions)
        co_return false;
    QList<ModalButton> buttons;
    buttons.append(ModalButton(u"Cancel"_s));
    buttons.append(ModalButton(ask.action,
        ask.action.startsWith(u"Delete"_s) ? ModalButtonKind::destructive : ModalButtonKind::primary, true));
    const std::optional<int> chosen = co_await questions->ask(ask.title, std::nullopt, ask.message, false, buttons);
    co_return chosen == 1;
}

DeviceNotifications& DeviceNotifications::shared()
{
    static DeviceNotifications notifications;
    return notifications;
}

QCoro::Task<void> DeviceNotifications::feedRead(QList<AppNotification>, QString)
{
    co_return;
}
