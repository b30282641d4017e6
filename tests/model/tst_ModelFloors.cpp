// The model's sections stand on floors: none calls, through any chain of
// calls, back into itself. Reads src/model (SectionCalls.h says what counts
// as a call) and fails with every cycle, its sections and edges.
//
// TOLVA_SECTION_GRAPH=text (or =dot, for Graphviz) prints the whole graph
// first, for the architecture notes; =sites lists where each edge's calls are:
//     TOLVA_SECTION_GRAPH=text build/tests/model/tst_sectionfloors TestModelFloors
#include "SectionCalls.h"
#include "TestMain.h"

#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

class TestModelFloors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noCallCycle();
    void callsOnlyWhatItIsGiven();
    void marksCallNoSection();
};

void TestModelFloors::noCallCycle()
{
    const sectioncalls::Graph graph = sectioncalls::read(QStringLiteral(TOLVA_SOURCE_DIR "/src/model"));
    QVERIFY(!graph.sections.isEmpty());
    const QString asked = qEnvironmentVariable("TOLVA_SECTION_GRAPH");
    if (asked == u"text"_s || asked == u"dot"_s) {
        const QString shown = asked == u"dot"_s ? sectioncalls::dot(graph) : sectioncalls::text(graph);
        std::fputs(shown.toUtf8().constData(), stdout);
        std::fflush(stdout);
    } else if (asked == u"sites"_s) {
        for (auto it = graph.sites.cbegin(); it != graph.sites.cend(); ++it) {
            const QString line
                = it.key().first + u" -> "_s + it.key().second + u": "_s + it.value().join(u", "_s) + u'\n';
            std::fputs(line.toUtf8().constData(), stdout);
        }
        std::fflush(stdout);
    }
    const QString report = sectioncalls::cycleReport(graph);
    QVERIFY2(report.isEmpty(), qPrintable(u"\n"_s + report));
}

// Each section is handed the sections it calls as it is made and calls them
// through the members it keeps them in: none reaches another through `core()`
// (a guarded model or a scope kept for later still may, as SectionCalls.h
// counts them).
void TestModelFloors::callsOnlyWhatItIsGiven()
{
    const sectioncalls::Graph graph = sectioncalls::read(QStringLiteral(TOLVA_SOURCE_DIR "/src/model"));
    QVERIFY(!graph.sections.isEmpty());
    QVERIFY2(graph.throughCore.isEmpty(), qPrintable(u"\n"_s + graph.throughCore.join(u'\n')));
}

// Marking calls no section: every setter of the core and every section's
// `mark` go through `markChanged`, so a section it called would be called by
// the sections below it too. What a mark changes in the sections above is
// theirs to follow (`followMarks`), or to check when they read it
// (`markStamp`).
void TestModelFloors::marksCallNoSection()
{
    const sectioncalls::Graph graph = sectioncalls::read(QStringLiteral(TOLVA_SOURCE_DIR "/src/model"));
    QVERIFY(graph.methodCalls.contains(u"markChanged"_s));
    const QSet<QString> reached = graph.methodReach.value(u"markChanged"_s);
    QVERIFY2(reached.isEmpty(), qPrintable(QStringList(reached.cbegin(), reached.cend()).join(u", "_s)));
}

TOLVA_TEST_GUILESS_MAIN(TestModelFloors)
#include "tst_ModelFloors.moc"
