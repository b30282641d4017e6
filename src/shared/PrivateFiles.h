#pragma once

#include <QFileDevice>
#include <QString>

class QSaveFile;

/// Files that hold the user's calendar data (the offline copy of the
/// server's answers, the pending reminders): readable only by their owner
/// (0600), in folders only their owner may enter (0700), as the keys file.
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

} // namespace privatefiles
