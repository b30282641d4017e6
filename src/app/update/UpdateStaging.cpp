#include "app/update/UpdateStaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <memory>
#include <utility>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace updatestaging {

namespace {

    using UpdateError = AppUpdater::UpdateError;

    struct ArchiveReader {
        archive* handle = archive_read_new();
        ~ArchiveReader() { archive_read_free(handle); }
    };
    struct ArchiveWriter {
        archive* handle = archive_write_disk_new();
        ~ArchiveWriter() { archive_write_free(handle); }
    };

    // The archive's names are UTF-8 (the zip format says so for every name
    // that is not ASCII). libarchive hands them over in the thread's locale,
    // and in a C or POSIX locale it can't convert a name that is not ASCII:
    // the entry would come without one. While one of these lives, this
    // thread's character type is UTF-8 (the rest of its locale as it was), so
    // every name arrives as the archive holds it; the names are judged as
    // before. Where the system has no UTF-8 locale the thread's stays.
    class Utf8Names {
    public:
        Utf8Names()
        {
            const locale_t current = ::duplocale(::uselocale(locale_t(nullptr)));
            if (current == locale_t(nullptr))
                return;
            m_locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", current);
            if (m_locale == locale_t(nullptr)) {
                ::freelocale(current);
                return;
            }
            m_before = ::uselocale(m_locale);
        }
        ~Utf8Names()
        {
            if (m_locale == locale_t(nullptr))
                return;
            ::uselocale(m_before);
            ::freelocale(m_locale);
        }
        Utf8Names(const Utf8Names&) = delete;
        Utf8Names& operator=(const Utf8Names&) = delete;

    private:
        locale_t m_locale = locale_t(nullptr);
        locale_t m_before = locale_t(nullptr);
    };

    // An archive name as a relative path that stays where it is put and
    // names something below it: not empty, not absolute, no ".." step, not
    // the folder itself ("." or "./", which would replace the staging
    // folder). Gives the cleaned name or none.
    std::optional<QString> containedName(const QString& name)
    {
        if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\'))
            return std::nullopt;
        const QStringList steps = name.split(u'/', Qt::SkipEmptyParts);
        if (steps.isEmpty())
            return std::nullopt;
        for (const QString& step : steps)
            if (step == u".."_s)
                return std::nullopt;
        const QString cleaned = QDir::cleanPath(steps.join(u'/'));
        if (cleaned.isEmpty() || cleaned == u"."_s)
            return std::nullopt;
        return cleaned;
    }

    // Whether a link at `name` pointing at `target` resolves inside the root.
    bool linkStaysInside(const QString& name, const QString& target)
    {
        if (target.isEmpty() || target.startsWith(u'/'))
            return false;
        const QString folder = QFileInfo(name).path();
        const QString resolved = QDir::cleanPath(folder + u'/' + target);
        return resolved != u".."_s && !resolved.startsWith(u"../"_s) && !resolved.startsWith(u'/');
    }

    // How many links one resolution may pass through (as the system's own).
    constexpr int kLinkBudget = 40;

    // The text of the link `name` in the folder open at `folder` (AT_FDCWD:
    // `name` is a path).
    std::optional<QString> readLinkAt(int folder, const char* name)
    {
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t length = ::readlinkat(folder, name, target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            return std::nullopt;
        target.truncate(length);
        return QFile::decodeName(target);
    }

    std::optional<QString> readLink(const QString& path)
    {
        return readLinkAt(AT_FDCWD, QFile::encodeName(path).constData());
    }

    // Owns a file descriptor and closes it when it goes, whichever way the
    // code that opened it ends: every descriptor of the staging is held by
    // one from the moment it is opened.
    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int fd)
            : m_fd(fd)
        {
        }
        Descriptor(Descriptor&& other) noexcept
            : m_fd(std::exchange(other.m_fd, -1))
        {
        }
        Descriptor& operator=(Descriptor&& other) noexcept
        {
            if (this != &other)
                reset(std::exchange(other.m_fd, -1));
            return *this;
        }
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        ~Descriptor() { reset(); }

