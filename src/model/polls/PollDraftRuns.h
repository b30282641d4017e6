#pragma once

// What the poll draft's asynchronous work keeps between its steps: the
// newest slot load, and the creation of the draft on the server.

#include "records/Poll.h"

#include <QString>
#include <QUuid>

#include <optional>

class PollDraftRuns {
public:
    /// The steps that bring a created poll into line with its draft, in order.
    enum class Step { Remove, Settings, Add, Move, Disable, Done };

    /// A poll made for a draft whose follow-up calls did not all succeed.
    struct Made {
        QUuid mark; ///< the draft session it was made for
        Poll poll; ///< the poll as the last successful call answered
        Step failed = Step::Remove; ///< where a new run picks up
    };

    /// Begins a slot load and returns its number; only the newest load's
    /// answer is applied.
    quint64 beginSlotLoad() { return ++m_slotLoad; }
    bool newestSlotLoad(quint64 load) const { return load == m_slotLoad; }

    /// Begins creating the draft; false while another run is in flight.
    bool beginCreate()
    {
        if (m_creating)
            return false;
        m_creating = true;
        return true;
    }
    void endCreate() { m_creating = false; }
    bool creating() const { return m_creating; }

    /// The poll made for the draft session `mark`, when a run stopped half way.
    std::optional<Made> made(const QUuid& mark) const
    {
        if (m_made && m_made->mark == mark)
            return m_made;
        return std::nullopt;
    }
    void setMade(const std::optional<Made>& made) { m_made = made; }

private:
    quint64 m_slotLoad = 0;
    bool m_creating = false;
    std::optional<Made> m_made;
};
