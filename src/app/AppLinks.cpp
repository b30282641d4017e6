#include "app/AppLinks.h"

#include "app/WaitingFeatures.h"
#include "model/InviteInbox.h"

#include <QLoggingCategory>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcLinks, "com.tolva.app.links")

namespace applinks {

Outcome open(CalendarModel& model, const QUrl& link)
{
    if (link.scheme() != u"tolva"_s)
        return Outcome::Ignored;
    const QString host = link.host();
    if (host == u"invite"_s)
        return InviteInbox::open(model, link) ? Outcome::Opened : Outcome::Ignored;
    if (host == u"group"_s) {
        // "tolva://group/<token>?server=<address>": the question is asked in the main window.
        const QStringList segments = link.path().split(u'/', Qt::SkipEmptyParts);
        if (segments.isEmpty())
            return Outcome::Ignored;
        const QString server = QUrlQuery(link).queryItemValue(u"server"_s, QUrl::FullyDecoded);
        model.join(segments.first(), server.isEmpty() ? std::nullopt : Connection::originFrom(server));
        return Outcome::Opened;
    }
    if (waiting::linkHosts().contains(host)) {
        // The link's text may carry an invitation code: only its form is logged.
        qCDebug(lcLinks) << "a" << host << "link waits for its feature";
        return Outcome::Waiting;
    }
    return Outcome::Ignored;
}

} // namespace applinks
