#include "shared/PathSegment.h"

#include <QByteArray>
#include <QUrl>

using namespace Qt::StringLiterals;

std::optional<QString> pathSegment(const QString& identifier)
{
    // The identifier is plain text: only "." and ".." themselves are dot
    // segments ("%2E" becomes "%252E").
    if (identifier == u"."_s || identifier == u".."_s)
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

bool isDotSegment(QStringView segment)
{
    QString text = segment.toString();
    text.replace(u"%2E"_s, u"."_s, Qt::CaseInsensitive);
    return text == u"."_s || text == u".."_s;
}

QStringList decodedPathSegments(const QUrl& url)
{
    QStringList segments;
    const QString path = url.path(QUrl::FullyEncoded);
    for (const QStringView segment : QStringView(path).split(u'/', Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(segment.toLatin1()));
    return segments;
}
