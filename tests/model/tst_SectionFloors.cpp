// The reading of which model section calls which (SectionCalls.h), on the
// small model of fake sources in sectionfloors/ and on the model itself.
#include "SectionCalls.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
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
    void readsHeldSections_data();
    void readsHeldSections();
    void findsCycles_data();
    void findsCycles();
    void followsTheCoresMethods_data();
    void followsTheCoresMethods();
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

/// The fake model's Alpha holding a handler of `type`, set by `setFound`.
QString alphaHolding(const QString& type)
{
    return u"#pragma once\n\n#include \"model/ModelSection.h\"\n\n#include <functional>\n\n"
           u"class AlphaSection : public ModelSection {\npublic:\n    using Found = std::function<void()>;\n"
           u"    static int draftId();\n    void find();\n    int count() const { return 1; }\n    void found();\n"
           u"    void setFound(%1 found) { m_found = std::move(found); }\n    void forget() { m_found = nullptr; }\n\nprivate:\n    %1 m_found;\n};\n"_s
               .arg(type);
}

/// The sections' base: marks, followers of marks and parts of the refresh,
/// kept by the core.
const QString base = u"#pragma once\n\nclass ModelSection {\nprotected:\n    void mark(ModelChanges changes) const;\n"
                     u"    void followMarks(ModelChanges fields, std::function<void(ModelChanges)> action) const;\n"
                     u"    void followRefresh(std::function<void()> forget, std::function<void()> read) const;\n\n"
                     u"private:\n    CalendarModel& m_core;\n};\n"_s;
const QString baseSource
    = u"#include \"model/ModelSection.h\"\n\n#include \"model/CalendarModel.h\"\n\n"
      u"void ModelSection::mark(ModelChanges changes) const\n{\n    m_core.markChanged(changes);\n}\n\n"
      u"void ModelSection::followMarks(ModelChanges fields, std::function<void(ModelChanges)> action) const\n"
      u"{\n    m_core.m_followers.push_back({ fields, std::move(action) });\n}\n\n"
      u"void ModelSection::followRefresh(std::function<void()> forget, std::function<void()> read) const\n"
      u"{\n    m_core.m_refreshParts.push_back({ std::move(forget), std::move(read) });\n}\n"_s;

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

