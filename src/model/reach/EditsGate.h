#pragma once

#include "net/GoogleLapse.h"

#include <optional>
#include <utility>

/// What the model last passed on of the shared reachability state
/// (`ServerReach`). The state signals every assignment, also of an unchanged
/// value: every answered request sets `offline` again, and a switch of server
/// clears a lapse that was never there. The gate tells the real changes
/// apart, so the views that read `offline` or `editsOff` hear only of those.
class EditsGate {
public:
    /// Takes the current offline flag; true when it differs from the last one taken.
    bool offlineMoved(bool offline) { return std::exchange(m_offline, offline) != offline; }
    /// Takes the current Google lapse; true when it differs from the last one taken.
    bool lapseMoved(const std::optional<GoogleLapse>& lapse)
    {
        if (lapse == m_lapse)
            return false;
        m_lapse = lapse;
        return true;
    }

private:
    bool m_offline = false;
    std::optional<GoogleLapse> m_lapse;
};
