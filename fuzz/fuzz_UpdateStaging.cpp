// Staging an update archive: the archive is built from the input, one entry
// a line ("F name<TAB>content", "D name" or "D name<TAB>octal mode",
// "L name<TAB>target"; with a first
// byte of "!" the rest is taken as the zip itself), signed with a key of the
// run and staged beside a throwaway install folder. Beyond not crashing:
// nothing beside the install folder changes but for the one staging folder;
// a failure leaves no staging folder; a staged folder holds its identity and
// program, a plain file, and every link in it resolves inside it, as every
// link of the whole staging folder resolves inside that.

#include "app/update/UpdateStaging.h"

#include "FuzzSupport.h"
#include "update/ReleaseKit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const QString kAppId = QStringLiteral("org.tolva.fuzz");
constexpr qint64 kBuild = 2;

struct Place {
    QTemporaryDir base;
    releasekit::KeyPair keys;
    QString apps() const { return base.path() + QStringLiteral("/apps"); }
    QString root() const { return apps() + QStringLiteral("/Tolva"); }
    QString outside() const { return base.path() + QStringLiteral("/outside"); }
};

Place& place()
{
    // Removed with its folders when the run ends.
    static Place made;
    static const bool written = [] {
        releasekit::writeFolder(made.root(), releasekit::installFolder({}, kAppId, 1));
        releasekit::writeFolder(made.outside(), { releasekit::Entry::file(QStringLiteral("keep"), "mine") });
        return true;
    }();
    Q_UNUSED(written);
    return made;
}

QByteArray archiveOf(const QByteArray& input)
{
    if (input.startsWith('!'))
        return input.mid(1);
    std::vector<releasekit::Entry> entries;
    for (const QByteArray& line : input.split('\n')) {
        if (line.size() < 3 || line.at(1) != ' ')
            continue;
        const QByteArray rest = line.mid(2);
        const qsizetype tab = rest.indexOf('\t');
        const QString name = QString::fromUtf8(tab < 0 ? rest : rest.left(tab));
        const QByteArray value = tab < 0 ? QByteArray() : rest.mid(tab + 1).replace("\\n", "\n");
        switch (line.at(0)) {
        case 'F':
            entries.push_back(releasekit::Entry::file(name, value, 0755));
            break;
        case 'D': {
            releasekit::Entry folder = releasekit::Entry::folder(name);
            bool octal = false;
            const int mode = value.toInt(&octal, 8);
            if (octal)
                folder.mode = mode & 07777;
            entries.push_back(folder);
            break;
        }
        case 'L':
            entries.push_back(releasekit::Entry::link(name, QString::fromUtf8(value)));
            break;
        default:
            break;
        }
    }
    return releasekit::zip(entries);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Whether every link below `folder` resolves inside it (or nowhere).
bool linksInside(const QString& folder)
{
    const QString top = QFileInfo(folder).canonicalFilePath();
    const QString inside = top + u'/';
    QDirIterator links(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (links.hasNext()) {
        links.next();
        if (!links.fileInfo().isSymLink())
            continue;
        const QString target = links.fileInfo().canonicalFilePath();
        if (!target.isEmpty() && target != top && !target.startsWith(inside))
            return false;
        if (links.fileInfo().symLinkTarget().isEmpty())
            fuzz::broken("a staged link without a target");
    }
    return true;
}

void checkStaged(const QString& folder)
{
    if (!QFileInfo(folder + QStringLiteral("/identity.json")).isFile())
        fuzz::broken("a staged folder without its identity");
    for (const QString& program : { QStringLiteral("/bin"), QStringLiteral("/bin/tolva") })
        if (QFileInfo(folder + program).isSymLink())
            fuzz::broken("a staged program is reached through a link");
    if (!linksInside(folder))
        fuzz::broken("a staged link resolves outside the install folder");
    if (!linksInside(QFileInfo(folder).path()))
        fuzz::broken("a staged link resolves outside the staging folder");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::quietQt();
    static QCoreApplication app(*argc, *argv);
    place();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Place& here = place();
    const QByteArray archive = archiveOf(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString file = here.base.path() + QStringLiteral("/release.zip");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size())
            return 0;
    }
    AppUpdater::Release release;
    release.build = kBuild;
    release.sha256 = QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex());
    release.signature = here.keys.sign(archive);
    updatestaging::Options options;
    options.installRoot = here.root();
    options.publicKey = here.keys.publicKey();
    options.appId = kAppId;
    options.maxBytes = 1 << 20;
    options.maxEntries = 200;
    options.runProgram = false;
    const auto result = updatestaging::stageCaught(release, file, options);

    if (entriesOf(here.outside()) != QStringList { QStringLiteral("keep") })
        fuzz::broken("staging changed a folder outside the install's");
    QStringList beside = entriesOf(here.apps());
    beside.removeAll(QStringLiteral("Tolva"));
    if (const auto* staged = std::get_if<QString>(&result)) {
        if (beside.size() != 1)
            fuzz::broken("staging left more than its one folder");
        checkStaged(*staged);
    } else if (!beside.isEmpty()) {
        fuzz::broken("a failed staging left a folder behind");
    }
    for (const QString& name : beside)
        updatestaging::removeStaged(here.apps() + u'/' + name);
    if (entriesOf(here.root()).size() != 3)
        fuzz::broken("staging changed the install folder");
    return 0;
}
