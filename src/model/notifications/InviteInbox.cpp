/*
 * Parses an invitation link into a code and optional server origin, and keeps the latest one in a
 * process-wide slot that is changed through setPending(), whether filled or emptied.
 */
#include "model/notifications/InviteInbox.h"

#include "model/core/CalendarModel.h"
#include "net/Connection.h"
#include "shared/PathSegment.h"

#include <QCoreApplication>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

InviteInbox::InviteInbox(QObject* parent)
    : QObject(parent)
{
}

InviteInbox& InviteInbox::shared()
{
    // Created on first use with the application object as parent, so that object must exist before
    // the first call.
    static InviteInbox* inbox = new InviteInbox(QCoreApplication::instance());
    return *inbox;
}

void InviteInbox::setPending(const std::optional<Invite>& invite)
{
    // Only codes are compared: the same code with another server is stored without a signal.
    const std::optional<QString> before = m_pending ? std::optional<QString>(m_pending->code) : std::nullopt;
    m_pending = invite;
    const std::optional<QString> after = m_pending ? std::optional<QString>(m_pending->code) : std::nullopt;
    if (before != after)
        Q_EMIT pendingCodeChanged();
}

std::optional<InviteInbox::Invite> InviteInbox::take()
{
    // Copied first, because setPending() overwrites the slot; directly connected listeners then
    // already find it empty.
    std::optional<Invite> taken = m_pending;
    setPending(std::nullopt);
    return taken;
}

std::optional<InviteInbox::Invite> InviteInbox::fromLink(const QUrl& link)
{
    if (link.scheme().compare(u"tolva"_s, Qt::CaseInsensitive) != 0
        || link.host().compare(u"invite"_s, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QStringList segments = decodedPathSegments(link);
    if (segments.isEmpty())
        return std::nullopt;
    const QString server = QUrlQuery(link).queryItemValue(u"server"_s, QUrl::FullyDecoded);
    return Invite { segments.first(), server.isEmpty() ? std::nullopt : Connection::originFrom(server) };
}

bool InviteInbox::open(CalendarModel& model, const QUrl& link)
{
    const std::optional<Invite> invite = fromLink(link);
    if (!invite)
        return false;
    shared().setPending(invite);
    // The invitation is stored before the sheet opens; without a connection it simply stays
    // pending.
    if (model.connection())
        model.setConnectShown(true);
    return true;
}
