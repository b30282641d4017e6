#include "NotifierControl.h"

#include <stdexcept>

// Until the helper registers with the session, it is never on and cannot be
// turned on.
namespace NotifierControl {

bool on()
{
    return false;
}

void set(bool on)
{
    if (on)
        throw std::runtime_error("Notifying while Tolva is closed is not available yet.");
}

} // namespace NotifierControl