// A section is handed the sections it calls as it is made and keeps them in
// reference members: their uses count in every file of the section, like any
// member's. A section's own file reaching another through `core()` is listed
// as well (one it was not given); its own accessor, a helper's model and the
// core's calls are not.
void TestSectionFloors::readsHeldSections_data()
{
    QTest::addColumn<Extra>("extra");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("throughCore");

    const QString header = u"#pragma once\n\n#include \"model/ModelSection.h\"\n#include \"model/ModelSections.h\"\n\n"
                           u"class DeltaSection : public ModelSection {\npublic:\n"
                           u"    DeltaSection(CalendarModel& core, AlphaSection& alpha);\n    void rest();\n"
                           u"    void more();\n\nprivate:\n    AlphaSection& m_alpha;\n};\n"_s;
    const QString made = u"DeltaSection::DeltaSection(CalendarModel& core, AlphaSection& alpha)\n"
                         u"    : ModelSection(core)\n    , m_alpha(alpha)\n{\n}\n"_s;
    QTest::newRow("a held section, in every file")
        << Extra { { u"DeltaSection.h"_s, header },
               { u"DeltaSection.cpp"_s,
                   made + u"void DeltaSection::rest()\n{\n    m_alpha.find();\n    m_alpha.count();\n}\n"_s },
               { u"DeltaSection+More.cpp"_s, u"void DeltaSection::more()\n{\n    m_alpha.find();\n}\n"_s } }
        << Files { { u"DeltaSection.cpp"_s, 2 }, { u"DeltaSection+More.cpp"_s, 1 } } << QStringList {};
    // The constructor's parameter is a section too, in its body.
    QTest::newRow("the handed section in the constructor") << Extra { { u"DeltaSection.h"_s, header },
        { u"DeltaSection.cpp"_s,
            u"DeltaSection::DeltaSection(CalendarModel& core, AlphaSection& alpha)\n"
            u"    : ModelSection(core)\n    , m_alpha(alpha)\n{\n    alpha.find();\n}\n"_s } }
                                                           << Files { { u"DeltaSection.cpp"_s, 1 } } << QStringList {};
    QTest::newRow("sections reached through core()")
        << Extra { { u"DeltaSection.h"_s, header },
               { u"DeltaSection.cpp"_s,
                   made
                       + u"void DeltaSection::rest()\n{\n    core().alpha().find();\n    this->core().gamma().draw();\n"
                         u"    core().delta().rest();\n    m_alpha.count();\n}\n"_s } }
        << Files { { u"DeltaSection.cpp"_s, 2 } }
        << QStringList { u"DeltaSection.cpp:8 AlphaSection"_s, u"DeltaSection.cpp:9 GammaSection"_s };
    // A local reference to the core is the core; a guarded pointer kept for
    // later, or a model handed in, is not.
    QTest::newRow("a local name for core()") << Extra { { u"DeltaSection.h"_s, header },
        { u"DeltaSection.cpp"_s,
            made
                + u"void DeltaSection::rest()\n{\n    CalendarModel& model = core();\n    model.alpha().find();\n"
                  u"    auto& same = core();\n    same.alpha().count();\n    QPointer<CalendarModel> self(&core());\n"
                  u"    after([self] { self->alpha().find(); });\n}\n"
                  u"void DeltaSection::more(CalendarModel& model)\n{\n    model.alpha().find();\n}\n"_s } }
                                             << Files { { u"DeltaSection.cpp"_s, 4 } }
                                             << QStringList { u"DeltaSection.cpp:9 AlphaSection"_s,
                                                    u"DeltaSection.cpp:11 AlphaSection"_s };
}

