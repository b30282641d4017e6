// The reading of which model section calls which (SectionCalls.h), on the
// small model of fake sources in sectionfloors/ and on the model itself.
#include "SectionCalls.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

class TestSectionFloors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsCalls_data();
    void readsCalls();
    void readsNoOtherCall();
    void findsCycles_data();
    void findsCycles();
    void printsTheGraph();
    void readsTheModel();
};

namespace {

QString fixture()
{
    return QStringLiteral(TOLVA_SOURCE_DIR "/tests/model/sectionfloors");
}

/// The calls of one edge by file.
QMap<QString, int> byFile(const sectioncalls::Graph& graph, const QString& from, const QString& to)
{
    QMap<QString, int> files;
    for (const QString& site : graph.sites.value({ from, to }))
        ++files[site.section(u':', 0, 0)];
    return files;
}

using Files = QMap<QString, int>;
/// Files (name, text) added to a copy of the fake model.
using Extra = QList<std::pair<QString, QString>>;

/// The fake model copied into `dir`, with `extra` files beside it.
bool copyWith(const QTemporaryDir& dir, const Extra& extra)
{
    const QDir from(fixture());
    for (const QString& name : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(name), dir.filePath(name)))
            return false;
    for (const auto& [name, text] : extra) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return false;
    }
    return true;
}

} // namespace

// Each way of reaching another section counts, by the file it is in; what
// only looks like a call (comments, literals, another receiver, a type, a
// definition, a name out of its block) does not.
void TestSectionFloors::readsCalls_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<Files>("files");
    // BetaSection.cpp: a function's model parameter (2), a guarded model in a
    // lambda and a scope (2), a static member (1); Lookup.cpp, a helper of
    // Beta's header (1).
    QTest::newRow("beta calls alpha") << u"BetaSection"_s << u"AlphaSection"_s
                                      << Files { { u"BetaSection.cpp"_s, 5 }, { u"Lookup.cpp"_s, 1 } };
    // GammaSection.cpp: core() (1), a name set from an accessor used twice
    // (2), one never used (1), a member (1); GammaSection+Later.cpp: the
    // member from the header (1), a lambda's capture (1), a typed parameter
    // used twice (2).
    QTest::newRow("gamma calls beta") << u"GammaSection"_s << u"BetaSection"_s
                                      << Files { { u"GammaSection.cpp"_s, 5 }, { u"GammaSection+Later.cpp"_s, 4 } };
    // A helper only Gamma includes (1), the helper Beta and Gamma share (1).
    QTest::newRow("gamma calls alpha") << u"GammaSection"_s << u"AlphaSection"_s
                                       << Files { { u"GammaHelper.cpp"_s, 1 }, { u"Lookup.cpp"_s, 1 } };
    // The core's bare and `this->` accessors.
    QTest::newRow("the core calls gamma")
        << u"CalendarModel"_s << u"GammaSection"_s << Files { { u"CalendarModel+Reload.cpp"_s, 1 } };
    QTest::newRow("the core calls beta") << u"CalendarModel"_s << u"BetaSection"_s
                                         << Files { { u"CalendarModel+Reload.cpp"_s, 1 } };
}

void TestSectionFloors::readsCalls()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(Files, files);
    const sectioncalls::Graph graph = sectioncalls::read(fixture());
    QCOMPARE(byFile(graph, from, to), files);
    int total = 0;
    for (const int calls : files)
        total += calls;
    QCOMPARE(graph.calls.value({ from, to }), total);
}

void TestSectionFloors::readsNoOtherCall()
{
    const sectioncalls::Graph graph = sectioncalls::read(fixture());
    QCOMPARE(
        graph.sections, (QStringList { u"AlphaSection"_s, u"BetaSection"_s, u"DeltaSection"_s, u"GammaSection"_s }));
    QCOMPARE(graph.accessors.value(u"beta"_s), u"BetaSection"_s);
    const QList<sectioncalls::Edge> edges { { u"BetaSection"_s, u"AlphaSection"_s },
        { u"CalendarModel"_s, u"BetaSection"_s }, { u"CalendarModel"_s, u"GammaSection"_s },
        { u"GammaSection"_s, u"AlphaSection"_s }, { u"GammaSection"_s, u"BetaSection"_s } };
    QCOMPARE(graph.calls.keys(), edges);
    // Whose the helpers are: Gamma's alone, Beta's and Gamma's, nobody's.
    QCOMPARE(graph.owners.value(u"GammaHelper.cpp"_s), QSet<QString> { u"GammaSection"_s });
    QCOMPARE(graph.owners.value(u"Lookup.cpp"_s), (QSet<QString> { u"BetaSection"_s, u"GammaSection"_s }));
    QVERIFY(graph.owners.value(u"Finder.cpp"_s).isEmpty());
    QCOMPARE(graph.loose, QStringList { u"Finder.cpp:7 GammaSection"_s });
    QVERIFY(sectioncalls::cycles(graph).isEmpty());
    QVERIFY(sectioncalls::cycleReport(graph).isEmpty());
}

