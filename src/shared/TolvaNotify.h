#pragma once

#include <QString>

class Defaults;

/// Notification items, categories, answers, reminders and the client
/// identifier, shared by the application and the notifier.
namespace TolvaNotify {

/// The identifier that names this installation (per program and profile) to
/// the server. Made once per process: the text stored under "ovClientId" in
/// the profile's settings, or a new random UUID stored there.
QString clientId();

/// The same rule on a given settings domain, without caching.
QString clientId(Defaults& defaults);

} // namespace TolvaNotify