        int get() const { return m_fd; }
        bool valid() const { return m_fd >= 0; }
        // Gives the descriptor up to an owner that closes it itself.
        int release() { return std::exchange(m_fd, -1); }
        void reset(int next = -1)
        {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = next;
        }

    private:
        int m_fd = -1;
    };

    // A listing of a folder, closed (with the descriptor it reads) when it
    // goes.
    struct CloseListing {
        void operator()(DIR* listing) const { ::closedir(listing); }
    };
    using Listing = std::unique_ptr<DIR, CloseListing>;

    // The names in the folder open at `folder`, "." and ".." left out; none
    // when the folder can't be read whole.
    std::optional<std::vector<QByteArray>> namesIn(int folder)
    {
        Descriptor own(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!own.valid())
            return std::nullopt;
        const Listing listing(::fdopendir(own.get()));
        if (!listing)
            return std::nullopt;
        // The listing closes the descriptor from here on.
        own.release();
        std::vector<QByteArray> names;
        bool whole = true;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(listing.get());
            if (!entry) {
                whole = errno == 0;
                break;
            }
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        if (!whole)
            return std::nullopt;
        return names;
    }

    // The mode that lets the owner list, enter and change a folder.
    mode_t openedUp(mode_t mode)
    {
        return (mode & 07777) | S_IRWXU;
    }

    // Opens the folder `name` under `parent` for reading, giving its owner
    // the right to list, enter and change it first. The folder is taken by
    // a descriptor before its mode changes, so a link put in its place
    // between a look and the change is refused rather than followed, and
    // the mode set is that of the folder then read.
    Descriptor openFolderOpenedUp(int parent, const char* name)
    {
        const Descriptor place(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!place.valid())
            return {};
        struct stat info { };
        if (::fstat(place.get(), &info) != 0 || !S_ISDIR(info.st_mode))
            return {};
        if ((info.st_mode & S_IRWXU) != S_IRWXU) {
            // A path descriptor's mode changes through its entry under
            // /proc, which names the folder opened, never a link.
            const QByteArray byDescriptor = "/proc/self/fd/" + QByteArray::number(place.get());
            ::chmod(byDescriptor.constData(), openedUp(info.st_mode));
        }
        return Descriptor(::openat(place.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }

    // Resolves `pending` steps after the already resolved `done` steps below
    // `root`, following the links on disk as the system would, but inside
    // `root` alone: an absolute target or a ".." above it gives none. Steps
    // that do not exist stay as they are (nothing can follow them).
    std::optional<QStringList> resolveInside(const QString& root, QStringList done, QStringList pending)
    {
        int budget = kLinkBudget;
        while (!pending.isEmpty()) {
            const QString step = pending.takeFirst();
            if (step.isEmpty() || step == u"."_s)
                continue;
            if (step == u".."_s) {
                if (done.isEmpty())
                    return std::nullopt;
                done.removeLast();
                continue;
            }
            const QString path = root + u'/' + (done.isEmpty() ? step : done.join(u'/') + u'/' + step);
            struct stat info { };
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
                // Only what is not there is known not to be a link.
                if (errno != ENOENT && errno != ENOTDIR)
                    return std::nullopt;
                done.append(step);
                continue;
            }
            if (!S_ISLNK(info.st_mode)) {
                done.append(step);
                continue;
            }
            const std::optional<QString> target = readLink(path);
            if (!target || target->isEmpty() || target->startsWith(u'/') || --budget < 0)
                return std::nullopt;
            pending = target->split(u'/') + pending;
        }
        return done;
    }

    void unpackMemory(const void* data, qint64 size, const QString& into, qint64 maxBytes, qint64 maxEntries)
    {
        // Outlives the reader and the writer: names are converted while
        // headers are read and written.
        const Utf8Names utf8Names;
        ArchiveReader reader;
        archive_read_support_format_zip(reader.handle);
        if (archive_read_open_memory(reader.handle, data, size_t(size)) != ARCHIVE_OK)
            throw UpdateError::unpack();
        ArchiveWriter writer;
        // No owners and no full permissions (so no set-id bits): files belong
        // to the user, with the mode masked by the umask.
        archive_write_disk_set_options(
            writer.handle, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
        // Links in the folder's own path (a linked home, say) are not the
        // archive's: the real path is what entries are placed below.
        const QString root = QFileInfo(into).canonicalFilePath();
        if (root.isEmpty())
            throw UpdateError::unpack();
        struct stat before { };
        if (::lstat(QFile::encodeName(root).constData(), &before) != 0 || !S_ISDIR(before.st_mode))
            throw UpdateError::unpack();
        qint64 written = 0;
        qint64 entries = 0;
        archive_entry* entry = nullptr;
        for (;;) {
            const int next = archive_read_next_header(reader.handle, &entry);
            if (next == ARCHIVE_EOF)
                break;
            // Empty entries cost no bytes but time and folder space.
            if (next != ARCHIVE_OK || ++entries > maxEntries)
                throw UpdateError::unpack();
            const char* rawName = archive_entry_pathname_utf8(entry);
            if (!rawName)
                rawName = archive_entry_pathname(entry);
            // The archive's own names are judged before they are placed
            // below the staging folder, so absolute names and ".." steps
            // never reach the disk. A link's text alone says little (a link
            // may lead through others): the install folder's links are
            // resolved once all is unpacked.
            const std::optional<QString> name = containedName(QString::fromUtf8(rawName ? rawName : ""));
            if (!name)
                throw UpdateError::unpack();
            if (archive_entry_hardlink(entry))
                throw UpdateError::unpack();
            const mode_t type = archive_entry_filetype(entry);
            if (type == AE_IFLNK) {
                const char* target = archive_entry_symlink_utf8(entry);
                if (!target)
                    target = archive_entry_symlink(entry);
                if (!linkStaysInside(*name, QString::fromUtf8(target ? target : "")))
                    throw UpdateError::unpack();
            } else if (type != AE_IFREG && type != AE_IFDIR) {
                throw UpdateError::unpack();
            }
            if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > maxBytes - written)
                throw UpdateError::unpack();
            // Every folder stays the owner's to list and change: one the
            // staging couldn't list would hide its links from the judging,
            // and its files from the clean-up.
            archive_entry_set_perm(entry, (archive_entry_perm(entry) & 0755) | (type == AE_IFDIR ? S_IRWXU : 0));
            archive_entry_set_uid(entry, 0);
            archive_entry_set_gid(entry, 0);
            archive_entry_set_uname(entry, nullptr);
            archive_entry_set_gname(entry, nullptr);
            // No tree deeper than a path can name: it could be neither
            // judged nor installed.
            const QByteArray full = (root + u'/' + *name).toUtf8();
            if (full.size() >= PATH_MAX)
                throw UpdateError::unpack();
            archive_entry_copy_pathname(entry, full.constData());
            if (archive_write_header(writer.handle, entry) != ARCHIVE_OK)
                throw UpdateError::unpack();
            if (type == AE_IFREG) {
                const void* block = nullptr;
                size_t length = 0;
                la_int64_t offset = 0;
                for (;;) {
                    const int read = archive_read_data_block(reader.handle, &block, &length, &offset);
                    if (read == ARCHIVE_EOF)
                        break;
                    if (read != ARCHIVE_OK)
                        throw UpdateError::unpack();
                    written += qint64(length);
                    // Sizes in the archive may lie: what is written counts.
                    if (written > maxBytes)
                        throw UpdateError::unpack();
                    if (archive_write_data_block(writer.handle, block, length, offset) != ARCHIVE_OK)
                        throw UpdateError::unpack();
                }
            }
            if (archive_write_finish_entry(writer.handle) != ARCHIVE_OK)
                throw UpdateError::unpack();
        }
        if (archive_write_close(writer.handle) != ARCHIVE_OK)
            throw UpdateError::unpack();
        // The staging folder is still the folder made for it, not an entry
        // put in its place.
        struct stat after { };
        if (::lstat(QFile::encodeName(root).constData(), &after) != 0 || !S_ISDIR(after.st_mode)
            || after.st_dev != before.st_dev || after.st_ino != before.st_ino)
            throw UpdateError::unpack();
        // Each link's text was judged alone; with every link of the archive
        // in place, where each one resolves is judged, through the others
        // ("s" to "." beside "up" to "s/..", say): all stay in the folder.
        if (!linksStayInside(root))
            throw UpdateError::unpack();
    }

    // Whether `path` below `root` is a plain file reached through folders
    // alone: no step of it a link.
    bool plainFileInside(const QString& root, const QStringList& steps)
    {
        QString path = root;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            path += u'/' + steps.at(i);
            struct stat info { };
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
                return false;
            const bool last = i == steps.size() - 1;
            if (last ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode))
                return false;
        }
        return true;
    }

    // Whether `path` below `root` names nothing at all, not even a link.
    bool absentInside(const QString& root, const QString& path)
    {
        struct stat info { };
        return ::lstat(QFile::encodeName(root + u'/' + path).constData(), &info) != 0 && errno == ENOENT;
    }

    // Whether the programs of the install folder `root` are its own: the
    // application, and the notifier when there is one, plain executable
    // files in a plain "bin" folder, and the application starts and answers
    // "--version". A program reached through a link runs from the folder the
    // link leads to, where what it looks for beside itself (its libraries,
    // the notifier) is not: after the swap the install would not start.
    bool programRuns(const QString& root, int timeoutMs, bool start)
    {
        if (!plainFileInside(root, { u"bin"_s, u"tolva"_s }))
            return false;
        if (!absentInside(root, u"bin/tolva-notifier"_s)
            && !(plainFileInside(root, { u"bin"_s, u"tolva-notifier"_s })
                && QFileInfo(root + u"/bin/tolva-notifier"_s).isExecutable()))
            return false;
        const QFileInfo program(root + u"/bin/tolva"_s);
        if (!program.isExecutable())
            return false;
        if (!start)
            return true;
        QProcess process;
        process.setProgram(program.absoluteFilePath());
        process.setArguments({ u"--version"_s });
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(1000);
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // The first folder at the top of the staging folder that is an install
    // folder (holds the identity file), by name.
    QString newInstallFolder(const QString& staging, const Options& options, qint64 build)
    {
        const QString& appId = options.appId;
        const QFileInfoList entries = QDir(staging).entryInfoList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QFileInfo& entry : entries) {
            QFile identity(entry.absoluteFilePath() + u'/' + QLatin1StringView(kIdentityFile));
            if (!identity.exists())
                continue;
            // Only the install folder is kept: its links are judged as they
            // will be after the swap, under the installed name, before any
            // file of it (the identity too) is read through one.
            if (!linksStayInside(entry.absoluteFilePath()))
                throw UpdateError::unpack();
            if (!identity.open(QIODevice::ReadOnly))
                throw UpdateError::notTolva();
            const QJsonDocument document = QJsonDocument::fromJson(identity.read(64 * 1024));
            const QJsonValue id = document.object().value(u"id"_s);
            if (!id.isString() || id.toString() != appId)
                throw UpdateError::notTolva();
            // The manifest is not signed, the archive is: an older signed
            // release offered under a newer build number is not installed.
            const QJsonValue number = document.object().value(u"build"_s);
            if (!number.isDouble() || number.toInteger(-1) != build)
                throw UpdateError::notTolva();
            if (!programRuns(entry.absoluteFilePath(), options.versionTimeoutMs, options.runProgram))
                throw UpdateError::notTolva();
            return entry.absoluteFilePath();
        }
        throw UpdateError::unpack();
    }

    // What `take` makes of a user or group entry, read into a buffer of its
    // own (staging runs on a worker thread, where the shared buffers of
    // getpwuid and getgrgid are not safe); none when there is no entry.
    template <typename Entry, typename Key, typename Read, typename Take>
    auto readEntry(Key key, Read read, Take take) -> std::optional<decltype(take(std::declval<const Entry&>()))>
    {
        std::vector<char> buffer(4096);
        for (;;) {
            Entry entry {};
            Entry* found = nullptr;
            const int failed = read(key, &entry, buffer.data(), buffer.size(), &found);
            if (failed == ERANGE && buffer.size() < (size_t(1) << 20)) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            if (failed != 0 || !found)
                return std::nullopt;
            return take(entry);
        }
    }

    // Whether `id` is a group of ours alone, as a user's private group is:
    // our primary group, named as we are, listing no member but us. (A group
    // all users share, such as "users", is not.)
    bool groupIsOursAlone(gid_t id)
    {
        const auto self = readEntry<passwd>(::geteuid(), ::getpwuid_r,
            [](const passwd& entry) { return std::pair(entry.pw_gid, QByteArray(entry.pw_name)); });
        if (!self || self->first != id)
            return false;
        const QByteArray& name = self->second;
        const auto ours = readEntry<group>(id, ::getgrgid_r, [&name](const group& entry) {
            if (name != entry.gr_name)
                return false;
            for (char** member = entry.gr_mem; member && *member; ++member)
                if (name != *member)
                    return false;
            return true;
        });
        return ours.value_or(false);
    }

    // Whether no user but us and root can change what the folder holds: it
    // is ours or root's and no other user may write it, unless `stickyIsEnough`
    // and the folder is sticky (others may add names there but never move or
    // remove ours).
    bool closedToOthers(const struct stat& info, bool stickyIsEnough)
    {
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            return false;
        const bool othersWrite
            = (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !groupIsOursAlone(info.st_gid));
        return !othersWrite || (stickyIsEnough && (info.st_mode & S_ISVTX) != 0);
    }

    // Throws unless no other user can change the way to `folder` or what it
    // holds. Staging and the swap name their folders by path, so another
    // user who could rename an entry on the way could put one of theirs in
    // its place between a check and its use. Every folder passed on the way,
    // links followed as the system follows them, must be closed to others;
    // a sticky one is (so a home below /tmp still works). `folder` itself
    // must be closed to others even when sticky: the swap leaves the
    // install's own name free for a moment, and another user could take it.
    void requireClosedToOthers(const QString& folder)
    {
        const auto unreadable
            = [&folder] { return UpdateError::platform(u"The folder “%1” couldn’t be read."_s.arg(folder)); };
        const auto openToOthers = [](const QString& at) {
            return UpdateError::platform(u"The folder “%1” can be changed by other users."_s.arg(at));
        };
        QString at = u"/"_s;
        struct stat info { };
        if (::lstat("/", &info) != 0)
            throw unreadable();
        if (!closedToOthers(info, true))
            throw openToOthers(at);
        QStringList pending = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).split(u'/', Qt::SkipEmptyParts);
        int budget = kLinkBudget;
        while (!pending.isEmpty()) {
            const QString step = pending.takeFirst();
            if (step == u"."_s)
                continue;
            // `at` is a folder reached through no link, so its parent is
            // the one its path names.
            if (step == u".."_s) {
                at = QFileInfo(at).path();
                continue;
            }
            const QString next = at == u"/"_s ? QString(at + step) : QString(at + u'/' + step);
            if (::lstat(QFile::encodeName(next).constData(), &info) != 0)
                throw unreadable();
            if (S_ISLNK(info.st_mode)) {
                // The link lies in `at`, which only we and root can change.
                const std::optional<QString> target = readLink(next);
                if (!target || target->isEmpty() || --budget < 0)
                    throw unreadable();
                if (target->startsWith(u'/'))
                    at = u"/"_s;
                pending = target->split(u'/', Qt::SkipEmptyParts) + pending;
                continue;
            }
            if (!S_ISDIR(info.st_mode))
                throw unreadable();
            if (!closedToOthers(info, true))
                throw openToOthers(next);
            at = next;
        }
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            throw unreadable();
        if (!closedToOthers(info, false))
            throw openToOthers(at);
    }

} // namespace

