#pragma once

// Interim pieces of neighbouring features that the top bar, the sidebar and
// the editor footer place or call, each under the name it will have, kept in
// their own namespace until the real ones replace them.

#include <QString>
#include <QWidget>

class CalendarModel;

namespace standin {

/// The 1 × 1 anchor of the notification list's popover.
class NotificationsAnchor : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsAnchor(QWidget* parent = nullptr);
};

/// The bell of the notification feed, without its feed yet.
class NotificationsButton : public QWidget {
    Q_OBJECT
public:
    NotificationsButton(double iconSize, double height, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_iconSize;
    double m_height;
};

/// The row of the picked resources (never shown yet).
class CombinedPicks : public QWidget {
    Q_OBJECT
public:
    static constexpr double height = 30;
    explicit CombinedPicks(QWidget* parent = nullptr);
};

} // namespace standin
