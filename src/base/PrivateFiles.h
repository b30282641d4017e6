#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <optional>

class QSaveFile;

/// Files that hold the user's data (the outbox, the offline copy of the
/// server's answers, the pending reminders, the keys, the settings): readable
/// only by their owner (0600), in folders only their owner may enter (0700).
/// A file is replaced whole and at once, and its new name is on disk before
/// the write counts as done. A link in these folders is never followed: it
/// is left as it is and the write fails.
namespace privatefiles {

inline constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions ownerFolder = ownerFile | QFileDevice::ExeOwner;

/// Makes `path` (and what is missing above it) and gives the folder itself
/// the owner's mode, also when it was there already; false when it can't be made.
bool makeFolder(const QString& path);
/// Gives an opened save file the owner's mode before it is committed, so the
/// file never shows under its name with a wider one.
void restrictSaveFile(QSaveFile& file);
/// Tightens what an earlier version wrote with the desktop's default modes:
/// when `folder` is not yet the owner's alone, each file in it (hidden ones
/// too, not below it) becomes 0600 and then the folder 0700. A folder that is
/// the owner's alone already is left as it is, so the pass runs once. Links
/// are not followed. False when a change failed.
bool tightenFolder(const QString& folder);
/// Gives one existing file the owner's mode where it had a wider one.
bool tightenFile(const QString& path);

/// Replaces the file at `path` with `bytes`, 0600, at once (a reader sees
/// the old bytes or the new, never half), then syncs its folder, so a power
/// loss can't bring the old file back. A link at `path`, or anything but a
/// regular file, is kept as it is and nothing is written. The failure in
/// words the user may be shown, or none.
std::optional<QString> replace(const QString& path, const QByteArray& bytes);
/// Writes all of `bytes` to a save file opened unbuffered (so a write that
/// fails fails where it is made, not as the file is committed, which would
/// go on with what reached the disk). A short write is followed by another,
/// whose failure puts what the system said (a full disk) in `errorString()`:
/// Qt tells a short write in no words at all. False when not all was written.
bool writeAll(QSaveFile& out, const QByteArray& bytes);
/// Commits an opened save file, then syncs its folder; false as `commit()`.
bool commit(QSaveFile& file);
/// Writes what the folder at `path` lists (a rename, a removal) to the disk.
void syncFolder(const QString& path);
/// Why no file can be written at `path` in a folder of the program's own (a
/// link, a folder, a pipe there), or none: nothing, or a regular file.
std::optional<QString> refusedPlace(const QString& path);

/// Moves what stands at `from` (a file, a link, a pipe: a link is moved as
/// the link it is, never followed) to `to`, where nothing may stand, not
/// even a link to nothing: nothing there is replaced or written through.
/// Both folders are synced. The failure in words the user may be shown, or none.
std::optional<QString> move(const QString& from, const QString& to);

/// Where a file that can't be taken was set aside with its bytes, or why it couldn't be.
struct SetAside {
    /// The new name; none when it couldn't be moved.
    std::optional<QString> aside;
    /// Why it couldn't be moved, in words the user may be shown.
    QString failure;
};
/// Moves what stands at `path` (as `move`) to a name of its own beside it,
/// "<path>.<why>-<stamp of at>", with "-2", "-3"… where a name is taken.
SetAside setAside(const QString& path, const QString& why, const QDateTime& at);

/// Removes the regular file at `path`, then syncs its folder; anything else
/// there (a link, a pipe, a folder) is no file of the program's and is left
/// as it is. The failure in words the user may be shown, or none (also when
/// nothing of the program's was there).
std::optional<QString> removeFile(const QString& path);

} // namespace privatefiles
