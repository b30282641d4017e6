#include "base/FileRead.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

FileRead FileRead::of(const QString& path, qint64 maxBytes, Links links)
{
    // Opened without waiting for a writer (a pipe would hold the open), then
    // only a regular file is read.
    const QByteArray name = QFile::encodeName(path);
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(name.constData(), flags);
    if (descriptor < 0) {
        const int cause = errno;
        if (cause == ENOENT)
            return {};
        if (cause == ELOOP && links == Links::Refuse)
            return { Outcome::Link, {}, {} };
        return { Outcome::Failed, {}, QString::fromLocal8Bit(std::strerror(cause)) };
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return { Outcome::Failed, {}, file.errorString() };
    }
    struct stat info { };
    if (::fstat(descriptor, &info) != 0)
        return { Outcome::Failed, {}, QString::fromLocal8Bit(std::strerror(errno)) };
    if (!S_ISREG(info.st_mode))
        return { Outcome::NotAFile, {}, {} };
    if (info.st_size > maxBytes)
        return { Outcome::TooLarge, {}, {} };
    // The file may grow while it is read: one byte past the bound tells.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return { Outcome::Failed, {}, file.errorString() };
    if (bytes.size() > maxBytes)
        return { Outcome::TooLarge, {}, {} };
    return { Outcome::Read, std::move(bytes), {} };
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
