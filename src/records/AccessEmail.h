#pragma once

#include "base/Json.h"

#include <QString>

/// An e-mail address that may sign in to the server.
struct AccessEmail {
    QString email;
    QString source; ///< where the server took the address from; the server's own word

    static AccessEmail decode(const json::Value& value);

    friend bool operator==(const AccessEmail&, const AccessEmail&) = default;
};

size_t qHash(const AccessEmail& email, size_t seed = 0) noexcept;