QString stagingFolder(const QString& installRoot, qint64 build, bool experimental)
{
    const QString folder = QFileInfo(QDir::cleanPath(installRoot)).path();
    return folder + u"/.tolva-update-"_s + (experimental ? u"experimental-"_s : QString()) + QString::number(build);
}

QString makeStagingFolder(const QString& installRoot, qint64 build, bool experimental)
{
    const QString prefix = stagingFolder(installRoot, build, experimental);
    const QString parent = QFileInfo(prefix).path();
    requireClosedToOthers(parent);
    const QString name = QFileInfo(prefix).fileName();
    const QStringList leftovers = QDir(parent).entryList(
        { name, name + u"-*"_s }, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& leftover : leftovers) {
        const QString path = parent + u'/' + leftover;
        // A link there is not ours to empty: only real folders of this user.
        struct stat found { };
        if (::lstat(QFile::encodeName(path).constData(), &found) == 0 && S_ISDIR(found.st_mode)
            && found.st_uid == ::getuid())
            removeStaged(path);
    }
    QByteArray folder = QFile::encodeName(prefix + u"-XXXXXX"_s);
    if (!::mkdtemp(folder.data()))
        throw UpdateError::platform(u"The folder “%1” couldn’t be made."_s.arg(prefix));
    return QFile::decodeName(folder);
}

