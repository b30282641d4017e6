#include "base/Defaults.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDefaults : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Keys are used as given: separators of the file format stay inside one key.
    void keysWithSeparators_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("url") << u"notifiedUpTo.https://example.org/"_s;
        QTest::newRow("backslash") << u"a\\b"_s;
        QTest::newRow("escape lookalike") << u"a%2Fb"_s;
        QTest::newRow("percent") << u"100%"_s;
        QTest::newRow("non-ascii") << u"zeit.Grüße"_s;
    }

    void keysWithSeparators()
    {
        QFETCH(QString, key);
        const QString file = path(u"keys.conf"_s);
        QFile::remove(file);
        {
            Defaults defaults = Defaults::atPath(file);
            defaults.set(key, u"value"_s);
            defaults.set(u"plain"_s, u"other"_s);
        }
        Defaults reopened = Defaults::atPath(file);
        QCOMPARE(reopened.string(key), std::optional<QString>(u"value"_s));
        QVERIFY(reopened.keys().contains(key));
        QCOMPARE(reopened.keys().size(), 2);
        // "a/b" must not be read back as the escaped-looking "a%2Fb", nor the reverse.
        if (key == u"a%2Fb"_s)
            QVERIFY(!reopened.contains(u"a/b"_s));
        reopened.remove(key);
        QVERIFY(!reopened.contains(key));
        QVERIFY(reopened.contains(u"plain"_s));
    }

    // A date survives the file as a date; other values never read as dates.
    void typedValuesSurviveTheFile()
    {
        const QString file = path(u"typed.conf"_s);
        const QDateTime when(QDate(2024, 5, 3), QTime(9, 30, 0, 250), Qt::UTC);
        {
            Defaults defaults = Defaults::atPath(file);
            defaults.set(u"mark"_s, when);
            defaults.set(u"text"_s, u"2024-05-03T09:30:00Z"_s);
            defaults.set(u"flag"_s, true);
            defaults.set(u"count"_s, 42);
        }
        Defaults reopened = Defaults::atPath(file);
        QCOMPARE(reopened.date(u"mark"_s), std::optional<QDateTime>(when));
        QCOMPARE(reopened.date(u"text"_s), std::nullopt);
        QCOMPARE(reopened.string(u"mark"_s), std::nullopt);
        QCOMPARE(reopened.boolean(u"flag"_s), std::optional<bool>(true));
        QCOMPARE(reopened.integer(u"count"_s), std::optional<qint64>(42));
        QCOMPARE(reopened.integer(u"text"_s), std::nullopt);
        QCOMPARE(reopened.boolean(u"missing"_s), std::nullopt);
        QCOMPARE(reopened.string(u"missing"_s), std::nullopt);
    }

    // Copies share one store; a second store on the same file sees writes.
    void copiesAndOtherStoresAgree()
    {
        const QString file = path(u"shared.conf"_s);
        Defaults first = Defaults::atPath(file);
        Defaults copy = first;
        first.set(u"k"_s, u"1"_s);
        QCOMPARE(copy.string(u"k"_s), std::optional<QString>(u"1"_s));

        Defaults other = Defaults::atPath(file);
        other.sync();
        QCOMPARE(other.string(u"k"_s), std::optional<QString>(u"1"_s));
        QVERIFY(other.isWritable());
    }

    // A named domain lives in the user's configuration folder.
    void namedDomainFile()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        const Defaults defaults(u"org.example.profile.work"_s);
        QCOMPARE(defaults.fileName(), m_dir.path() + u"/Tolva/org.example.profile.work.conf"_s);
    }
};

QTEST_GUILESS_MAIN(TestDefaults)
#include "tst_Defaults.moc"
