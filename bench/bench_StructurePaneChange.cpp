// The availability editor: one switch flipped in the pane of a 20-page
// structure, from the click to the painted frame (the draft's change, the
// drafted structure read back, the pane shown anew, and what that marked
// dirty painted into the shown window's backing store).

#include "BenchStats.h"
#include "FrameBench.h"

#include "app/editor/StructurePane.h"
#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "net/AdminAPI.h"
#include "shared/AppProfile.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorSection.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// A structure record with `pages` booking pages and full settings, as the server sends it.
QJsonObject paneStructureRecord(int pages)
{
    QJsonArray list;
    for (int i = 0; i < pages; ++i)
        list.append(QJsonObject { { u"id"_s, u"p%1"_s.arg(i) }, { u"slug"_s, u"page-%1"_s.arg(i) },
            { u"title"_s, u"Page %1"_s.arg(i) }, { u"lengths"_s, QJsonArray { 15, 30, 60 } },
            { u"defaultLength"_s, 30 }, { u"url"_s, u"https://book.example/page-%1"_s.arg(i) },
            { u"listed"_s, true } });
    const QJsonObject settings {
        { u"calendar"_s,
            QJsonObject { { u"avoid"_s, true }, { u"calendarIds"_s, u"all"_s }, { u"minutesBefore"_s, 10 },
                { u"minutesAfter"_s, 10 }, { u"excludeTitles"_s, QJsonArray { u"Lunch"_s } } } },
        { u"pacing"_s, QJsonObject { { u"gapMinutes"_s, 15 }, { u"minNoticeHours"_s, 2 }, { u"maxPerDay"_s, 4 } } },
        { u"limits"_s, QJsonObject { { u"maxAdvanceDays"_s, 60 }, { u"requiresConfirmation"_s, false } } },
    };
    return QJsonObject { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Consulting"_s },
        { u"eventName"_s, u"Consulting"_s }, { u"mode"_s, u"manual"_s }, { u"color"_s, u"#238be6"_s },
        { u"pages"_s, list }, { u"settings"_s, settings } };
}

// The rows a flip may keep or rebuild: the card's sections and the bookable-slots rows.
QList<QPointer<QWidget>> paneRows(const StructurePane& pane)
{
    QList<QPointer<QWidget>> rows;
    for (QWidget* row : pane.slotRows())
        rows.append(row);
    if (const EditorCard* card = pane.findChild<EditorCard*>())
        for (QWidget* section : card->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            rows.append(section);
    return rows;
}

void StructurePaneChange(benchmark::State& state)
{
    AppProfile::resetForTesting({ u"tolva"_s }, {});
    CalendarModel model;
    const QJsonObject record = paneStructureRecord(20);
    const Structure structure = AdminAPI::decode<Structure>(QJsonDocument(record).toJson(QJsonDocument::Compact));
    Overview overview;
    overview.sites = { structure };
    model.setOverview(overview);
    model.structures().setRawStructures({ { u"s1"_s, record } });
    model.structures().setOrder({ u"s1"_s });
    model.editState().assignEdit(EditState { u"s1"_s });

    StructurePane pane(model, model.settingsDrafts().drafted(structure));
    pane.resize(368, pane.sizeHint().height());
    pane.show();
    QCoreApplication::processEvents();
    framebench::PaintedArea painted(&pane);
    pane.update();
    framebench::paintFrame(pane);
    const double whole = double(painted.take());
    double repainted = 0;

    std::vector<double> micros;
    qint64 rebuilt = 0;
    qint64 flips = 0;
    for (auto _ : state) {
        const QList<QPointer<QWidget>> before = paneRows(pane);
        QElapsedTimer timer;
        timer.start();
        // The user's click on the "Avoid Clashes" switch, as the section reports it.
        const bool on = !*pane.awarenessSection()->isOn();
        Q_EMIT pane.awarenessSection()->toggled(on);
        pane.setStructure(model.settingsDrafts().drafted(*model.editState().editStructure()));
        framebench::paintFrame(pane);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        repainted += double(painted.take());
        for (const QPointer<QWidget>& row : before)
            rebuilt += row ? 0 : 1;
        ++flips;
        // The queued deliveries of the change go out before the next flip.
        QCoreApplication::processEvents();
    }
    benchstats::report(state, micros);
    state.counters["rows_rebuilt"] = flips ? double(rebuilt) / double(flips) : 0;
    // The share of the whole pane's painting a flip repaints.
    state.counters["repainted_share"] = flips && whole > 0 ? repainted / double(flips) / whole : 0;
}
BENCHMARK(StructurePaneChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
