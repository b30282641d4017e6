#pragma once

#include <QString>

/// What the range panel shows of typing over a picked range: `typed`, the
/// text typed for the new draft, and `held`, keystrokes held for the draft's
/// title field, shown right after it. The least form the inspector's typing
/// needs until the range panel exists.
class RangePanelState {
public:
    static RangePanelState& shared()
    {
        static RangePanelState state;
        return state;
    }

    QString typed() const { return m_typed; }
    void setTyped(const QString& typed) { m_typed = typed; }
    QString held() const { return m_held; }
    void setHeld(const QString& held) { m_held = held; }

private:
    QString m_typed;
    QString m_held;
};
