/*
 * Both environment values pass through one filter, which turns an unusable one into an empty token
 * and logs only its size or the reason.
 */
#include "platform/LaunchToken.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLaunchToken, "com.tolva.platform.launchtoken", QtInfoMsg)

LaunchToken LaunchToken::fromEnvironment()
{
    return { checked(qgetenv("DESKTOP_STARTUP_ID")), checked(qgetenv("XDG_ACTIVATION_TOKEN")) };
}

QByteArray LaunchToken::checked(const QByteArray& token)
{
    if (token.size() > maxSize) {
        qCWarning(lcLaunchToken) << "ignored a launch token of" << token.size() << "bytes";
        return {};
    }
    // Printable ASCII without spaces: the token goes into messages whose
    // fields are space separated.
    for (const char c : token) {
        // The range also shuts out DEL (0x7f), control bytes and each byte of a multi-byte UTF-8
        // character.
        if (uchar(c) < 0x21 || uchar(c) > 0x7e) {
            qCWarning(lcLaunchToken) << "ignored a launch token that is not printable ASCII";
            return {};
        }
    }
    return token;
}

quint32 LaunchToken::timestamp(const QByteArray& startupId)
{
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    // The 5 skips "_TIME" itself: "host_TIME123" has it at 4, so the number is read from 9 and
    // gives 123. A trailing letter or a value beyond 32 bits gives 0.
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}
