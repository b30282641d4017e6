/*
 * Words each failure kind for the user, the text that `what()` also returns as UTF-8.
 */
#include "net/APIError.h"

using namespace Qt::StringLiterals;

APIError::APIError(Kind kind, QString message)
    : m_kind(kind)
    , m_message(std::move(message))
{
    // Kept in a member because `what()` returns a pointer into these bytes; `errorDescription()`
    // needs `m_kind` and `m_message` set first.
    m_what = errorDescription().toUtf8();
}

QString APIError::errorDescription() const
{
    switch (m_kind) {
    case Kind::Server:
        return m_message;
    case Kind::Unauthorized:
        return u"The server didn’t accept the sign-in. Sign in again."_s;
    case Kind::NotOrvanta:
        return u"That address isn’t an Orvanta server."_s;
    case Kind::Unreachable:
        return u"The server can’t be reached."_s;
    case Kind::GoogleLapsed:
        return u"Out of step with Google: changes are off until it’s re-synced."_s;
    case Kind::OutsideCommand:
        return u"This change wasn’t sent: a change to the server goes through a command’s client, and "_s
               u"a view’s client only reads ("_s
            + m_message + u")."_s;
    }
    // Reached only if `m_kind` holds no listed kind.
    return m_message;
}
