/*
 * Gives the popover a parent widget with a position; mouse events pass through it to whatever lies
 * beneath.
 */
#include "app/notifications/NotificationsAnchor.h"

#include "app/notifications/NotificationsPopover.h"

NotificationsAnchor::NotificationsAnchor(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notificationsAnchor"));
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_host = new NotificationsPopover(model, this, NotificationsPopover::Host::Anchor);
}
