#pragma once

// Makes signed releases for the updater's tests and benchmark: an Ed25519
// key pair, signatures, zip archives written entry by entry (also the
// hostile ones a server could send) and install folders on disk.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace releasekit {

/// A throwaway Ed25519 key pair.
class KeyPair {
public:
    KeyPair()
        : m_key(nullptr, &EVP_PKEY_free)
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (context && EVP_PKEY_keygen_init(context.get()) == 1)
            EVP_PKEY_keygen(context.get(), &key);
        m_key.reset(key);
    }

    /// Base64 of the raw public key, as the build takes it.
    QString publicKey() const
    {
        unsigned char raw[32];
        size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_key.get(), raw, &length);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), int(length)).toBase64());
    }

    /// Base64 of the detached signature of `data`.
    QString sign(const QByteArray& data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
            size_t(data.size()));
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(signature), int(length)).toBase64());
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

/// One entry of an archive: a file (content), a folder or a symbolic link.
struct Entry {
    enum class Kind { File, Folder, Link };
    QString name;
    Kind kind = Kind::File;
    QByteArray content;
    int mode = 0644;
    QString target;

    static Entry file(const QString& name, const QByteArray& content, int mode = 0644)
    {
        return { name, Kind::File, content, mode, {} };
    }
    static Entry folder(const QString& name) { return { name, Kind::Folder, {}, 0755, {} }; }
    static Entry link(const QString& name, const QString& target) { return { name, Kind::Link, {}, 0777, target }; }
};

/// The identity file of an install folder.
inline QByteArray identity(const QString& id, const QString& version, qint64 build)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("version"), version },
                             { QStringLiteral("build"), build } })
        .toJson(QJsonDocument::Compact);
}

/// The entries of an install folder named `top`: the identity file and a
/// "bin/tolva" that answers "--version" and otherwise writes its arguments
/// to `$TOLVA_STARTED` when started.
inline std::vector<Entry> installFolder(const QString& top, const QString& id, qint64 build)
{
    const QString prefix = top.isEmpty() ? QString() : top + u'/';
    return {
        Entry::folder(prefix + QStringLiteral("bin")),
        Entry::file(prefix + QStringLiteral("identity.json"), identity(id, QStringLiteral("9.9"), build)),
        Entry::file(prefix + QStringLiteral("bin/tolva"),
            "#!/bin/sh\n[ \"$1\" = --version ] && { echo 9.9; exit 0; }\n"
            "[ -n \"$TOLVA_STARTED\" ] && echo \"build "
                + QByteArray::number(build) + " $*\" > \"$TOLVA_STARTED\"\n",
            0755),
        Entry::file(prefix + QStringLiteral("lib/libtolva.so"), QByteArray(1024, 'x')),
    };
}

/// A zip archive of the entries, made in memory.
inline QByteArray zip(const std::vector<Entry>& entries)
{
    QByteArray out;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open(
        writer, &out, nullptr,
        [](archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
            static_cast<QByteArray*>(client)->append(static_cast<const char*>(buffer), qsizetype(length));
            return la_ssize_t(length);
        },
        nullptr);
    for (const Entry& item : entries) {
        archive_entry* entry = archive_entry_new();
        const QByteArray name = item.name.toUtf8();
        archive_entry_set_pathname(entry, name.constData());
        switch (item.kind) {
        case Entry::Kind::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, item.content.size());
            break;
        case Entry::Kind::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case Entry::Kind::Link: {
            archive_entry_set_filetype(entry, AE_IFLNK);
            const QByteArray target = item.target.toUtf8();
            archive_entry_set_symlink(entry, target.constData());
            break;
        }
        }
        archive_entry_set_perm(entry, mode_t(item.mode));
        archive_write_header(writer, entry);
        if (item.kind == Entry::Kind::File)
            archive_write_data(writer, item.content.constData(), size_t(item.content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return out;
}

/// Writes the entries below `folder` on disk (an installed build).
inline void writeFolder(const QString& folder, const std::vector<Entry>& entries)
{
    for (const Entry& item : entries) {
        const QString path = folder + u'/' + item.name;
        if (item.kind == Entry::Kind::Folder) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(item.content);
        file.close();
        ::chmod(QFile::encodeName(path).constData(), mode_t(item.mode));
    }
}

} // namespace releasekit
