#pragma once

/// The store of people, groups and availability shares. For now it holds
/// only what the model core resets; its own work comes with the people panel.
class PeopleStore {
public:
    PeopleStore() = default;

    /// Empties the store for a new connection.
    void reset() { ++m_resets; }
    /// How many times `reset` ran (until the store has state of its own to show it).
    int resets() const { return m_resets; }

private:
    int m_resets = 0;
};