bool linksStayInside(const QString& root)
{
    const QString base = QDir::cleanPath(root);
    const QByteArray native = QFile::encodeName(base);
    // The folders still to read, each as its steps below `base`. Each one is
    // read whole or the answer is no: a folder left unread could hide a link.
    std::vector<QStringList> pending { QStringList() };
    while (!pending.empty()) {
        const QStringList folder = std::move(pending.back());
        pending.pop_back();
        const QByteArray path = folder.isEmpty() ? native : native + '/' + QFile::encodeName(folder.join(u'/'));
        const Descriptor opened(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!opened.valid())
            return false;
        const std::optional<std::vector<QByteArray>> names = namesIn(opened.get());
        if (!names)
            return false;
        for (const QByteArray& name : *names) {
            struct stat info { };
            if (::fstatat(opened.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return false;
            if (S_ISDIR(info.st_mode)) {
                pending.push_back(folder + QStringList { QFile::decodeName(name) });
                continue;
            }
            if (!S_ISLNK(info.st_mode))
                continue;
            const std::optional<QString> target = readLinkAt(opened.get(), name.constData());
            if (!target || target->isEmpty() || target->startsWith(u'/'))
                return false;
            if (!resolveInside(base, folder, target->split(u'/')))
                return false;
        }
    }
    return true;
}

bool removeStaged(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info { };
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    // A link or a file in the folder's place goes itself; a link is never
    // followed.
    if (!S_ISDIR(info.st_mode))
        return ::unlink(native.constData()) == 0 || errno == ENOENT;
    // The tree is walked through descriptors, one folder open at a time and
    // each named by its parent alone, so no depth of tree stops it, and each
    // folder is opened up before it is read, so no mode does.
    Descriptor current = openFolderOpenedUp(AT_FDCWD, native.constData());
    if (!current.valid())
        return false;
    struct Level {
        QByteArray name;
        std::vector<QByteArray> left;
    };
    std::optional<std::vector<QByteArray>> top = namesIn(current.get());
    bool whole = top.has_value();
    std::vector<Level> levels;
    levels.push_back({ {}, top ? std::move(*top) : std::vector<QByteArray>() });
    for (;;) {
        if (levels.back().left.empty()) {
            if (levels.size() == 1)
                break;
            const QByteArray name = std::move(levels.back().name);
            levels.pop_back();
            current = Descriptor(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!current.valid())
                return false;
            if (::unlinkat(current.get(), name.constData(), AT_REMOVEDIR) != 0)
                whole = false;
            continue;
        }
        const QByteArray name = std::move(levels.back().left.back());
        levels.back().left.pop_back();
        struct stat entry { };
        if (::fstatat(current.get(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            whole = whole && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(entry.st_mode)) {
            if (::unlinkat(current.get(), name.constData(), 0) != 0)
                whole = false;
            continue;
        }
        Descriptor inner = openFolderOpenedUp(current.get(), name.constData());
        if (!inner.valid()) {
            whole = false;
            continue;
        }
        std::optional<std::vector<QByteArray>> names = namesIn(inner.get());
        if (!names) {
            whole = false;
            continue;
        }
        current = std::move(inner);
        levels.push_back({ name, std::move(*names) });
    }
    current.reset();
    return ::rmdir(native.constData()) == 0 && whole;
}

QString sha256Hex(const char* data, qint64 size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size_t(size), digest, &length, EVP_sha256(), nullptr) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

bool signatureValid(const char* data, qint64 size, const QString& signature, const QString& publicKey)
{
    const auto keyText
        = QByteArray::fromBase64Encoding(publicKey.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto sigText
        = QByteArray::fromBase64Encoding(signature.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!keyText || !sigText)
        return false;
    const QByteArray* key = &keyText.decoded;
    const QByteArray* sig = &sigText.decoded;
    if (key->size() != 32 || sig->size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(
            EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key->constData()), size_t(key->size())),
        &EVP_PKEY_free);
    if (!pkey)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(sig->constData()),
               size_t(sig->size()), reinterpret_cast<const unsigned char*>(data), size_t(size))
        == 1;
}

void unpack(const QString& archive, const QString& into, qint64 maxBytes, qint64 maxEntries)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateError::unpack();
    const QByteArray bytes = file.readAll();
    unpackMemory(bytes.constData(), bytes.size(), into, maxBytes, maxEntries);
}

QString stage(const AppUpdater::Release& release, const QString& archive, const Options& options)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        throw UpdateError::platform(file.errorString());
    const qint64 size = file.size();
    if (size > options.maxBytes)
        throw UpdateError::checksum();
    // Mapped when the system lets us, else read.
    QByteArray copy;
    const char* data = nullptr;
    if (size > 0) {
        if (uchar* mapped = file.map(0, size))
            data = reinterpret_cast<const char*>(mapped);
        else {
            copy = file.readAll();
            if (copy.size() != size)
                throw UpdateError::platform(file.errorString());
            data = copy.constData();
        }
    }
    if (sha256Hex(data, size) != release.sha256.toLower())
        throw UpdateError::checksum();
    if (!release.signature || !signatureValid(data, size, *release.signature, options.publicKey))
        throw UpdateError::signature();

    const QString staging = makeStagingFolder(options.installRoot, release.build, options.experimental);
    try {
        unpackMemory(data, size, staging, options.maxBytes, options.maxEntries);
        return newInstallFolder(staging, options, release.build);
    } catch (const std::exception&) {
        // What failed to unpack or install leaves nothing behind.
        removeStaged(staging);
        throw;
    }
}

std::variant<QString, AppUpdater::UpdateError> stageCaught(
    const AppUpdater::Release& release, const QString& archive, const Options& options)
{
    try {
        return stage(release, archive, options);
    } catch (const UpdateError& error) {
        return error;
    } catch (const std::exception& error) {
        return UpdateError::platform(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace updatestaging
