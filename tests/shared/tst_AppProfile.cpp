/*
 * Checks how the command line and the bundle identifier turn into a profile name, settings files
 * and folders, and how the client identifier is kept per profile. The XDG folders are moved into a
 * temporary home before the first test, and the expected paths are built from that same home.
 * AppProfile holds its state statically, so the tests that depend on the current profile begin
 * with resetForTesting(), giving it a made command line and identifier.
 */
#include "TestMain.h"
#include "shared/AppProfile.h"
#include "shared/TolvaNotify.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Puts a program path in front, because profileName() does not read the first entry as an option.
QStringList launchWith(const QStringList& arguments)
{
    return QStringList { u"/usr/bin/tolva"_s } + arguments;
}

} // namespace

// Qt Test calls the private slots in turn. A slot ending in "_data" fills a table, and the slot
// with the same name without that ending runs once for each row.
class TestAppProfile : public QObject {
    Q_OBJECT

private:
    // The folder and what the tests wrote in it are removed when the test object is destroyed.
    QTemporaryDir m_home;

    QString main() const { return AppProfile::mainBundleId(); }

private Q_SLOTS:
    // Qt Test runs this once before the other slots, so the variables are in place when the first
    // path is computed.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", m_home.filePath(u"cache"_s).toUtf8());
    }

    // The profile is the first "-profile" value, cleaned to [A-Za-z0-9_-]{1,40}.
    void profileName_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // The empty text stands for "no profile" and is turned into nullopt by the test itself.
        QTest::addColumn<QString>("name"); // empty: the default profile

        const QString fifty = QString(50, u'a');
        QTest::newRow("absent") << QStringList {} << QString();
        QTest::newRow("last argument") << QStringList { u"-profile"_s } << QString();
        QTest::newRow("plain") << QStringList { u"-profile"_s, u"work"_s } << u"work"_s;
        QTest::newRow("case kept") << QStringList { u"-profile"_s, u"Work"_s } << u"Work"_s;
        // The word "default" means the default profile in any mix of case, though other names keep
        // their case.
        QTest::newRow("default") << QStringList { u"-profile"_s, u"default"_s } << QString();
        QTest::newRow("Default") << QStringList { u"-profile"_s, u"Default"_s } << QString();
        QTest::newRow("DEFAULT") << QStringList { u"-profile"_s, u"DEFAULT"_s } << QString();
        // The space, the slash and the dot are dropped and the rest closes up: "a b/c.d" gives
        // "abcd".
        QTest::newRow("cleaned") << QStringList { u"-profile"_s, u"a b/c.d"_s } << u"abcd"_s;
        // The check for "default" comes after the cleaning: "de.fault" loses its dot and then
        // matches.
        QTest::newRow("cleaned to default") << QStringList { u"-profile"_s, u"de.fault"_s } << QString();
        // Letters outside ASCII are dropped too; a value with nothing left counts as no profile.
        QTest::newRow("nothing left") << QStringList { u"-profile"_s, u"é"_s } << QString();
        QTest::newRow("dashes and underscores") << QStringList { u"-profile"_s, u"-_x9"_s } << u"-_x9"_s;
        QTest::newRow("fifty letters") << QStringList { u"-profile"_s, fifty } << QString(40, u'a');
        // Cleaning 48 characters leaves 45, which are cut to 40. Cutting first would leave only
        // 37, since three of the first 40 are "../".
        QTest::newRow("cut after cleaning")
            << QStringList { u"-profile"_s, u"../"_s + QString(45, u'b') } << QString(40, u'b');
        QTest::newRow("first wins") << QStringList { u"-profile"_s, u"work"_s, u"-profile"_s, u"home"_s } << u"work"_s;
        QTest::newRow("case-sensitive option") << QStringList { u"-Profile"_s, u"work"_s } << QString();
        QTest::newRow("double dash") << QStringList { u"--profile"_s, u"work"_s } << QString();
        QTest::newRow("value after other args") << QStringList { u"-v"_s, u"-profile"_s, u"x"_s } << u"x"_s;
        QTest::newRow("after a file") << QStringList { u"a.ics"_s, u"-profile"_s, u"x"_s } << u"x"_s;
        // The command line's one reading: after "--" every argument is a
        // file, and an option's value is no option.
        QTest::newRow("after --") << QStringList { u"--"_s, u"-profile"_s, u"work"_s } << QString();
        // "-OVState" takes the next argument as its value, so "-profile" is used up here and
        // "work" names no profile.
        QTest::newRow("the launch state's value")
            << QStringList { u"-OVState"_s, u"-profile"_s, u"work"_s } << QString();
        // The second "-profile" is the value of the first. Dashes and letters pass the cleaning,
        // so it becomes the name as it stands.
        QTest::newRow("the value of the first")
            << QStringList { u"-profile"_s, u"-profile"_s, u"work"_s } << u"-profile"_s;
        // Read as a value, "--" does not end the options; it is the name, and the later "work"
        // loses because the first option wins.
        QTest::newRow("-- as its value") << QStringList { u"-profile"_s, u"--"_s, u"-profile"_s, u"work"_s } << u"--"_s;
    }

    void profileName()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        const std::optional<QString> expected = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        QCOMPARE(AppProfile::profileName(launchWith(arguments)), expected);
    }

    // The program's own name is never read as the option.
    void programPathIsNotAnOption() { QCOMPARE(AppProfile::profileName({ u"-profile"_s, u"x"_s }), std::nullopt); }

    // One trailing ".notifier" is removed; experimental is main + ".experimental".
    void bundleIds_data()
    {
        QTest::addColumn<QString>("bundleId");
        QTest::addColumn<QString>("app");
        QTest::addColumn<bool>("experimental");

        const QString m = AppProfile::mainBundleId();
        QTest::newRow("main") << m << m << false;
        QTest::newRow("notifier") << m + u".notifier"_s << m << false;
        QTest::newRow("experimental") << m + u".experimental"_s << m + u".experimental"_s << true;
        // The notifier suffix goes first; what remains ends in ".experimental", so the notifier of
        // an experimental build counts as experimental too.
        QTest::newRow("experimental notifier") << m + u".experimental.notifier"_s << m + u".experimental"_s << true;
        QTest::newRow("one suffix removed") << u"x.notifier.notifier"_s << u"x.notifier"_s << false;
        QTest::newRow("suffix in the middle") << u"x.notifier.y"_s << u"x.notifier.y"_s << false;
    }

    void bundleIds()
    {
        QFETCH(QString, bundleId);
        QFETCH(QString, app);
        QFETCH(bool, experimental);
        QCOMPARE(AppProfile::appBundleId(bundleId), app);
        QCOMPARE(AppProfile::experimental(bundleId), experimental);
    }

    // The default profile: names unchanged, folders directly under the data folder.
    void defaultProfile()
    {
        // Starts from a known state, so the result does not depend on which tests ran before.
        AppProfile::resetForTesting(launchWith({}), QString());
        QCOMPARE(AppProfile::name(), std::nullopt);
        QCOMPARE(AppProfile::bundleId(), main());
        QCOMPARE(AppProfile::scoped(u"People"_s), u"People"_s);
        QCOMPARE(AppProfile::mainDefaultsSuite(), main());
        const QString data = m_home.filePath(u"data"_s);
        QCOMPARE(AppProfile::supportFolder(), data + u"/Tolva"_s);
        QCOMPARE(AppProfile::keysFolder(), data + u"/Tolva"_s);
        // What is made again from the server goes to the cache folder.
        QCOMPARE(AppProfile::cacheFolder(), m_home.filePath(u"cache"_s) + u"/Tolva"_s);
        QCOMPARE(AppProfile::defaults().fileName(), m_home.filePath(u"config/Tolva/"_s) + main() + u".conf"_s);
        QVERIFY(!QFileInfo::exists(AppProfile::supportFolder())); // computing a folder creates none
        // Without a profile both calls lead to the same settings, so a value written through one
        // is read through the other.
        AppProfile::standardDefaults().set(u"OVState"_s, u"week"_s);
        QCOMPARE(AppProfile::defaults().string(u"OVState"_s), std::optional<QString>(u"week"_s));
    }

    // A named profile in an experimental notifier: suites on the program's own
    // identifier, folders under "Profiles", keys shared with the release build.
    void namedProfileInExperimentalNotifier()
    {
        const QString own = main() + u".experimental.notifier"_s;
        // The capital letter in "Work" must survive into each suite and folder name below.
        AppProfile::resetForTesting(launchWith({ u"-profile"_s, u"Work"_s }), own);
        QCOMPARE(AppProfile::name(), std::optional<QString>(u"Work"_s));
        QCOMPARE(AppProfile::appBundleId(), main() + u".experimental"_s);
        QVERIFY(AppProfile::experimental());
        QCOMPARE(AppProfile::scoped(u"People"_s), u"People.profile-Work"_s);
        // The second argument replaces the dot that otherwise joins the name and the profile part.
        QCOMPARE(AppProfile::scoped(u"Frame"_s, u" "_s), u"Frame profile-Work"_s);
        // Built on the main identifier, not on the running program's own, so an experimental
        // notifier still names the main program's suite.
        QCOMPARE(AppProfile::mainDefaultsSuite(), main() + u".profile.Work"_s);
        // defaults() belongs to the profile and adds ".profile.Work" to the program's identifier;
        // standardDefaults() stays on the plain identifier even when a profile is set.
        QVERIFY(AppProfile::defaults().fileName().endsWith(u"/Tolva/"_s + own + u".profile.Work.conf"_s));
        QVERIFY(AppProfile::standardDefaults().fileName().endsWith(u"/Tolva/"_s + own + u".conf"_s));
        const QString data = m_home.filePath(u"data"_s);
        // The support and cache folders carry "(Experimental)" and the keys folder does not, yet
        // all three end in the profile's own subfolder.
        QCOMPARE(AppProfile::supportFolder(), data + u"/Tolva (Experimental)/Profiles/Work"_s);
        QCOMPARE(AppProfile::keysFolder(), data + u"/Tolva/Profiles/Work"_s);
        QCOMPARE(AppProfile::cacheFolder(), m_home.filePath(u"cache"_s) + u"/Tolva (Experimental)/Profiles/Work"_s);
    }

    // A made identifier is an upper-case canonical UUID, kept across runs and
    // separate per profile; a stored text is used unchanged, even when empty.
    void clientId()
    {
        // The fixed 4 is the UUID version for random identifiers, and 8, 9, A or B marks the
        // variant. Lower-case letters do not match.
        const QRegularExpression canonical(u"^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"_s);

        AppProfile::resetForTesting(launchWith({ u"-profile"_s, u"one"_s }), QString());
        // This first call has to make the identifier and store it; the calls after it must find
        // the stored one.
        const QString first = TolvaNotify::clientId();
        QVERIFY2(canonical.match(first).hasMatch(), qPrintable(first));
        QCOMPARE(TolvaNotify::clientId(), first);

        AppProfile::resetForTesting(launchWith({ u"-profile"_s, u"one"_s }), QString()); // a second run
        QCOMPARE(TolvaNotify::clientId(), first);

        // Another profile has its own settings, so a new identifier is made instead of reusing the
        // first.
        AppProfile::resetForTesting(launchWith({ u"-profile"_s, u"two"_s }), QString());
        const QString second = TolvaNotify::clientId();
        QVERIFY(canonical.match(second).hasMatch());
        QVERIFY(second != first);

        // Settings handed over explicitly are used in place of the current profile's, so this part
        // does not touch profile "two".
        Defaults defaults = Defaults::atPath(m_home.filePath(u"given.conf"_s));
        defaults.set(u"ovClientId"_s, QString());
        QCOMPARE(TolvaNotify::clientId(defaults), QString());
        defaults.set(u"ovClientId"_s, u"not-a-uuid"_s);
        QCOMPARE(TolvaNotify::clientId(defaults), u"not-a-uuid"_s);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below, after the
// class is complete.
TOLVA_TEST_GUILESS_MAIN(TestAppProfile)
#include "tst_AppProfile.moc"