void TestSectionFloors::readsHeldSections()
{
    QFETCH(Extra, extra);
    QFETCH(Files, files);
    QFETCH(QStringList, throughCore);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyWith(dir, extra));
    const sectioncalls::Graph graph = sectioncalls::read(dir.path());
    QCOMPARE(byFile(graph, u"DeltaSection"_s, u"AlphaSection"_s), files);
    QStringList delta;
    for (const QString& site : graph.throughCore)
        if (site.startsWith(u"Delta"_s))
            delta.append(site);
    QCOMPARE(delta, throughCore);
    // What the fake model's Gamma reaches through core() is listed every time.
    const QStringList gamma { u"GammaSection.cpp:10 BetaSection"_s, u"GammaSection.cpp:12 BetaSection"_s,
        u"GammaSection.cpp:16 BetaSection"_s };
    QCOMPARE(graph.throughCore.size(), gamma.size() + throughCore.size());
    for (const QString& site : gamma)
        QVERIFY2(graph.throughCore.contains(site), qPrintable(graph.throughCore.join(u", "_s)));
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

    const QString found = u"void AlphaSection::found()\n{\n    if (m_found)\n        m_found();\n}\n"_s;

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
    // The core's method calls gamma for alpha: alpha's call of it is alpha's
    // call of gamma.
    QTest::newRow("alpha calls gamma through the core")
        << Extra { { u"AlphaSection+Leave.cpp"_s,
                       u"#include \"model/CalendarModel.h\"\nvoid AlphaSection::leave()\n{\n    core().leave();\n}\n"_s },
               { u"CalendarModel+Leave.cpp"_s,
                   u"void CalendarModel::leave()\n{\n    after([this] { gamma().draw(); });\n}\n"_s } }
        << QList<QStringList> { { u"AlphaSection"_s, u"BetaSection"_s, u"GammaSection"_s } }
        << QStringList { u"AlphaSection"_s, u"GammaSection"_s, u"AlphaSection"_s }
        << QStringList { u"AlphaSection -> GammaSection: 1"_s, u"BetaSection -> AlphaSection: 6"_s,
               u"GammaSection -> AlphaSection: 2"_s, u"GammaSection -> BetaSection: 9"_s };
    // Two levels deep: the core's method has another of its own call gamma.
    QTest::newRow("alpha calls gamma two levels deep through the core")
        << Extra { { u"AlphaSection+Leave.cpp"_s,
                       u"#include \"model/CalendarModel.h\"\nvoid AlphaSection::leave()\n{\n    core().leave();\n}\n"_s },
               { u"CalendarModel+Leave.cpp"_s,
                   u"void CalendarModel::leave()\n{\n    step();\n}\n"
                   u"void CalendarModel::step()\n{\n    this->gamma().draw();\n}\n"_s } }
        << QList<QStringList> { { u"AlphaSection"_s, u"BetaSection"_s, u"GammaSection"_s } }
        << QStringList { u"AlphaSection"_s, u"GammaSection"_s, u"AlphaSection"_s }
        << QStringList { u"AlphaSection -> GammaSection: 1"_s, u"BetaSection -> AlphaSection: 6"_s,
               u"GammaSection -> AlphaSection: 2"_s, u"GammaSection -> BetaSection: 9"_s };
    // Gamma, above, hands alpha a handler: alpha's call of it is alpha's call
    // of gamma.
    QTest::newRow("gamma hands alpha a handler")
        << Extra { { u"AlphaSection.h"_s, alphaHolding(u"std::function<void()>"_s) },
               { u"AlphaSection+Found.cpp"_s, found },
               { u"GammaSection+Hand.cpp"_s,
                   u"#include \"model/CalendarModel.h\"\nvoid GammaSection::hand()\n{\n"
                   u"    core().alpha().setFound([this] { draw(); });\n}\n"_s } }
        << QList<QStringList> { { u"AlphaSection"_s, u"BetaSection"_s, u"GammaSection"_s } }
        << QStringList { u"AlphaSection"_s, u"GammaSection"_s, u"AlphaSection"_s }
        << QStringList { u"AlphaSection -> GammaSection: 1"_s, u"BetaSection -> AlphaSection: 6"_s,
               u"GammaSection -> AlphaSection: 3"_s, u"GammaSection -> BetaSection: 9"_s };
    // The core hands alpha a handler (of a type named for it) that calls
    // gamma, through a captured section: alpha's call of it calls gamma.
    QTest::newRow("the core hands alpha a handler")
        << Extra { { u"AlphaSection.h"_s, alphaHolding(u"Found"_s) }, { u"AlphaSection+Found.cpp"_s, found },
               { u"CalendarModel+Hand.cpp"_s,
                   u"#include \"model/CalendarModel.h\"\nCalendarModel::CalendarModel()\n"
                   u"    : m_alpha(std::make_unique<AlphaSection>(*this))\n{\n"
                   u"    m_alpha->setFound([gamma = m_gamma.get()] { gamma->draw(); });\n}\n"_s } }
        << QList<QStringList> { { u"AlphaSection"_s, u"BetaSection"_s, u"GammaSection"_s } }
        << QStringList { u"AlphaSection"_s, u"GammaSection"_s, u"AlphaSection"_s }
        << QStringList { u"AlphaSection -> GammaSection: 1"_s, u"BetaSection -> AlphaSection: 6"_s,
               u"GammaSection -> AlphaSection: 2"_s, u"GammaSection -> BetaSection: 9"_s };
    // Gamma takes part in the core's refresh: alpha's call of the refresh
    // runs gamma's part.
    QTest::newRow("alpha runs gamma's part of the refresh")
        << Extra { { u"ModelSection.h"_s, base }, { u"ModelSection.cpp"_s, baseSource },
               { u"GammaSection+Refresh.cpp"_s,
                   u"GammaSection::GammaSection(CalendarModel& core)\n    : ModelSection(core)\n{\n"
                   u"    followRefresh([this] { draw(); }, {});\n}\n"_s },
               { u"CalendarModel+Refresh.cpp"_s,
                   u"void CalendarModel::refreshStructures()\n{\n"
                   u"    for (const RefreshPart& part : m_refreshParts)\n        part.forget();\n}\n"_s },
               { u"AlphaSection+Go.cpp"_s,
                   u"#include \"model/CalendarModel.h\"\nvoid AlphaSection::go()\n{\n"
                   u"    core().refreshStructures();\n}\n"_s } }
        << QList<QStringList> { { u"AlphaSection"_s, u"BetaSection"_s, u"GammaSection"_s } }
        << QStringList { u"AlphaSection"_s, u"GammaSection"_s, u"AlphaSection"_s }
        << QStringList { u"AlphaSection -> GammaSection: 1"_s, u"BetaSection -> AlphaSection: 6"_s,
               u"GammaSection -> AlphaSection: 2"_s, u"GammaSection -> BetaSection: 9"_s };
    // A method that clears the member sets no handler: gamma's call of it
    // is no handler of gamma's.
    QTest::newRow("gamma clears alpha's handler") << Extra {
        { u"AlphaSection.h"_s, alphaHolding(u"std::function<void()>"_s) }, { u"AlphaSection+Found.cpp"_s, found },
        { u"GammaSection+Hand.cpp"_s,
            u"#include \"model/CalendarModel.h\"\nvoid GammaSection::hand()\n{\n"
            u"    core().alpha().forget();\n}\n"_s }
    } << QList<QStringList> {} << QStringList {} << QStringList {};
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
    // The graph's text names the handlers each call through one goes by.
    const QString text = sectioncalls::text(graph);
    for (auto it = graph.throughHandlers.cbegin(); it != graph.throughHandlers.cend(); ++it) {
        QStringList members = it.value().values();
        std::sort(members.begin(), members.end());
        const QString line = u"  %1 -> %2: %3\n"_s.arg(it.key().first, it.key().second, members.join(u", "_s));
        QVERIFY2(text.contains(line), qPrintable(text));
    }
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

