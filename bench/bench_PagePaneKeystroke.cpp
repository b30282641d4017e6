// The booking-page editor: one letter typed in the live slug field of a page
// of a 20-page structure, from the keystroke to the painted frame (the slug
// made an address, the draft's change and its settling, the drafted
// structure read back, the pane shown anew, and what that marked dirty
// painted into the shown window's backing store).

#include "BenchStats.h"
#include "FrameBench.h"

#include "app/editor/PagePane.h"
#include "model/CalendarModel.h"
#include "model/EditStateSection.h"
#include "model/SettingsDraftsSection.h"
#include "model/StructuresSection.h"
#include "model/WorkbenchSection.h"
#include "net/AdminAPI.h"
#include "shared/AppProfile.h"
#include "ui/fields/PrefixedField.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The record is used twice, decoded into a Structure and handed over raw, so the typed and the raw
// form describe the same pages. Ids count up from p0, so the page edited below, p7, exists only
// when at least eight pages are asked for.
QJsonObject keystrokeStructureRecord(int pages)
{
    QJsonArray list;
    for (int i = 0; i < pages; ++i)
        list.append(QJsonObject { { u"id"_s, u"p%1"_s.arg(i) }, { u"slug"_s, u"page-%1"_s.arg(i) },
            { u"title"_s, u"Page %1"_s.arg(i) }, { u"lengths"_s, QJsonArray { 15, 30, 60 } },
            { u"defaultLength"_s, 30 }, { u"url"_s, u"https://book.example/page-%1"_s.arg(i) },
            { u"auto"_s,
                QJsonObject { { u"lengths"_s, QJsonArray { 15, 30, 60 } }, { u"defaultLength"_s, 30 },
                    { u"allowPreference"_s, true } } },
            { u"overrides"_s, QJsonObject { { u"pacing"_s, QJsonObject { { u"maxPerDay"_s, 3 } } } } },
            { u"listed"_s, true } });
    // Each page carries a maxPerDay of 3 among its overrides against the 4 given here, so the
    // drafted pages have a value of their own beside the structure's.
    const QJsonObject settings {
        { u"calendar"_s,
            QJsonObject { { u"avoid"_s, true }, { u"calendarIds"_s, u"all"_s }, { u"minutesBefore"_s, 10 },
                { u"minutesAfter"_s, 10 } } },
        { u"pacing"_s, QJsonObject { { u"gapMinutes"_s, 15 }, { u"minNoticeHours"_s, 2 }, { u"maxPerDay"_s, 4 } } },
        { u"limits"_s, QJsonObject { { u"maxAdvanceDays"_s, 60 }, { u"requiresConfirmation"_s, false } } },
    };
    return QJsonObject { { u"id"_s, u"s1"_s }, { u"status"_s, u"live"_s }, { u"name"_s, u"Consulting"_s },
        { u"eventName"_s, u"Consulting"_s }, { u"mode"_s, u"auto"_s }, { u"color"_s, u"#238be6"_s },
        { u"pages"_s, list }, { u"settings"_s, settings } };
}

// Returns a copy of the first page whose stableId() matches. An unknown id gives a
// default-constructed page instead of an error, so a mistyped id would quietly measure an empty
// pane.
AdminPage keystrokePage(const Structure& structure, const QString& id)
{
    for (const AdminPage& page : structure.pages)
        if (page.stableId() == id)
            return page;
    return {};
}

