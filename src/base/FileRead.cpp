#include "base/FileRead.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString systemWords(int cause)
{
    return QString::fromLocal8Bit(std::strerror(cause));
}

/// Room is added in steps of at least this much while a file reads past
/// what its size said (a file of the system's that tells no size, or one
/// another program writes to meanwhile).
constexpr qint64 kGrowthStep = qint64(64) << 10;

struct Descriptor {
    int handle = -1;
    ~Descriptor()
    {
        if (handle >= 0)
            ::close(handle);
    }
};

} // namespace

FileRead FileRead::of(const QString& path, qint64 maxBytes, Links links)
{
    // Opened without waiting for a writer (a pipe would hold the open), then
    // only a regular file is read.
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const Descriptor file { ::open(name.constData(), flags) };
    if (file.handle < 0) {
        const int cause = errno;
        if (cause == ENOENT)
            return {};
        if (cause == ELOOP && links == Links::Refuse)
            return { Outcome::Link, {}, {} };
        return { Outcome::Failed, {}, systemWords(cause) };
    }
    struct stat info { };
    if (::fstat(file.handle, &info) != 0)
        return { Outcome::Failed, {}, systemWords(errno) };
    if (!S_ISREG(info.st_mode))
        return { Outcome::NotAFile, {}, {} };
    if (info.st_size > maxBytes)
        return { Outcome::TooLarge, {}, {} };
    // Room for what the size says and one byte more, which tells the file
    // grew since: the bound is the most a read may take, not what each one
    // holds (many files read under a large bound would take it many times).
    qint64 room = std::min<qint64>(info.st_size, maxBytes) + 1;
    QByteArray bytes(room, Qt::Uninitialized);
    qint64 filled = 0;
    bool grown = false;
    for (;;) {
        const ssize_t got = ::read(file.handle, bytes.data() + filled, size_t(room - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return { Outcome::Failed, {}, systemWords(errno) };
        }
        if (got == 0)
            break;
        filled += got;
        if (filled > maxBytes)
            return { Outcome::TooLarge, {}, {} };
        if (filled == room) {
            // Still growing: more room, up to one byte past the bound.
            room = std::min(maxBytes + 1, room + std::max(room, kGrowthStep));
            bytes.resize(room);
            grown = true;
        }
    }
    bytes.truncate(filled);
    if (grown)
        bytes.squeeze();
    return { Outcome::Read, std::move(bytes), {} };
}

std::optional<QString> FileRead::unfitPlace(const QString& path, qint64 maxBytes, Links links)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(name.constData(), &info) != 0) {
        const int cause = errno;
        if (cause == ENOENT)
            return std::nullopt;
        return systemWords(cause);
    }
    if (S_ISLNK(info.st_mode)) {
        if (links == Links::Refuse)
            return FileRead { Outcome::Link, {}, {} }.failure();
        if (::stat(name.constData(), &info) != 0) {
            const int cause = errno;
            // A link to nothing leads to a file yet to be made.
            if (cause == ENOENT)
                return std::nullopt;
            return systemWords(cause);
        }
    }
    if (!S_ISREG(info.st_mode))
        return FileRead { Outcome::NotAFile, {}, {} }.failure();
    if (info.st_size > maxBytes)
        return FileRead { Outcome::TooLarge, {}, {} }.failure();
    return std::nullopt;
}

QString FileRead::failure() const
{
    switch (outcome) {
    case Outcome::Read:
        return {};
    case Outcome::Missing:
        return u"it is missing"_s;
    case Outcome::Link:
        return u"it is a link"_s;
    case Outcome::NotAFile:
        return u"it is not a file"_s;
    case Outcome::TooLarge:
        return u"it is too large"_s;
    case Outcome::Failed:
        return error.isEmpty() ? u"the file couldn’t be read"_s : error;
    }
    return {};
}
