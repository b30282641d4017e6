#include "notifier/NotifierLinks.h"

#include "shared/AppProfile.h"
#include "shared/PathSegment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace notifierlinks {

std::optional<double> start(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(u"start"_s);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<qint64> wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    const double whole = std::trunc(seconds);
    // 2^63 is exact as a double; anything at or past it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (whole >= limit || whole < -limit)
        return std::nullopt;
    return qint64(whole);
}

std::optional<QUrl> openLink(const QVariantMap& userInfo)
{
    // Plain values rather than an optional: GCC's optimiser takes an optional
    // read under its own test for one that may be unset.
    qint64 seconds = 0;
    bool timed = false;
    if (const std::optional<double> when = start(userInfo)) {
        if (const std::optional<qint64> whole = wholeSeconds(*when)) {
            seconds = *whole;
            timed = true;
        }
    }
    // The server and the account the notification was posted for go along:
    // the application acts on the link only while it shows that account.
    // Each value is escaped whole, so it cannot end its item or add another.
    QStringList whose;
    for (const QString& name : { u"server"_s, u"account"_s }) {
        const QVariant value = userInfo.value(name);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            whose << name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value.toString()));
    }
    const auto made = [&whose](QString text, QStringList query) -> std::optional<QUrl> {
        query << whose;
        if (!query.isEmpty())
            text += u'?' + query.join(u'&');
        const QUrl link(text, QUrl::StrictMode);
        return link.isValid() ? std::optional<QUrl>(link) : std::nullopt;
    };
    const QVariant id = userInfo.value(u"ovNotification"_s);
    if (id.typeId() == QMetaType::QString) {
        // The id is the server's: escaped as one segment, it cannot reach
        // into another part of the link.
        const std::optional<QString> segment = pathSegment(id.toString());
        if (!segment)
            return std::nullopt;
        QStringList query;
        if (timed)
            query << u"start="_s + QString::number(seconds);
        return made(u"tolva://notification/"_s + *segment, query);
    }
    if (timed)
        return made(u"tolva://day/"_s + QString::number(seconds), {});
    return std::nullopt;
}

std::optional<QString> applicationBeside(const QString& helperFolder)
{
    const QFileInfo app(QDir(helperFolder).filePath(u"tolva"_s));
    if (app.isFile() && app.isExecutable())
        return app.absoluteFilePath();
    return std::nullopt;
}

void open(const QUrl& link)
{
    const QString text = link.toString(QUrl::FullyEncoded);
    if (const std::optional<QString> app = applicationBeside(QCoreApplication::applicationDirPath())) {
        // The helper's profile is the application's: the link opens there.
        QStringList arguments;
        if (const std::optional<QString> profile = AppProfile::name())
            arguments << u"-profile"_s << *profile;
        arguments << text;
        if (QProcess::startDetached(*app, arguments))
            return;
    }
    // No program beside the helper: the desktop's handler of the scheme. The
    // link is one argument, never read by a shell.
    QProcess::startDetached(u"xdg-open"_s, { text });
}

} // namespace notifierlinks
