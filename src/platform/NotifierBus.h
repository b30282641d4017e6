#pragma once

#include <QString>

#include <functional>

/// The notifier helper's name on the session bus: one helper per profile
/// holds it, and the application asks that helper to quit through it when
/// the user turns notifying while closed off.
namespace NotifierBus {

/// "<application id>.Notifier", scoped to the launch profile.
QString serviceName();
/// The object that answers "Quit".
QString objectPath();
/// The interface of "Quit".
QString interfaceName();

/// Takes the name for this process and answers "Quit" by calling `quit`.
/// False when there is no session bus or another process holds the name.
bool claim(std::function<void()> quit);

/// Asks the helper holding the name, if any, to quit. Returns at once.
void askToQuit();

} // namespace NotifierBus
