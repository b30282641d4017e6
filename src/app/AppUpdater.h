#pragma once

#include <QUrl>

#include <optional>

/// The update checks, aimed at the server in use. For now it only remembers
/// where the checks would go: it fetches and runs nothing. Only the
/// connection's origin aims it (never a link, a message or an argument).
class AppUpdater {
public:
    static AppUpdater& shared();

    /// Aims the checks at `origin` (none: the default server).
    void start(const std::optional<QUrl>& origin) { m_origin = origin; }
    std::optional<QUrl> origin() const { return m_origin; }
    /// Whether a newer release is offered: never, as nothing is checked yet.
    bool updateAvailable() const { return false; }

private:
    std::optional<QUrl> m_origin;
};
