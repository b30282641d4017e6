#pragma once

#include <memory>

/// Thrown where a command awaits its server through a scope that ended
/// meanwhile: the model moved to another server, or signed out. It is not a
/// failure: nothing shows it. It goes on through the command's handlers of
/// failures (the model's awaits take their failures through helpers that let
/// it pass), so the code after the await never runs against the next server;
/// a task nobody awaits ends with it quietly. Deliberately not a
/// `std::exception`, so no handler of errors takes it for one.
struct ScopeEnded final { };

/// The "ended" flag that one server scope shares with every client
/// (`AdminAPI::gate`) it hands out. Once ended, a request through such a
/// client is not sent, and the answer of one already on its way is dropped:
/// both throw `ScopeEnded`. Main thread only.
class ScopeGate {
public:
    static std::shared_ptr<ScopeGate> make() { return std::make_shared<ScopeGate>(); }

    bool ended() const { return m_ended; }
    void end() { m_ended = true; }
    /// Throws `ScopeEnded` once ended.
    void check() const
    {
        if (m_ended)
            throw ScopeEnded {};
    }

private:
    bool m_ended = false;
};
