// The "tolva" link reader over arbitrary text: every input reads or is
// ignored. Beyond not crashing: a link that reads has an argument unless it
// is a day, a moment only where it names one, and a server only as an origin
// (scheme and host, no path, query or user), so a link can't smuggle a
// path or credentials into the server the application talks to; an account
// only on a day or notification link, and never empty.

#include "model/notifications/AppLink.h"

#include "FuzzSupport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<AppLink> link = AppLink::read(QUrl(text));
    if (!link)
        return 0;
    if (link->form == AppLink::Form::Day) {
        if (!link->moment || !link->moment->isValid())
            fuzz::broken("a day link reads without a valid moment");
    } else if (link->argument.isEmpty()) {
        fuzz::broken("a link reads with an empty argument");
    }
    if (link->account && link->account->isEmpty())
        fuzz::broken("a link names an empty account");
    if (link->account && link->form != AppLink::Form::Day && link->form != AppLink::Form::Notification)
        fuzz::broken("a link other than a day or a notification names an account");
    if (link->server) {
        const QUrl& server = *link->server;
        if (server.host().isEmpty() || !server.path().isEmpty() || server.hasQuery() || !server.userInfo().isEmpty())
            fuzz::broken("a link's server is more than an origin");
    }
    return 0;
}
