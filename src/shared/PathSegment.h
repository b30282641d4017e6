#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

/// An identifier as one URL path segment: every character but the
/// unreserved ones percent-encoded ("/", "?", "#" and "%" included), so no
/// identifier can reach into another segment, the query or the fragment.
///
/// "." and ".." have no such form: escaping them doesn't help, since Qt's
/// QUrl decodes "%2E" to "." and its HTTP layer then resolves dot segments
/// ("structures/%2E%2E/restore" goes out as "restore"), and WHATWG URL
/// parsers on the server side read "%2E%2E" as ".." too. They give nothing,
/// and the caller refuses the call. Every identifier that goes into a
/// server path goes through this.
std::optional<QString> pathSegment(const QString& identifier);

/// Whether `segment` (as it stands in a path, escaped or not) is a dot
/// segment, which URL handling resolves instead of sending.
bool isDotSegment(QStringView segment);

/// The non-empty segments of `url`'s path, split on "/" before each is
/// decoded: an escaped slash ("a%2Fb") stays inside its segment.
QStringList decodedPathSegments(const QUrl& url);
