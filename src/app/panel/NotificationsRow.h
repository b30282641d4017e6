#pragma once

// The notifications row of an event card: the event's reminders, each with
// a remove button, and the "Add notification" menu, on an editable card;
// the list alone otherwise. Built from one detail.

#include "app/panel/CardView.h"

#include <QWidget>

class QMenu;

class NotificationsRow : public QWidget {
    Q_OBJECT

public:
    NotificationsRow(InspectorView& view, const EventDetail& detail, QWidget* parent = nullptr);

    /// The texts of the listed reminders (or the "No notifications" note).
    QStringList lines() const;
    /// The remove buttons, one per listed reminder, on an editable card.
    QList<QWidget*> removeButtons() const { return m_removes; }
    /// The "Add notification" button, on an editable card.
    QWidget* addButton() const { return m_add; }
    /// The add menu as it opens now (built anew each time; deleted once closed).
    QMenu* buildMenu();

private:
    ShownCard m_view;
    EventDetail m_detail;
    QStringList m_lines;
    QList<QWidget*> m_removes;
    QWidget* m_add = nullptr;
};
