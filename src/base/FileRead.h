#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// A whole file read with a bound: the calendar files the imports read, and
/// what the program reads back from its own folders. Only a regular file is
/// read, opened without waiting for a writer (a pipe would hold the open): a
/// pipe, a device or a folder has no end to reach. A file past the bound is
/// not read at all, and a read holds what the file holds, never the bound
/// itself. Nothing is changed at the path, whatever it holds. Any thread.
struct FileRead {
    enum class Outcome {
        Read,
        /// Nothing at the path.
        Missing,
        /// A link at the path, where links are refused.
        Link,
        /// A pipe, a device, a folder.
        NotAFile,
        TooLarge,
        /// The file system refused (its words in `error`).
        Failed,
    };
    /// Whether a link at the path itself is followed (the user's files may be
    /// links; the program's own never are). Folders above it are followed either way.
    enum class Links { Follow, Refuse };

    Outcome outcome = Outcome::Missing;
    QByteArray bytes;
    /// The file system's words when `Failed`.
    QString error;

    /// Reads the file at `path`, at most `maxBytes` of it.
    static FileRead of(const QString& path, qint64 maxBytes, Links links = Links::Follow);

    /// Why a file of the program's at `path` may not be opened by a reader
    /// that waits on a pipe or reads a file whole (Qt's settings and lock
    /// files), in the words of `failure()`: a link (where links are
    /// refused), anything but a regular file, a file past the bound. None
    /// for nothing there (also at the end of a followed link) or a regular
    /// file within the bound. Nothing at the path is opened.
    static std::optional<QString> unfitPlace(const QString& path, qint64 maxBytes, Links links = Links::Follow);

    bool read() const { return outcome == Outcome::Read; }
    /// What kept the file from being read, in words the user may be shown
    /// ("it is a link"); empty when it was read.
    QString failure() const;
};
