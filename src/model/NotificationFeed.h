#pragma once

/// The in-app notification feed. Empty and idle until the window starts it.
class NotificationFeed {
public:
    NotificationFeed() = default;

    bool live() const { return m_live; }
    void setLive(bool live) { m_live = live; }

private:
    bool m_live = false;
};
