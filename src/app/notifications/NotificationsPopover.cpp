/*
 * Keeps one popover in step with the feed's shown flag. follow() compares the flag with the
 * popover held and opens or closes it; it runs on notification changes and once from the event
 * loop after construction. Hosts of the button kind are entered in a list shared by all instances,
 * which lets an anchor host hold back while a bell of the same model is on screen.
 */
#include "app/notifications/NotificationsPopover.h"

#include "app/notifications/NotificationsList.h"
#include "model/core/CalendarModel.h"
#include "model/notifications/NotificationsSection.h"
#include "ui/controls/TolvaPopover.h"

#include <QList>

namespace {

struct NotificationsHostEntry {
    QPointer<QWidget> host;
    const CalendarModel* model = nullptr;
};

QList<NotificationsHostEntry>& notificationButtons()
{
    static QList<NotificationsHostEntry> buttons;
    return buttons;
}

} // namespace

NotificationsPopover::NotificationsPopover(CalendarModel& model, QWidget* host, Host kind)
    : QObject(host)
    , m_model(&model)
    , m_host(host)
    , m_kind(kind)
{
    if (kind == Host::Button)
        notificationButtons().append({ host, &model });
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.has(CalendarModel::Field::Notifications))
            follow();
    });
    // Opened only once the host is in its window.
    QMetaObject::invokeMethod(this, &NotificationsPopover::follow, Qt::QueuedConnection);
}

NotificationsPopover::~NotificationsPopover()
{
    // Entries whose host has already been destroyed are dropped along with this one.
    notificationButtons().removeIf(
        [this](const NotificationsHostEntry& entry) { return !entry.host || entry.host == m_host; });
    if (m_popover) {
        // Disconnected first, so that deleting the popover cannot run the closed handler and clear
        // the flag.
        m_popover->disconnect(this);
        delete m_popover.data();
    }
}

bool NotificationsPopover::buttonShown(const CalendarModel* model)
{
    for (const NotificationsHostEntry& entry : std::as_const(notificationButtons()))
        if (entry.host && entry.model == model && entry.host->isVisible() && entry.host->window()->isVisible())
            return true;
    return false;
}

bool NotificationsPopover::mine() const
{
    if (m_kind == Host::Button)
        return m_host->isVisible();
    return !buttonShown(m_model);
}

void NotificationsPopover::follow()
{
    const bool shown = m_model && m_model->notifications().shown();
    if (!shown) {
        if (m_popover) {
            // The member is cleared and the signal cut before dismiss(), so the closed handler
            // does not run for a close that the flag itself asked for.
            QPointer<TolvaPopover> popover = m_popover;
            m_popover = nullptr;
            popover->disconnect(this);
            popover->dismiss();
            popover->deleteLater();
        }
        return;
    }
    // A popover already open stays with its host, even if mine() has changed since.
    if (m_popover || !mine())
        return;
    m_popover = new TolvaPopover(new NotificationsList(*m_model), m_host,
        m_kind == Host::Button ? TolvaPopover::Edge::top : TolvaPopover::Edge::bottom);
    m_popover->setObjectName(QStringLiteral("notificationsPopover"));
    connect(m_popover, &TolvaPopover::closed, this, [this] {
        // Closed from outside: the flag follows.
        QPointer<TolvaPopover> popover = m_popover;
        // Cleared before the flag is, so the follow() that comes of it finds nothing left to
        // close.
        m_popover = nullptr;
        if (popover)
            popover->deleteLater();
        if (m_model)
            m_model->notifications().setShown(false);
    });
    m_popover->open();
    m_model->notifications().load(false);
}
