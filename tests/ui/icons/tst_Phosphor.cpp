#include "TestMain.h"
#include "ui/controls/IconPicker.h"
#include "ui/icons/Phosphor.h"
#include "ui/icons/SystemSymbol.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The outline data a path shares with its copies (a QPainterPath holds
// nothing but the pointer to it): equal for a path and its copies, another
// for a path made again.
const void* iconPathData(const QPainterPath& path)
{
    static_assert(sizeof(QPainterPath) == sizeof(void*));
    const void* data = nullptr;
    std::memcpy(&data, &path, sizeof data);
    return data;
}

constexpr char square[] = "M0,0H256V256H0Z";

// Writes a set file into `dir` and points the set at it.
QString useSet(const QTemporaryDir& dir, const QByteArray& json)
{
    const QString path = dir.filePath(u"PhosphorIcons.json"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(json);
    file.close();
    Phosphor::resetForTesting(path);
    return path;
}

QByteArray setOf(const QStringList& names)
{
    QJsonObject set;
    for (const QString& name : names)
        set.insert(name, QString::fromLatin1(square));
    return QJsonDocument(set).toJson(QJsonDocument::Compact);
}

const QStringList someNames { u"heart"_s, u"calendar"_s, u"calendar-dots"_s, u"calendar-heart"_s, u"calendar-star"_s,
    u"calendar-x"_s, u"flag"_s, u"Heart-Capital"_s, u"tab\tname"_s, u"acorn"_s };

} // namespace