void PagePaneKeystroke(benchmark::State& state)
{
    AppProfile::resetForTesting({ u"tolva"_s }, {});
    CalendarModel model;
    model.setCalendarFrame(QRectF(300, 46, 900, 754));
    const QJsonObject record = keystrokeStructureRecord(20);
    const Structure structure = AdminAPI::decode<Structure>(QJsonDocument(record).toJson(QJsonDocument::Compact));
    Overview overview;
    overview.sites = { structure };
    model.setOverview(overview);
    model.structures().setRawStructures({ { u"s1"_s, record } });
    model.structures().setOrder({ u"s1"_s });
    // The ids must match the record above: the loop dereferences editStructure() without a check,
    // and looks p7 up again in each drafted structure.
    model.editState().assignEdit(EditState { u"s1"_s, EditView::Page, u"p7"_s, std::nullopt });

    PagePane pane(model, model.settingsDrafts().drafted(structure), keystrokePage(structure, u"p7"_s));
    pane.resize(368, pane.sizeHint().height());
    pane.show();
    // Work left over from showing the pane is done here, before the baseline is taken.
    QCoreApplication::processEvents();
    framebench::PaintedArea painted(&pane);
    // Marks the whole pane dirty, so the area painted next is that of a full repaint, the baseline
    // for repainted_share.
    pane.update();
    framebench::paintFrame(pane);
    const double whole = double(painted.take());

    std::vector<double> micros;
    // Where a keystroke's time goes: the draft's change, the pane shown anew, the paint.
    double saving = 0;
    double showing = 0;
    double painting = 0;
    qint64 drawings = 0;
    qint64 keystrokes = 0;
    double repainted = 0;
    QString typed = u"Page 7 Intro"_s;
    for (auto _ : state) {
        const std::optional<WorkbenchHolder::Drawing> last = model.workbench().lastDrawing();
        // The last drawing's body is kept before the timer starts, to be compared after the frame.
        // With no drawing yet, an empty object stands in.
        const QJsonObject before = last ? last->body : QJsonObject();
        // The next letter, alternating, so each keystroke changes the address.
        typed.append(keystrokes % 2 ? u'b' : u'a');
        QElapsedTimer timer;
        timer.start();
        // The field's signal is emitted directly, without a key event. Directly connected slots
        // run inside the emit, so their work is in the time read on the next line.
        Q_EMIT pane.slugField()->saved(typed);
        const qint64 saved = timer.nsecsElapsed();
        // Reading the draft back comes after the first reading of the clock, so it counts towards
        // show_us and not draft_us.
        const Structure drafted = model.settingsDrafts().drafted(*model.editState().editStructure());
        pane.setPage(drafted, keystrokePage(drafted, u"p7"_s));
        const qint64 shown = timer.nsecsElapsed();
        framebench::paintFrame(pane);
        const qint64 framed = timer.nsecsElapsed();
        // The three readings run from one start, so each stage is a difference. With 200,000,
        // 500,000 and 900,000 ns, saving gains 200 µs, showing 300, painting 400, and the sample
        // is 900.
        micros.push_back(double(framed) / 1000.0);
        saving += double(saved) / 1000.0;
        showing += double(shown - saved) / 1000.0;
        painting += double(framed - shown) / 1000.0;
        repainted += double(painted.take());
        const std::optional<WorkbenchHolder::Drawing> now = model.workbench().lastDrawing();
        // A keystroke adds at most one, however many drawings it caused, and a drawing with an
        // unchanged body adds nothing.
        drawings += now && now->body != before ? 1 : 0;
        ++keystrokes;
        // The text starts at 12 characters and goes back to them once it reaches 31, after 19
        // letters, so the slug's length stays bounded. The shortened text is never sent itself;
        // the next keystroke sends 13 characters.
        if (typed.size() > 30)
            typed = u"Page 7 Intro"_s;
        // Events still queued are handled outside the timed stretch, so they aren't charged to the
        // next keystroke.
        QCoreApplication::processEvents();
    }
    benchstats::report(state, micros);
    state.counters["drawLocally_calls"] = keystrokes ? double(drawings) / double(keystrokes) : 0;
    if (keystrokes) {
        state.counters["draft_us"] = saving / double(keystrokes);
        state.counters["show_us"] = showing / double(keystrokes);
        state.counters["paint_us"] = painting / double(keystrokes);
        // The share of the whole pane's painting a keystroke repaints.
        state.counters["repainted_share"] = whole > 0 ? repainted / double(keystrokes) / whole : 0;
    }
}
BENCHMARK(PagePaneKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out because widgets need a QApplication, and because the platform and the XDG
// directories have to be in the environment before it is constructed. The temporary directory is
// declared ahead of the application, so it is removed only after the application is gone.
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