// A section's call of a method of the core, on any receiver that is the
// model, counts as a call of each section the method's body calls, at the
// section's call; a method defined in the core's class counts the same, and
// so do the core's methods it calls in turn, to any depth, and a section's
// bare call of its base's (`mark`). A method's name on another receiver is
// not followed, nor the followers a mark runs, nor the core's full load,
// started at once or queued for a later turn; the view reload is followed.
void TestSectionFloors::followsTheCoresMethods_data()
{
    QTest::addColumn<Extra>("extra");
    QTest::addColumn<QStringList>("sites");
    QTest::addColumn<QStringList>("through");
    QTest::addColumn<QStringList>("leftOut");

    const QString header
        = u"#pragma once\n#include \"model/ModelSections.h\"\n#include <memory>\n"
          u"class CalendarModel {\npublic:\n    AlphaSection& alpha() { return *m_alpha; }\n"
          u"    BetaSection& beta() { return *m_beta; }\n    GammaSection& gamma() { return *m_gamma; }\n"
          u"    DeltaSection& delta() { return *m_delta; }\n    void refresh();\n"
          u"    void leave() { m_gamma->draw(); }\n    bool shown() const { return true; }\n"
          u"private:\n    std::unique_ptr<AlphaSection> m_alpha;\n"
          u"    std::unique_ptr<BetaSection> m_beta;\n    std::unique_ptr<GammaSection> m_gamma;\n"
          u"    std::unique_ptr<DeltaSection> m_delta;\n};\n"_s;
    QTest::newRow("a method of the core's file, two receivers")
        << Extra { { u"AlphaSection+Go.cpp"_s,
               u"void AlphaSection::go(CalendarModel& model)\n{\n    core().refresh();\n"
               u"    model.refresh();\n    other.refresh();\n}\n"_s } }
        << QStringList { u"AlphaSection+Go.cpp:3 refresh"_s, u"AlphaSection+Go.cpp:4 refresh"_s }
        << QStringList { u"AlphaSection -> BetaSection: refresh"_s, u"AlphaSection -> GammaSection: refresh"_s }
        << QStringList {};
    QTest::newRow("a method defined in the class") << Extra { { u"CalendarModel.h"_s, header },
        { u"AlphaSection+Go.cpp"_s,
            u"void AlphaSection::go()\n{\n    core().leave();\n    if (core().shown())\n"
            u"        return;\n}\n"_s } } << QStringList { u"AlphaSection+Go.cpp:3 leave"_s }
                                                   << QStringList { u"AlphaSection -> GammaSection: leave"_s }
                                                   << QStringList {};
    // again() calls twice() through `this`, which calls refresh() bare.
    QTest::newRow("the core's method calls others of its own")
        << Extra { { u"CalendarModel+Again.cpp"_s,
                       u"void CalendarModel::again()\n{\n    this->twice();\n}\n"
                       u"void CalendarModel::twice()\n{\n    refresh();\n}\n"_s },
               { u"AlphaSection+Go.cpp"_s, u"void AlphaSection::go()\n{\n    core().again();\n}\n"_s } }
        << QStringList { u"AlphaSection+Go.cpp:3 again"_s }
        << QStringList { u"AlphaSection -> BetaSection: again"_s, u"AlphaSection -> GammaSection: again"_s }
        << QStringList {};
    // Alpha's mark and the core's setter reach beta through markChanged; the
    // follower gamma set up runs on the mark, and the load the setter queues
    // is the core's own run: neither is alpha's call.
    QTest::newRow("a followed mark and a queued load are left out")
        << Extra { { u"ModelSection.h"_s, base }, { u"ModelSection.cpp"_s, baseSource },
               { u"GammaSection+Follow.cpp"_s,
                   u"GammaSection::GammaSection(CalendarModel& core)\n    : ModelSection(core)\n{\n"
                   u"    followMarks(Found, [this](ModelChanges) { draw(); });\n}\n"_s },
               { u"CalendarModel+Marks.cpp"_s,
                   u"void CalendarModel::markChanged(ModelChanges changes)\n{\n    runFollowers(changes);\n"
                   u"    m_beta->show();\n}\n"
                   u"void CalendarModel::runFollowers(ModelChanges changes)\n{\n"
                   u"    for (const Follower& follower : m_followers)\n        follower.action(changes);\n}\n"
                   u"void CalendarModel::setFound()\n{\n    markChanged(Found);\n"
                   u"    after(600ms, [this] { runLoad(); });\n}\n"
                   u"void CalendarModel::runLoad()\n{\n    gamma().draw();\n}\n"_s },
               { u"AlphaSection+Go.cpp"_s,
                   u"void AlphaSection::go()\n{\n    core().setFound();\n    mark(Found);\n}\n"_s } }
        << QStringList {} << QStringList { u"AlphaSection -> BetaSection: mark, setFound"_s }
        << QStringList { u"CalendarModel+Marks.cpp:14 runLoad"_s };
    // The core's go() calls beta and starts a load; the load writes gamma and
    // reads the view, which writes delta. Alpha's go() calls beta, not what
    // the load writes, when it asks for the load through go(); the view
    // reload it calls itself is followed into delta.
    QTest::newRow("the full load is left out, the view reload followed")
        << Extra { { u"CalendarModel+Load.cpp"_s,
                       u"void CalendarModel::go()\n{\n    this->beta().show();\n    reloadSoon();\n}\n"
                       u"void CalendarModel::reloadSoon()\n{\n    startLoad();\n}\n"
                       u"void CalendarModel::startLoad()\n{\n    load();\n}\n"
                       u"void CalendarModel::load()\n{\n    gamma().draw();\n    reloadView();\n}\n"
                       u"void CalendarModel::reloadView()\n{\n    delta().rest();\n}\n"_s },
               { u"AlphaSection+Go.cpp"_s,
                   u"void AlphaSection::go()\n{\n    core().go();\n    core().reloadView();\n}\n"_s } }
        << QStringList {}
        << QStringList { u"AlphaSection -> BetaSection: go"_s, u"AlphaSection -> DeltaSection: reloadView"_s }
        << QStringList { u"CalendarModel+Load.cpp:4 reloadSoon"_s };
}

