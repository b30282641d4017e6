#pragma once

#include "app/update/AppUpdater.h"

#include <QByteArray>
#include <QString>

#include <variant>

/// The checks and file work of an installation, run away from the main
/// thread: the digest and signature of a downloaded archive, unpacking it
/// into the staging folder beside the install folder, and finding the new
/// install folder in it.
namespace updatestaging {

/// What staging needs besides the release.
struct Options {
    /// The install folder being replaced; the staging folder goes beside it.
    QString installRoot;
    QString publicKey;
    QString appId;
    bool experimental = false;
    qint64 maxBytes = qint64(4) << 30;
    /// The most entries an archive may hold.
    qint64 maxEntries = 100000;
    /// How long the new build's "--version" may take.
    int versionTimeoutMs = 20000;
    /// Whether the new build's program is started to answer "--version"
    /// (the fuzz target's archives hold no program to start).
    bool runProgram = true;
};

/// The name of the identity file at the top of an install folder.
inline constexpr char kIdentityFile[] = "identity.json";

/// The name the staging folders for a release's build beside `installRoot`
/// start with; each attempt makes a fresh one, this name and "-XXXXXX".
QString stagingFolder(const QString& installRoot, qint64 build, bool experimental);

/// Makes a fresh staging folder for the build, owner-only, never through a
/// link, after removing the real folders earlier attempts left; throws a
/// platform `UpdateError` when another user could change the folder beside
/// the install folder (sticky or not) or any folder on the way to it (but
/// for a sticky one), or nothing can be made there.
QString makeStagingFolder(const QString& installRoot, qint64 build, bool experimental);

/// Whether every link below `root` resolves inside it, read as `root` will
/// be once moved elsewhere: no absolute target, no ".." above `root`, also
/// through other links. False too when `root` is a link or any folder below
/// it can't be read.
bool linksStayInside(const QString& root);

/// Removes what is at `path` without following a link: a link or file
/// itself, a folder with all it holds, whatever its folders' modes or its
/// depth. Gives whether nothing is left.
bool removeStaged(const QString& path);

/// Lower-case hexadecimal SHA-256 of `data`.
QString sha256Hex(const char* data, qint64 size);
/// Whether `signature` (base64) is a valid Ed25519 signature of `data` by
/// the key (base64 of the raw 32-byte public key).
bool signatureValid(const char* data, qint64 size, const QString& signature, const QString& publicKey);

/// Unpacks the archive at `archive` into the existing folder `into`. Only
/// folders, plain files and links that stay inside `into` are written, each
/// below `into` (never `into` itself), no owners and no set-id bits, every
/// folder the owner's to list and change, at most `maxBytes` in all and
/// `maxEntries` entries, no path longer than the system's limit; anything
/// else throws `unpack`.
void unpack(const QString& archive, const QString& into, qint64 maxBytes, qint64 maxEntries = 100000);

/// Verifies the downloaded archive and unpacks it; gives the new install
/// folder inside the staging folder, or throws an `UpdateError`. On failure
/// no staging folder is left.
QString stage(const AppUpdater::Release& release, const QString& archive, const Options& options);

/// `stage`, for a worker thread: the new folder or the failure.
std::variant<QString, AppUpdater::UpdateError> stageCaught(
    const AppUpdater::Release& release, const QString& archive, const Options& options);

} // namespace updatestaging
