#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class CalendarModel;

/// An invitation on its way from a "tolva" link to the sign-in screen: the
/// link handler leaves it here, the screen takes it (and so empties the
/// inbox). One per process, main thread only.
class InviteInbox : public QObject {
    Q_OBJECT

public:
    struct Invite {
        QString code;
        /// The origin of the server the link names, when it names one.
        std::optional<QUrl> server;

        bool operator==(const Invite&) const = default;
    };

    static InviteInbox& shared();

    const std::optional<Invite>& pending() const { return m_pending; }
    /// Replaces the pending invitation; tells when its code changed.
    void setPending(const std::optional<Invite>& invite);
    /// Returns the pending invitation and empties the inbox.
    std::optional<Invite> take();

    /// Reads an invitation link ("tolva://invite/<code>?server=<address>"):
    /// the code is the first path segment, the server the origin of the
    /// "server" item (none when missing or not an address). None when the
    /// link is not an invitation or carries no code.
    static std::optional<Invite> fromLink(const QUrl& link);
    /// The invitation branch of opening a link: leaves the invitation here
    /// and, when the model is connected already, opens the sign-in sheet.
    /// False (nothing changed) when the link is not an invitation with a code.
    static bool open(CalendarModel& model, const QUrl& link);

Q_SIGNALS:
    /// The pending invitation's code changed (an empty inbox has none).
    void pendingCodeChanged();

private:
    explicit InviteInbox(QObject* parent = nullptr);

    std::optional<Invite> m_pending;
};
