#pragma once

#include <QWidget>

class CalendarModel;
class NotificationsPopover;

/// A clear 1 × 1 point in the top bar, without a control of its own, that
/// hosts the notification list's popover while no bell is on screen (the
/// "Notifications" menu command opens it there).
class NotificationsAnchor : public QWidget {
    Q_OBJECT

public:
    explicit NotificationsAnchor(CalendarModel& model, QWidget* parent = nullptr);

    NotificationsPopover* host() const { return m_host; }

private:
    NotificationsPopover* m_host;
};