void TestSectionFloors::followsTheCoresMethods()
{
    QFETCH(Extra, extra);
    QFETCH(QStringList, sites);
    QFETCH(QStringList, through);
    QFETCH(QStringList, leftOut);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyWith(dir, extra));
    const sectioncalls::Graph graph = sectioncalls::read(dir.path());
    QStringList shown;
    QStringList atSites;
    for (auto it = graph.throughMethods.cbegin(); it != graph.throughMethods.cend(); ++it) {
        QStringList methods(it.value().cbegin(), it.value().cend());
        std::sort(methods.begin(), methods.end());
        shown.append(it.key().first + u" -> "_s + it.key().second + u": "_s + methods.join(u", "_s));
        if (it.key().first == u"AlphaSection"_s && it.key().second == u"GammaSection"_s)
            atSites = graph.sites.value(it.key());
    }
    QCOMPARE(shown, through);
    QCOMPARE(atSites, sites);
    QCOMPARE(graph.leftOut, leftOut);
    const QString text = sectioncalls::text(graph);
    for (const QString& line : through)
        QVERIFY2(text.contains(u"  "_s + line + u'\n'), qPrintable(text));
    for (const QString& load : leftOut)
        QVERIFY2(text.contains(u"  "_s + load + u'\n'), qPrintable(text));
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
    QVERIFY2(text.contains(u"Floors (the longest chain of calls below each section):\n"
                           u"  1: AlphaSection, DeltaSection\n  2: BetaSection\n  3: GammaSection\n"_s),
        qPrintable(text));
    QVERIFY2(text.contains(u"  GammaSection.cpp:12 BetaSection\n"_s), qPrintable(text));
    QCOMPARE(sectioncalls::floors(graph),
        (QList<QStringList> { { u"AlphaSection"_s, u"DeltaSection"_s }, { u"BetaSection"_s }, { u"GammaSection"_s } }));
    const QString dot = sectioncalls::dot(graph);
    QVERIFY2(dot.contains(u"  \"GammaSection\" -> \"BetaSection\" [label=\"9\"];\n"_s), qPrintable(dot));
    QVERIFY2(!dot.contains(u"CalendarModel"_s), qPrintable(dot));
}

