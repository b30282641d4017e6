/*
 * Settles once per process which profile is running, and derives the settings stores, folder paths
 * and scoped names from it. The getters without arguments go through launch(), which builds one
 * shared Launch under a mutex on first use and hands out the same one afterwards. The identifier
 * has to be set before that first use, since building the Launch fixes it. The rules that take a
 * bundle identifier or the argument list never touch this shared state.
 */
#include "shared/AppProfile.h"

#include "shared/LaunchArguments.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kMaxNameLength = 40;

const QString& notifierSuffix()
{
    static const QString suffix = u".notifier"_s;
    return suffix;
}

// The once-only values of this process. Replaced only by resetForTesting.
struct Launch {
    std::optional<QString> name;
    QString bundleId;
    QString appBundleId;
    bool experimental = false;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Defaults> standard;
};

QMutex& launchMutex()
{
    static QMutex mutex;
    return mutex;
}

// Keeps the identifier from setBundleId() until launch() builds the Launch. Left empty, it makes
// makeLaunch() fall back to mainBundleId().
QString& pendingBundleId()
{
    static QString bundleId;
    return bundleId;
}

std::shared_ptr<Launch>& launchSlot()
{
    static std::shared_ptr<Launch> launch;
    return launch;
}

// Both callers hold launchMutex(), which is not recursive. Calling name(), bundleId() or another
// getter that goes through launch() from here would therefore deadlock; use the overloads that
// take their input as arguments.
std::shared_ptr<Launch> makeLaunch(const QStringList& arguments, const QString& givenBundleId)
{
    auto launch = std::make_shared<Launch>();
    launch->name = AppProfile::profileName(arguments);
    launch->bundleId = givenBundleId.isEmpty() ? AppProfile::mainBundleId() : givenBundleId;
    launch->appBundleId = AppProfile::appBundleId(launch->bundleId);
    launch->experimental = AppProfile::experimental(launch->bundleId);

    launch->standard = std::make_unique<Defaults>(launch->bundleId);
    auto defaults = std::make_unique<Defaults>(AppProfile::defaultsDomain(launch->bundleId, launch->name));
    // A suite that cannot be opened falls back to the program's standard domain.
    if (!launch->name || !defaults->isWritable())
        defaults = std::make_unique<Defaults>(*launch->standard);
    launch->defaults = std::move(defaults);
    return launch;
}

std::shared_ptr<Launch> launch()
{
    QMutexLocker lock(&launchMutex());
    std::shared_ptr<Launch>& slot = launchSlot();
    if (!slot) {
        // Without an application object there is no command line to read, so a getter called that
        // early fixes the default profile for the rest of the process.
        const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        slot = makeLaunch(arguments, pendingBundleId());
    }
    return slot;
}

// Accepts ASCII only, so a letter such as "é" is dropped from a profile name. No dot or slash
// passes either, which keeps the name a single folder under "Profiles" and a single last part of a
// settings domain.
bool isNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
}

} // namespace

QString AppProfile::mainBundleId()
{
    return u"org.tolva.calendar"_s;
}

void AppProfile::setBundleId(const QString& bundleId)
{
    QMutexLocker lock(&launchMutex());
    if (!launchSlot())
        pendingBundleId() = bundleId;
}

QString AppProfile::bundleId()
{
    return launch()->bundleId;
}

std::optional<QString> AppProfile::name()
{
    return launch()->name;
}

QString AppProfile::appBundleId()
{
    return launch()->appBundleId;
}

bool AppProfile::experimental()
{
    return launch()->experimental;
}

Defaults& AppProfile::defaults()
{
    // The launch outlives every caller except across resetForTesting, which
    // tests call between cases.
    return *launch()->defaults;
}

Defaults& AppProfile::standardDefaults()
{
    return *launch()->standard;
}

QString AppProfile::mainDefaultsSuite()
{
    // Starts from the main identifier, not the running program's own: with profile "work", the
    // notifier also gets "org.tolva.calendar.profile.work".
    return defaultsDomain(mainBundleId(), name());
}

QString AppProfile::scoped(const QString& text, const QString& separator)
{
    const std::optional<QString> profile = name();
    if (!profile)
        return text;
    return text + separator + u"profile-"_s + *profile;
}

QString AppProfile::supportFolder()
{
    return folder(experimental() ? u"Tolva (Experimental)"_s : u"Tolva"_s);
}

QString AppProfile::keysFolder()
{
    // Unlike supportFolder(), this ignores experimental(), so the experimental and the release
    // application use the same keys folder for the same profile.
    return folder(u"Tolva"_s);
}

QString AppProfile::cacheFolder()
{
    return folder(QStandardPaths::GenericCacheLocation, experimental() ? u"Tolva (Experimental)"_s : u"Tolva"_s);
}

QString AppProfile::folder(const QString& name)
{
    return folder(QStandardPaths::GenericDataLocation, name);
}

QString AppProfile::folder(QStandardPaths::StandardLocation location, const QString& name)
{
    QString root = QStandardPaths::writableLocation(location);
    // Qt returns an empty path when it cannot determine the location; without the fallback the
    // folder would land at the file system's root, as "/Tolva".
    if (root.isEmpty())
        root = QDir::tempPath();
    return folder(root, name, AppProfile::name());
}

std::optional<QString> AppProfile::profileName(const QStringList& arguments)
{
    // Read as the rest of the launch reads the command line: after "--", or
    // as another option's value, "-profile" is no option.
    const std::optional<QString> given = LaunchArguments::read(arguments).profile;
    if (!given)
        return std::nullopt;

    QString cleaned;
    for (const QChar c : *given) {
        // The limit counts kept characters, not given ones: dropped characters before the fortieth
        // kept one use up none of it.
        if (cleaned.size() == kMaxNameLength)
            break;
        if (isNameCharacter(c))
            cleaned += c;
    }
    // Tested after cleaning, so "De fault!" also ends up as the default profile, as does a name
    // like ".." that loses every character. "my work" becomes "mywork".
    if (cleaned.isEmpty() || cleaned.compare(u"default"_s, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return cleaned;
}

QString AppProfile::appBundleId(const QString& bundleId)
{
    if (bundleId.endsWith(notifierSuffix()))
        return bundleId.chopped(notifierSuffix().size());
    return bundleId;
}

bool AppProfile::experimental(const QString& bundleId)
{
    // The notifier's suffix is removed first, so "org.tolva.calendar.experimental.notifier" counts
    // as experimental just as its application does.
    return appBundleId(bundleId) == mainBundleId() + u".experimental"_s;
}

// Only composes the path and creates nothing on disk: "/data", "Tolva" and "work" give
// "/data/Tolva/Profiles/work", and no profile gives "/data/Tolva".
QString AppProfile::folder(const QString& root, const QString& name, const std::optional<QString>& profile)
{
    QString path = root + u'/' + name;
    if (profile)
        path += u"/Profiles/"_s + *profile;
    return path;
}

QString AppProfile::defaultsDomain(const QString& bundleId, const std::optional<QString>& profile)
{
    if (!profile)
        return bundleId;
    return bundleId + u".profile."_s + *profile;
}

// References obtained earlier from defaults() or standardDefaults() belong to the replaced Launch
// and must be fetched again.
void AppProfile::resetForTesting(const QStringList& arguments, const QString& bundleId)
{
    QMutexLocker lock(&launchMutex());
    pendingBundleId() = bundleId;
    launchSlot() = makeLaunch(arguments, bundleId);
}
