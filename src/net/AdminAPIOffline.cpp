// AdminAPI: what counts as unreachable, and the kept-only client.

#include "net/AdminAPI.h"

#include "shared/SavedState.h"

// Tells failures to reach the server from all others, which decides whether kept answers may stand
// in, and makes clients marked as kept-only. Unlisted network codes count as reachable.
bool AdminAPI::unreachable(const std::exception& failure)
{
    if (const auto* network = dynamic_cast<const NetworkError*>(&failure)) {
        using C = NetworkError::Code;
        switch (network->code()) {
        case C::NotConnectedToInternet:
        case C::NetworkConnectionLost:
        case C::CannotConnectToHost:
        case C::CannotFindHost:
        case C::TimedOut:
        case C::DNSLookupFailed:
        case C::DataNotAllowed:
        case C::InternationalRoamingOff:
        case C::SecureConnectionFailed:
            return true;
        default:
            return false;
        }
    }
    if (const auto* api = dynamic_cast<const APIError*>(&failure))
        return api->kind() == APIError::Kind::Unreachable;
    return false;
}

bool AdminAPI::unreachable(const std::exception_ptr& failure)
{
    // Checked first because rethrowing a null exception_ptr is undefined behaviour.
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return unreachable(error);
    } catch (...) {
        return false;
    }
}

// The flag is set on a copy, so the client this is called on keeps its own behaviour.
AdminAPI AdminAPI::kept() const
{
    AdminAPI copy = *this;
    copy.keptOnly = true;
    return copy;
}

QString AdminAPI::account() const
{
    return Account::of(origin, key).id;
}
