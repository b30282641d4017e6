#pragma once

#include <QString>

/// The switch of the notifier helper that runs while Tolva is closed: whether
/// it starts with the session, and turning that on or off.
namespace NotifierControl {

/// Whether the helper starts with the session. Never fails: every read asks
/// the system again.
bool on();

/// Turns the helper's start with the session on or off. Throws
/// `std::runtime_error` with the system's text when that fails, and then
/// nothing else has changed.
void set(bool on);

/// Writes the entry again as this version writes it (its helper's path, its
/// TryExec) when it is on but reads otherwise, as one an earlier version
/// wrote; an entry that is off, or none, stays as it is. Starts nothing.
/// Whether it wrote.
bool renew();

} // namespace NotifierControl
