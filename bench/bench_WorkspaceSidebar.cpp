// The workspace sections of the sidebar: 20 workspaces of 20 resources each,
// one change of the picks (a resource's availability, then a resource's
// bookings) through the model's change delivery, the rows' update and a
// repaint of the sidebar's visible part into an image. Rows are kept by id,
// so a pick only repaints looks.
#include "BenchStats.h"

#include "app/sidebar/CalendarList.h"
#include "app/sidebar/WorkspaceAvailability.h"
#include "app/sidebar/WorkspaceSections.h"
#include "model/core/CalendarModel.h"
#include "model/overlay/OverlaySection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "shared/AppProfile.h"
#include "ui/style/Animator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct WorkspaceHome {
    WorkspaceHome()
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(u"data"_s).toUtf8());
        AppProfile::resetForTesting({ u"tolva"_s }, {});
        Animator::setAnimationsEnabled(false);
    }
    QTemporaryDir dir;
};

/// `workspaces` owned workspaces of `resources` resources each, every second resource's bookings shown.
void fillWorkspaces(CalendarModel& model, int workspaces, int resources)
{
    QList<Workspace> list;
    QSet<QString> shown;
    for (int w = 0; w < workspaces; ++w) {
        Workspace workspace;
        workspace.id = u"w%1"_s.arg(w, 2, 10, QChar(u'0'));
        workspace.name = u"Workspace %1"_s.arg(w, 2, 10, QChar(u'0'));
        workspace.color = u"#14b8a6"_s;
        workspace.role = MemberRole::Owner;
        for (int r = 0; r < resources; ++r) {
            Resource resource;
            resource.id = workspace.id + u"-r%1"_s.arg(r);
            resource.workspaceId = workspace.id;
            resource.name = u"Resource %1 of %2"_s.arg(r).arg(w);
            resource.eventName = resource.name;
            resource.color = r % 3 == 0 ? std::optional<QString>() : std::optional(u"#eab308"_s);
            workspace.resources.append(resource);
            if (r % 2 == 0)
                shown.insert(resource.id);
        }
        list.append(workspace);
    }
    model.workspaces().setWorkspaces(list);
    model.workspaces().setShownBookings(shown);
    model.deliverChanges();
}

void WorkspaceSidebarUpdate(benchmark::State& state)
{
    WorkspaceHome home;
    CalendarModel model;
    fillWorkspaces(model, 20, 20);
    CalendarList list(model, 34, 14, [](const Structure&) {});
    list.resize(258, list.sizeHint().height());
    // What the sidebar shows of the list: about one window's height.
    const QRect visible(0, 0, list.width(), 900);
    QImage image(visible.size(), QImage::Format_ARGB32_Premultiplied);
    const QList<Resource> resources = model.workspaces().resources(u"w00"_s);
    QStringList structures;
    for (const Resource& resource : resources)
        structures.append(model.workspaces().structure(resource).id);
    std::vector<double> micros;
    int turn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int which = turn % int(resources.size());
        if (turn % 2 == 0)
            model.workspaces().showResources({ structures[which] }, false);
        else
            model.overlay().showStructures({ resources[which].bookingsId() }, false);
        model.deliverChanges();
        image.fill(Qt::transparent);
        list.render(&image, QPoint(), QRegion(visible));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++turn;
    }
    benchstats::report(state, micros);
    state.counters["rows"] = double(model.workspaces().resources().size() * 2);
}
BENCHMARK(WorkspaceSidebarUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