class TestPhosphor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Phosphor::resetForTesting(Phosphor::defaultFile()); }

    // The embedded set holds every name the application asks for.
    void embeddedSet()
    {
        if (!QFile::exists(Phosphor::defaultFile()))
            QSKIP("built without the fetched icon outlines");
        QVERIFY(Phosphor::names().size() > 1000);
        for (const QString& name : Phosphor::pinned())
            QVERIFY2(Phosphor::icon(name), qPrintable(name));
        QVERIFY(Phosphor::icon(u"bell"_s));
        for (const QString& symbol : SystemSymbol::names())
            QVERIFY2(SystemSymbol::icon(symbol), qPrintable(symbol));
        QVERIFY(!SystemSymbol::icon(u"no.such.symbol"));
    }

    // Names are sorted by code point; searches split at spaces and hyphens only.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found"); // empty: every name; "-": none
        QTest::newRow("empty") << u""_s << QStringList {};
        QTest::newRow("spaces and hyphens only") << u" - -"_s << QStringList {};
        QTest::newRow("capitals") << u"HEART"_s << QStringList { u"calendar-heart"_s, u"heart"_s };
        QTest::newRow("two words") << u"calendar heart"_s << QStringList { u"calendar-heart"_s };
        QTest::newRow("either order, hyphen") << u"heart-calendar"_s << QStringList { u"calendar-heart"_s };
        QTest::newRow("stored capitals match only lower-case letters") << u"heart-capital"_s << QStringList { u"-"_s };
        QTest::newRow("lower-case part of a capitalised name")
            << u"eart-apital"_s << QStringList { u"Heart-Capital"_s };
        QTest::newRow("tab does not split") << u"tab\tname"_s << QStringList { u"tab\tname"_s };
        QTest::newRow("no match") << u"zebra"_s << QStringList { u"-"_s };
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        useSet(dir, setOf(someNames));
        const QStringList all = Phosphor::names();
        QCOMPARE(all.first(), u"Heart-Capital"_s);
        QVERIFY(all.indexOf(u"calendar"_s) < all.indexOf(u"calendar-dots"_s));
        QVERIFY(all.indexOf(u"calendar-dots"_s) < all.indexOf(u"calendar-heart"_s));
        const QStringList expected = found == QStringList { u"-"_s } ? QStringList {} : found.isEmpty() ? all : found;
        QCOMPARE(Phosphor::search(query), expected);
    }

    // Each icon is parsed once; absent names and no name give nothing.
    void iconCache()
    {
        QTemporaryDir dir;
        useSet(dir, setOf(someNames));
        QVERIFY(!Phosphor::icon(std::nullopt));
        QVERIFY(!Phosphor::icon(u"missing"_s));
        QVERIFY(!Phosphor::icon(u"missing"_s));
        const std::optional<Icon> first = Phosphor::icon(u"heart"_s);
        const std::optional<Icon> second = Phosphor::icon(u"heart"_s);
        QVERIFY(first && second);
        QVERIFY(*first == *second);
        QCOMPARE(first->box, 256.0);
        QCOMPARE(first->path.boundingRect(), QRectF(0, 0, 256, 256));
        // The second is the kept parse itself, not a parse again.
        QCOMPARE(iconPathData(second->path), iconPathData(first->path));
        QCOMPARE(iconPathData(Phosphor::icon(u"heart"_s)->path), iconPathData(first->path));
        QCOMPARE(Phosphor::parsedNames(), QStringList { u"heart"_s });
    }

    // The set read on the thread pool is the one a first use meets, whether the
    // use comes while the read runs or after it; the read parses no icon.
    void readAhead()
    {
        QTemporaryDir dir;
        QStringList many = someNames;
        for (int i = 0; i < 3000; ++i)
            many.append(u"name-%1"_s.arg(i));
        useSet(dir, setOf(many));
        Phosphor::readAhead();
        const std::optional<Icon> heart = Phosphor::icon(u"heart"_s);
        QVERIFY(heart);
        QCOMPARE(Phosphor::names().size(), many.size());
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(Phosphor::parsedNames(), QStringList { u"heart"_s });
        // Once read, a second read ahead reads nothing again.
        QFile::remove(dir.filePath(u"PhosphorIcons.json"_s));
        Phosphor::readAhead();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
        QCOMPARE(Phosphor::names().size(), many.size());
        QVERIFY(Phosphor::icon(u"name-2999"_s));
    }

    // A missing or malformed file gives an empty set and a warning.
    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("write");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("{\"heart\":") << true;
        QTest::newRow("top is an array") << QByteArray("[\"heart\"]") << true;
        QTest::newRow("a number among strings") << QByteArray("{\"heart\":\"M0,0Z\",\"flag\":3}") << true;
        QTest::newRow("null value") << QByteArray("{\"heart\":null}") << true;
        QTest::newRow("a raw control character") << QByteArray("{\"tab\tname\":\"M0,0Z\"}") << true;
    }

    void brokenFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, write);
        QTemporaryDir dir;
        if (write)
            useSet(dir, json);
        else
            Phosphor::resetForTesting(dir.filePath(u"absent.json"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The named icon set .* no named icons"_s));
        QVERIFY(Phosphor::names().isEmpty());
        QVERIFY(Phosphor::search(u"heart"_s).isEmpty());
        QVERIFY(Phosphor::search(u""_s).isEmpty());
        QVERIFY(!Phosphor::icon(u"heart"_s));
    }

    // The picker lists the pinned names, a divider and the rest; clicks report or clear.
    void picker()
    {
        QTemporaryDir dir;
        useSet(dir, setOf(someNames));
        IconPicker picker(u"heart"_s, Qt::red);
        picker.show();
        QCOMPARE(picker.width(), 308);
        QCOMPARE(picker.pinnedSection(), Phosphor::pinned());
        QVERIFY(picker.showsDivider());
        const QStringList other = picker.otherSection();
        QVERIFY(!other.contains(u"heart"_s) && other.contains(u"acorn"_s));

        QList<std::optional<QString>> chosen;
        connect(&picker, &IconPicker::chosen, [&](const std::optional<QString>& n) { chosen.append(n); });
        QTest::mouseClick(picker.gridArea(), Qt::LeftButton, {}, picker.cellRect(u"heart"_s)->center());
        QTest::mouseClick(picker.gridArea(), Qt::LeftButton, {}, picker.cellRect(u"flag"_s)->center());
        // A pinned name the set lacks is still listed and still reported.
        QTest::mouseClick(picker.gridArea(), Qt::LeftButton, {}, picker.cellRect(u"briefcase"_s)->center());
        QCOMPARE(chosen, (QList<std::optional<QString>> { std::nullopt, u"flag"_s, u"briefcase"_s }));
        QCOMPARE(picker.selected(), std::optional<QString>(u"heart"_s));

        picker.setQuery(u"heart"_s);
        QCOMPARE(picker.pinnedSection(), QStringList({ u"calendar-heart"_s, u"heart"_s }));
        QCOMPARE(picker.otherSection(), QStringList());
        QVERIFY(!picker.showsDivider());
        picker.setQuery(u"   "_s);
        QCOMPARE(picker.pinnedSection(),
            QStringList(
                { u"calendar"_s, u"calendar-star"_s, u"calendar-dots"_s, u"calendar-heart"_s, u"heart"_s, u"flag"_s }));
        picker.setQuery(u"zebra"_s);
        QVERIFY(picker.pinnedSection().isEmpty() && picker.otherSection().isEmpty());
        QCOMPARE(picker.gridArea()->height(), 0);
    }
};

TOLVA_TEST_MAIN(TestPhosphor)
#include "tst_Phosphor.moc"
