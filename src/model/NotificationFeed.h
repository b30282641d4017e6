#pragma once

#include <functional>

/// The in-app notification feed. Empty and idle until the window starts it.
class NotificationFeed {
public:
    NotificationFeed() = default;

    /// Called after every change of what the feed holds; the model marks its field here.
    std::function<void()> onChanged;

    bool live() const { return m_live; }
    void setLive(bool live)
    {
        if (live == m_live)
            return;
        m_live = live;
        if (onChanged)
            onChanged();
    }

private:
    bool m_live = false;
};
