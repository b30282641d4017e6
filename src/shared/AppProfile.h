#pragma once

#include "base/Defaults.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

/// The launch profile of the running program: which profile it belongs to
/// and where that profile's settings domain, support folder and keys folder
/// lie. Both programs (the application and the notifier) compute the same
/// values from their own launch arguments and their own identifier.
///
/// The values are made once, on first use, from the process's arguments and
/// the identifier given to `setBundleId` (the program's main() sets it before
/// anything else touches this class).
class AppProfile {
public:
    AppProfile() = delete;

    /// The main application's identifier.
    static QString mainBundleId();

    /// Sets the running program's own identifier. Call it before the first
    /// use of any other member; later calls are ignored.
    static void setBundleId(const QString& bundleId);

    /// The running program's own identifier (`mainBundleId()` when it has none).
    static QString bundleId();

    /// The profile name, or none for the default profile.
    static std::optional<QString> name();
    /// The application's identifier as either program sees it: one trailing
    /// ".notifier" removed.
    static QString appBundleId();
    static bool experimental();

    /// The profile's settings domain.
    static Defaults& defaults();
    /// The running program's standard settings domain, whatever the profile
    /// (the same store as `defaults()` for the default profile).
    static Defaults& standardDefaults();
    /// The release application's settings domain name for this profile.
    static QString mainDefaultsSuite();

    /// The text unchanged for the default profile, else text + separator +
    /// "profile-" + name.
    static QString scoped(const QString& text, const QString& separator = QStringLiteral("."));

    /// The profile's folder in the user's data folder: what can't be made
    /// again (the outbox, the notifications waiting to be shown).
    static QString supportFolder();
    static QString keysFolder();
    /// The profile's folder in the user's cache folder, named as the support
    /// folder: what is made again from the server (the offline copy of its answers).
    static QString cacheFolder();

    // The rules behind the values above, for any input.

    /// The profile named by the first "-profile <name>" of `arguments`
    /// (arguments[0] is the program; read as `LaunchArguments` reads them),
    /// cleaned to at most 40 of [A-Za-z0-9_-].
    static std::optional<QString> profileName(const QStringList& arguments);
    static QString appBundleId(const QString& bundleId);
    static bool experimental(const QString& bundleId);
    /// `root`/`name`, then "Profiles"/`profile` for a named profile.
    static QString folder(const QString& root, const QString& name, const std::optional<QString>& profile);
    /// The domain name of a profile's settings: the program's own identifier
    /// for the default profile, else "<bundleId>.profile.<name>".
    static QString defaultsDomain(const QString& bundleId, const std::optional<QString>& profile);

    /// Makes the once-only values again from the given launch, as a new
    /// process would. Tests only.
    static void resetForTesting(const QStringList& arguments, const QString& bundleId);

private:
    static QString folder(const QString& name);
    static QString folder(QStandardPaths::StandardLocation location, const QString& name);
};
