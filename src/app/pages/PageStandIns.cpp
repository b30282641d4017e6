/*
 * Supplies simple panes and model lookups for the workspace and resource pages. The two panes
 * differ only in the title and note they hand to the shared placeholder, which lays them out once
 * at construction. The lookups copy a few fields out of the model's records, so their results are
 * snapshots that do not follow later changes.
 */
#include "app/pages/PageStandIns.h"

#include "model/CalendarModel.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PagePlaceholder::PagePlaceholder(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 20);
    layout->setSpacing(8);
    // Adding a label to the layout makes the pane its parent, so the labels are freed with the
    // pane.
    layout->addWidget(new TolvaLabel(
        title, TolvaFont::header2(), [](const TolvaPalette& palette) { return palette.header2(); },
        TolvaLabel::Lines::OneCut));
    layout->addWidget(new TolvaLabel(
        note, TolvaFont::caption(), [](const TolvaPalette& palette) { return palette.caption(); },
        TolvaLabel::Lines::OneCut));
    // Takes the spare height, keeping both labels at the top.
    layout->addStretch(1);
}

WorkspacePane::WorkspacePane(const PageWorkspace& workspace, QWidget* parent)
    : PagePlaceholder(workspace.name, u"The workspace's settings are on their way."_s, parent)
{
}

ResourcePane::ResourcePane(const PageResource& resource, QWidget* parent)
    : PagePlaceholder(resource.name, u"The resource's settings are on their way."_s, parent)
{
}

namespace pagestandins {

std::optional<PageWorkspace> workspace(CalendarModel& model, const QString& id)
{
    const std::optional<Workspace> found = model.workspaces().workspace(id);
    // An unknown id gives nullopt, so callers must check before reading the result.
    if (!found)
        return std::nullopt;
    return PageWorkspace { found->id, found->name, found->isOwner() };
}

std::optional<PageResource> resource(CalendarModel& model, const QString& id)
{
    const std::optional<Resource> found = model.workspaces().resource(id);
    if (!found)
        return std::nullopt;
    // The values follow the order of the struct's fields. The first three are all strings, so
    // swapping two would still compile.
    return PageResource { found->id, found->workspaceId, found->name, found->canEdit() };
}

void askDeleteWorkspace(CalendarModel&, const PageWorkspace&) { }

void askDeleteResource(CalendarModel&, const PageResource&) { }

void openWorkspace(CalendarModel& model, const QString& id)
{
    model.openWorkspace(id);
}

} // namespace pagestandins