// The model's own sources read as they should: every accessor's section has
// its files, and each plain `core().y()` of a section's own files, and each
// use of a section it holds (`m_y.`, declared `YSection& m_y;` in its
// header), is in the graph (what the check of the floors counts on).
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
    static const QRegularExpression held(u"\\b([A-Z][A-Za-z0-9_]*Section)\\s*&\\s*(m_[A-Za-z0-9_]+)\\s*;"_s);
    static const QRegularExpression use(u"\\b(m_[A-Za-z0-9_]+)\\s*(?:\\.|->)"_s);
    // Each section's held sections, by member.
    QMap<QString, QMap<QString, QString>> holds;
    for (QDirIterator it(folder, { u"*Section.h"_s }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        const QString section = it.fileName().chopped(2);
        QFile header(it.filePath());
        QVERIFY(header.open(QIODevice::ReadOnly));
        for (auto match = held.globalMatch(QString::fromUtf8(header.readAll())); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            if (graph.sections.contains(found.captured(1)) && found.captured(1) != section)
                holds[section].insert(found.captured(2), found.captured(1));
        }
    }
    int checked = 0;
    for (QDirIterator it(folder, { u"*Section.cpp"_s, u"*Section+*.cpp"_s }, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        const QString file = it.fileName();
        const QString section = file.section(QRegularExpression(u"[+.]"_s), 0, 0);
        if (!graph.sections.contains(section))
            continue;
        QFile source(it.filePath());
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
            for (auto match = use.globalMatch(line); match.hasNext();) {
                const QString callee = holds.value(section).value(match.next().captured(1));
                if (callee.isEmpty())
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
