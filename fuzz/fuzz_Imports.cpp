// What reaches the import from outside, over arbitrary bytes: the server's
// answers about calendar files and subscriptions, a link handed to the
// application, and a calendar file's bytes. Beyond not crashing:
// - an answer decodes or fails with a DecodeError, nothing else;
// - an event's identity is its UID, and for an occurrence "@" and its start
//   in seconds that read back exactly;
// - an answer is asked for only of a REQUEST with an invitation and an event;
// - a subscription's title is its name, else its address's host (in its ASCII
//   form), else its address as it may be shown: printable ASCII only;
// - a link is taken only for the calendar schemes, and kept as received;
// - a file's text, read leniently, reads the same again, one character or
//   fewer per byte.

#include "app/import/Imports.h"
#include "base/Json.h"
#include "base/SecondsText.h"
#include "net/AdminAPI.h"
#include "records/CalendarSubscription.h"
#include "records/IcsPreview.h"
#include "records/ImportResult.h"

#include "FuzzSupport.h"

#include <QUrl>

#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

using SubscriptionList = json::Field<QList<CalendarSubscription>, "subscriptions">;

template <typename T> std::optional<T> tryDecode(const QByteArray& bytes)
{
    try {
        return json::decode<T>(bytes);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

void checkPreview(const IcsPreview& preview)
{
    for (const IcsPreview::Event& event : preview.events) {
        const QString id = event.id();
        if (!event.occurrence.value_or(false)) {
            if (id != event.uid)
                fuzz::broken("an entry that is no occurrence is not named by its UID");
            continue;
        }
        if (!id.startsWith(event.uid + u'@'))
            fuzz::broken("an occurrence's id does not start with its UID and @");
        const double seconds = double(event.start.toMSecsSinceEpoch()) / 1000.0;
        bool ok = false;
        if (id.mid(event.uid.size() + 1).toDouble(&ok) != seconds || !ok)
            fuzz::broken("an occurrence's id does not read back as its start");
    }
    if (preview.asksForAnswer() != (preview.method == u"REQUEST"_s && preview.invite && !preview.events.isEmpty()))
        fuzz::broken("an answer is asked for against the rule");
}

void checkSubscriptions(const QList<CalendarSubscription>& list)
{
    for (const CalendarSubscription& subscription : list) {
        const QString title = subscription.title();
        if (subscription.name) {
            if (title != *subscription.name)
                fuzz::broken("a named subscription is not titled by its name");
        } else {
            if (title != CalendarSubscription::shownAddress(subscription.url)
                && title != QUrl(subscription.url, QUrl::StrictMode).host(QUrl::EncodeUnicode)) {
                fuzz::broken("an unnamed subscription's title is neither its host nor its address");
            }
            for (const QChar c : title) {
                if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                    fuzz::broken("an unnamed subscription's title shows a character outside printable ASCII");
            }
        }
    }
}

void checkLink(const QByteArray& bytes)
{
    const QUrl url(QString::fromUtf8(bytes));
    const QString scheme = url.scheme().toLower();
    switch (Imports::classify(url)) {
    case Imports::UrlKind::Link:
        if (!(scheme == u"webcal"_s || scheme == u"webcals"_s || scheme.startsWith(u"http"_s)))
            fuzz::broken("a link of another scheme is taken for a subscription");
        break;
    case Imports::UrlKind::File:
        if (!url.isLocalFile())
            fuzz::broken("something other than a local file is read as a file");
        break;
    case Imports::UrlKind::Ignored:
        break;
    }
}

void checkText(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (text.size() > bytes.size())
        fuzz::broken("lenient reading made more characters than bytes");
    if (QString::fromUtf8(text.toUtf8()) != text)
        fuzz::broken("lenient reading does not read the same again");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<IcsPreview> preview = tryDecode<IcsPreview>(bytes))
        checkPreview(*preview);
    tryDecode<ImportResult>(bytes);
    tryDecode<AdminAPI::InvitationAnswer>(bytes);
    if (const std::optional<SubscriptionList> list = tryDecode<SubscriptionList>(bytes))
        checkSubscriptions(list->value);
    if (const std::optional<CalendarSubscription> one = tryDecode<CalendarSubscription>(bytes))
        checkSubscriptions({ *one });
    checkLink(bytes);
    checkText(bytes);
    return 0;
}
