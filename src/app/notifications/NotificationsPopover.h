#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class CalendarModel;
class TolvaPopover;

/// The notification list's popover as one view hosts it: open while the
/// feed's `shown` is set and this host is the one to show it, closed
/// otherwise; closing it from outside clears the flag. The sidebar's bell
/// shows it while it is on screen, else the top bar's anchor does. Each
/// opening loads the feed once.
class NotificationsPopover : public QObject {
    Q_OBJECT

public:
    enum class Host { Button, Anchor };

    NotificationsPopover(CalendarModel& model, QWidget* host, Host kind);
    ~NotificationsPopover() override;

    TolvaPopover* popover() const { return m_popover; }
    /// Opens or closes as the flag and the hosts on screen say.
    void follow();

    /// Whether a bell of `model` is on screen.
    static bool buttonShown(const CalendarModel* model);

private:
    bool mine() const;

    QPointer<CalendarModel> m_model;
    QWidget* m_host;
    Host m_kind;
    QPointer<TolvaPopover> m_popover;
};