// A call back down the floors closes a cycle: the report names its sections,
// one cycle through them and every edge among them. The core calling a
// section, or a section itself, is none.
void TestSectionFloors::findsCycles_data()
{
    QTest::addColumn<Extra>("extra");
    QTest::addColumn<QList<QStringList>>("groups");
    QTest::addColumn<QStringList>("cycle");
    QTest::addColumn<QStringList>("edges");

    QTest::newRow("alpha calls gamma back") << Extra { { u"AlphaSection+Back.cpp"_s,
        u"#include \"model/CalendarModel.h\"\nvoid AlphaSection::back()\n{\n    core().gamma().draw();\n}\n"_s } }
                                            << QList<QStringList> { { u"AlphaSection"_s, u"BetaSection"_s,
                                                   u"GammaSection"_s } }
                                            << QStringList { u"AlphaSection"_s, u"GammaSection"_s, u"AlphaSection"_s }
                                            << QStringList { u"AlphaSection -> GammaSection: 1"_s,
                                                   u"BetaSection -> AlphaSection: 6"_s,
                                                   u"GammaSection -> AlphaSection: 2"_s,
                                                   u"GammaSection -> BetaSection: 9"_s };
    QTest::newRow("beta and delta call each other")
        << Extra { { u"BetaSection+Up.cpp"_s,
                       u"void BetaSection::up(DeltaSection& delta)\n{\n    delta.rest();\n}\n"_s },
               { u"DeltaSection.cpp"_s,
                   u"void DeltaSection::rest()\n{\n    auto* self = &core();\n    "
                   u"if (self)\n        self->beta().show();\n}\n"_s } }
        << QList<QStringList> { { u"BetaSection"_s, u"DeltaSection"_s } }
        << QStringList { u"BetaSection"_s, u"DeltaSection"_s, u"BetaSection"_s }
        << QStringList { u"BetaSection -> DeltaSection: 1"_s, u"DeltaSection -> BetaSection: 1"_s };
    QTest::newRow("a section calls itself, the core calls alpha")
        << Extra { { u"BetaSection+Self.cpp"_s, u"void BetaSection::again()\n{\n    core().beta().show();\n}\n"_s },
               { u"CalendarModel+More.cpp"_s, u"void CalendarModel::more()\n{\n    alpha().find();\n}\n"_s } }
        << QList<QStringList> {} << QStringList {} << QStringList {};
}

void TestSectionFloors::findsCycles()
{
    QFETCH(Extra, extra);
    QFETCH(QList<QStringList>, groups);
    QFETCH(QStringList, cycle);
    QFETCH(QStringList, edges);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyWith(dir, extra));
    const sectioncalls::Graph graph = sectioncalls::read(dir.path());
    QCOMPARE(sectioncalls::cycles(graph), groups);
    const QString report = sectioncalls::cycleReport(graph);
    QCOMPARE(report.isEmpty(), groups.isEmpty());
    if (groups.isEmpty())
        return;
    QCOMPARE(sectioncalls::shortestCycle(graph, groups.first()), cycle);
    QVERIFY2(report.contains(cycle.join(u" -> "_s)), qPrintable(report));
    for (const QString& edge : edges)
        QVERIFY2(report.contains(u"    "_s + edge + u'\n'), qPrintable(edge + u"\n"_s + report));
    // The report lists the group's edges and no others.
    const QStringList lines = report.split(u'\n');
    QCOMPARE(
        std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) { return line.startsWith(u"    "_s); }),
        edges.size());
}

void TestSectionFloors::printsTheGraph()
{
    const sectioncalls::Graph graph = sectioncalls::read(fixture());
    const QString text = sectioncalls::text(graph);
    QVERIFY2(text.contains(u"  GammaSection -> AlphaSection (2), BetaSection (9)\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"  DeltaSection -> nothing\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"  CalendarModel -> BetaSection (1), GammaSection (1)\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"  Lookup: BetaSection, GammaSection\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"No call cycle among the sections.\n"_s), qPrintable(text));
    const QString dot = sectioncalls::dot(graph);
    QVERIFY2(dot.contains(u"  \"GammaSection\" -> \"BetaSection\" [label=\"9\"];\n"_s), qPrintable(dot));
    QVERIFY2(!dot.contains(u"CalendarModel"_s), qPrintable(dot));
}

// The model's own sources read as they should: every accessor's section has
// its files, and each plain `core().y()` of a section's own files is in the
// graph (what the check of the floors counts on).
void TestSectionFloors::readsTheModel()
{
    const QString folder = QStringLiteral(TOLVA_SOURCE_DIR "/src/model");
    const sectioncalls::Graph graph = sectioncalls::read(folder);
    QVERIFY(graph.sections.size() >= 2);
    for (const QString& section : graph.sections) {
        QVERIFY2(graph.owners.contains(section + u".h"_s), qPrintable(section));
        QCOMPARE(graph.owners.value(section + u".h"_s), QSet<QString> { section });
    }
    static const QRegularExpression plain(u"\\bcore\\(\\)\\.([a-z][A-Za-z0-9_]*)\\(\\)"_s);
    const QDir dir(folder);
    int checked = 0;
    for (const QString& file : dir.entryList({ u"*Section.cpp"_s, u"*Section+*.cpp"_s }, QDir::Files)) {
        const QString section = file.section(QRegularExpression(u"[+.]"_s), 0, 0);
        if (!graph.sections.contains(section))
            continue;
        QFile source(dir.filePath(file));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString line = lines[n].section(u"//"_s, 0, 0);
            for (auto match = plain.globalMatch(line); match.hasNext();) {
                const QString callee = graph.accessors.value(match.next().captured(1));
                if (callee.isEmpty() || callee == section)
                    continue;
                ++checked;
                QVERIFY2(graph.calls.value({ section, callee }) > 0,
                    qPrintable(u"%1:%2 calls %3, not in the graph"_s.arg(file).arg(n + 1).arg(callee)));
            }
        }
    }
    QVERIFY(checked > 0);
}

TOLVA_TEST_GUILESS_MAIN(TestSectionFloors)
#include "tst_SectionFloors.moc"
