#pragma once

#include <QAbstractButton>
#include <QPointer>

class CalendarModel;
class NotificationsPopover;

/// The bell of the notification feed: a square button with the unread badge
/// ("1" … "99", then "99+"), a hover tint and a tooltip with the count. A
/// click opens or closes the list; while it is on screen it hosts the list's
/// popover.
class NotificationsButton : public QAbstractButton {
    Q_OBJECT

public:
    NotificationsButton(CalendarModel& model, double iconSize, double height, QWidget* parent = nullptr);

    /// The badge's text for a count; empty for none.
    static QString badgeText(qint64 unread);
    /// The tooltip for a count.
    static QString toolTipText(qint64 unread);

    NotificationsPopover* host() const { return m_host; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void follow();

    QPointer<CalendarModel> m_model;
    double m_iconSize;
    double m_height;
    bool m_hover = false;
    NotificationsPopover* m_host;
};
