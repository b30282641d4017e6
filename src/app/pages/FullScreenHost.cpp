/*
 * Shows the model's full-screen editor as a page in the content view and veils the chrome beside
 * it. Model changes lead to sync(), which compares the editor with the one last shown and then
 * opens, replaces or closes the page. makeContent() builds what the page holds, using maker
 * functions registered in static slots for the parts created elsewhere. Closing through
 * closeInSlide() leaves an animation in another static slot, which sync() picks up in place of the
 * short fade.
 */
#include "app/pages/FullScreenHost.h"

#include "app/pages/FullScreenPage.h"
#include "app/pages/PageTab.h"
#include "app/pages/SettingsTabs.h"
#include "app/pages/TabbedColumnView.h"
#include "app/sheets/LinksSheet.h"
#include "app/sheets/SheetHeader.h"
#include "app/window/ContentView.h"
#include "app/window/ViewEnvironment.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowGeometry.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/settings/SettingsDraftsSection.h"
#include "model/workspaces/WorkspacesSection.h"
#include "ui/style/Animator.h"
#include "ui/style/ViewEffect.h"

#include <QCoreApplication>
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

/// The object name the settings page's sheet goes by, so the page finds it.
const char* const settingsSheetName = "settingsSheet";

// The slot is a static inside a function, so it exists from its first use, whatever the order of
// static initialisation. It is empty until a maker is set, and makeContent() then shows a blank
// widget instead. The settings slot below works the same way.
std::function<QWidget*()>& bookingsMaker()
{
    static std::function<QWidget*()> maker;
    return maker;
}

std::function<QWidget*(CalendarModel&, SettingsTab)>& settingsMaker()
{
    static std::function<QWidget*(CalendarModel&, SettingsTab)> maker;
    return maker;
}

// While this slot or the resource one below is empty, the pane is null and column() fills its
// place with a stretch.
std::function<QWidget*(CalendarModel&, const Workspace&)>& workspacePaneMaker()
{
    static std::function<QWidget*(CalendarModel&, const Workspace&)> maker;
    return maker;
}

std::function<QWidget*(CalendarModel&, const Resource&)>& resourcePaneMaker()
{
    static std::function<QWidget*(CalendarModel&, const Resource&)> maker;
    return maker;
}

// Holds the closing slide while one is pending and is empty otherwise; it is shared by all hosts.
std::optional<Animation>& slideSlot()
{
    static std::optional<Animation> slide;
    return slide;
}

/// A picture of a page that has closed, fading out over the content beneath
/// along the closing curve; it takes no presses and goes when it is clear.
class PageFadeOut : public QWidget {
public:
    // Grabs the page while it still exists, so the picture does not depend on the page afterwards.
    // Being a child of the page's parent, it needs the page to have one.
    PageFadeOut(QWidget* page, const Animation& curve)
        : QWidget(page->parentWidget())
        , m_picture(page->grab())
        , m_opacity(1)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        setGeometry(page->geometry());
        // In the page's place: over the content, under what lies over the page.
        stackUnder(page);
        show();
        QPointer<PageFadeOut> self = this;
        m_opacity.start(1, 0, curve, [self] {
            if (!self)
                return;
            self->update();
            // Deleted later because this callback runs from the animator, which is a member of the
            // widget.
            if (self->m_opacity.value() <= 0 && !self->m_opacity.isRunning())
                self->deleteLater();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity.value());
        painter.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
    Animator m_opacity;
};

} // namespace

// Takes effect the next time bookings content is built; a page already open keeps what it has.
void FullScreenHost::setBookingsMaker(std::function<QWidget*()> maker)
{
    bookingsMaker() = std::move(maker);
}

FullScreenHost::FullScreenHost(ContentView& view, CalendarModel& model)
    : QObject(&view)
    , m_view(&view)
    , m_model(&model)
{
    using F = CalendarModel::Field;
    model.observe(this, { F::Sheet, F::Workspaces }, [this] { sync(); });
    // The chrome beside a page: the top bar moves the window, the sidebar
    // still scrolls, and the docked editor moves it from the top bar's row.
    if (view.topBar())
        veil(view.topBar(), { false, true, 0 });
    // The braces give scrolls, drags and dragBand in that order. The sidebar scrolls under its
    // veil, so a press there closes the page at once and never drags.
    if (view.sidebarColumn())
        veil(view.sidebarColumn(), { true, false, 0 });
    if (view.dockSlot())
        veil(view.dockSlot(), { false, false, windowmetrics::rowHeight });
    // The settings page follows its tab in place: the column's highlight
    // flows to it and the same sheet shows the tab's settings, keeping what
    // it has read (in the next turn, after the press that chose it).
    connect(
        &SettingsPage::shared(), &SettingsPage::tabChanged, this,
        [this] {
            // The queued call may arrive after the page has closed or given way to another kind.
            if (!m_shown || m_shown->kind != FullScreenEditor::Kind::Settings || !m_page)
                return;
            const SettingsTab tab = SettingsPage::shared().tab();
            if (auto* tabbed = m_page->findChild<TabbedColumnView*>())
                tabbed->setCurrent(int(tab));
            // The sheet comes from a registered maker, so it is found by the name makeContent()
            // gave it and called by method name. It has to offer an invokable showTab(int),
            // otherwise the call does nothing but warn.
            if (QWidget* sheet = m_page->findChild<QWidget*>(QString::fromLatin1(settingsSheetName)))
                QMetaObject::invokeMethod(sheet, "showTab", Q_ARG(int, int(tab)));
        },
        Qt::QueuedConnection);
    // Shows an editor that was already set before this host began to observe.
    sync();
}

// The chrome owns the shield as its child, which is why sync() checks each pointer before using
// it. A veil made while a page is open starts active, without animation.
ChromeShield* FullScreenHost::veil(QWidget* chrome, ChromeShield::Options options)
{
    QPointer<CalendarModel> model = m_model;
    auto* shield = new ChromeShield(chrome, options, [model] { closeInSlide(model); });
    shield->setActive(m_shown.has_value());
    m_shields.append(shield);
    return shield;
}

// showPage() uses this width for workspace and resource pages only. The tabbed pages pass their
// own 660 or 420 in makeContent(), so a change of width has to be made in both places.
double FullScreenHost::columnWidth(const FullScreenEditor& editor)
{
    switch (editor.kind) {
    case FullScreenEditor::Kind::Links:
    case FullScreenEditor::Kind::Bookings:
        return 660;
    case FullScreenEditor::Kind::Workspace:
    case FullScreenEditor::Kind::Settings:
        break;
    }
    return 420;
}

void FullScreenHost::closeInSlide(CalendarModel* model)
{
    if (!model)
        return;
    // The model tells its views of the change in the next turn; the slide
    // holds until that delivery has run, and no longer.
    slideSlot() = Animation::ovSlide(0.3);
    // The slot is filled before the close and its reset posted after it. Queued calls run in
    // order, so the model's own delivery sees the slide first; with the reset posted earlier,
    // sync() would find the slot empty and use the fade.
    model->navigation().closeFullScreen();
    QMetaObject::invokeMethod(
        model, [] { slideSlot().reset(); }, Qt::QueuedConnection);
}

void FullScreenHost::setSettingsMaker(std::function<QWidget*(CalendarModel&, SettingsTab)> maker)
{
    settingsMaker() = std::move(maker);
}

void FullScreenHost::setWorkspacePaneMaker(std::function<QWidget*(CalendarModel&, const Workspace&)> maker)
{
    workspacePaneMaker() = std::move(maker);
}

void FullScreenHost::setResourcePaneMaker(std::function<QWidget*(CalendarModel&, const Resource&)> maker)
{
    resourcePaneMaker() = std::move(maker);
}

// Lets other views move along with a closing page; none outside the turn in which closeInSlide()
// was called and its delivery.
std::optional<Animation> FullScreenHost::pendingSlide()
{
    return slideSlot();
}

Animation FullScreenHost::fade()
{
    return Animation::easeOut(0.15);
}

// Brings the page in line with the model's editor. From none to one is opening, from one to none
// is closing, and from one to another is neither: the veils then stay as they are and the new page
// appears without a fade. An unchanged editor ends the call early, so a mere change in the
// workspaces does not rebuild the page.
void FullScreenHost::sync()
{
    if (!m_model || !m_view)
        return;
    const std::optional<FullScreenEditor> editor = m_model->fullScreen();
    if (editor == m_shown)
        return;
    const bool opening = editor && !m_shown;
    const bool closing = !editor && m_shown;
    m_shown = editor;
    const Animation curve = slideSlot().value_or(fade());
    if (opening || closing)
        for (const QPointer<ChromeShield>& shield : std::as_const(m_shields))
            if (shield)
                shield->setActive(editor.has_value(), curve);
    if (!editor) {
        // Has to run before the view lets go of the page, as the picture is taken from the page
        // while it is on screen.
        fadeOut(curve);
        m_view->setFullScreenPage(nullptr);
        return;
    }
    showPage(*editor, opening && Animator::animationsEnabled());
}

void FullScreenHost::showPage(const FullScreenEditor& editor, bool fadeIn)
{
    if (!m_view)
        return;
    QPointer<CalendarModel> model = m_model;
    // A tabbed page lays out its own column over the page's whole width.
    const bool tabbed = editor.kind != FullScreenEditor::Kind::Workspace;
    auto* page = new FullScreenPage(makeContent(editor),
        tabbed ? std::numeric_limits<double>::infinity() : columnWidth(editor), [model] { closeInSlide(model); });
    m_page = page;
    m_view->setFullScreenPage(page);
    if (fadeIn) {
        // The page fades in over the content; a page that replaces another shows at once.
        auto* animator = new Animator(0);
        // The animator is on the heap and not tied to the page, so the page is watched through a
        // guarded pointer and may go away in the middle of the fade.
        QPointer<FullScreenPage> shown = page;
        // Set before the animation starts, so the page is not seen at full opacity first.
        ViewEffect::on(page)->setOpacity(0);
        animator->start(0, 1, fade(), [shown, animator] {
            if (shown)
                ViewEffect::on(shown)->setOpacity(animator->value());
            // The animator cannot be deleted inside its own callback, so the deletion is posted to
            // the application object, which outlives the page.
            if (!animator->isRunning())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [animator] { delete animator; }, Qt::QueuedConnection);
        });
    }
}

void FullScreenHost::fadeOut(const Animation& curve)
{
    // A page that is not on screen has nothing to fade from, and with animations off the page
    // simply goes.
    if (!m_page || !m_page->isVisible() || !m_page->parentWidget() || !Animator::animationsEnabled())
        return;
    // The picture's parent owns it, and it deletes itself when the fade ends, so the pointer is
    // not kept.
    new PageFadeOut(m_page, curve);
}

QWidget* FullScreenHost::column(double width, const std::optional<QString>& title, std::function<void()> back,
    std::function<void()> remove, QWidget* menu, QWidget* content)
{
    Q_UNUSED(width);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Pages with a title get a header whose close button runs closeInSlide(); the tabbed pages
    // pass none and get a bare strip of 20 that still moves the window.
    if (title) {
        // The header's empty parts move the window.
        auto* band = new WindowDragArea(false);
        auto* bandLayout = new QVBoxLayout(band);
        bandLayout->setContentsMargins(0, 0, 0, 0);
        QPointer<CalendarModel> model = m_model;
        bandLayout->addWidget(
            new SheetHeader(*title, std::move(back), std::move(remove), [model] { closeInSlide(model); }));
        layout->addWidget(band);
    } else {
        auto* strip = new WindowDragArea(false);
        strip->setFixedHeight(20);
        layout->addWidget(strip);
    }
    if (menu)
        layout->addWidget(menu);
    // The content takes all the height left over. Without content the stretch does, which keeps
    // the header and menu at the top.
    if (content)
        layout->addWidget(content, 1);
    else
        layout->addStretch(1);
    return column;
}

// Builds the widget for an editor. The result is null for a workspace or resource page when there
// is nothing to edit, the model is gone, or the id is no longer stored.
QWidget* FullScreenHost::makeContent(const FullScreenEditor& editor)
{
    QPointer<CalendarModel> model = m_model;
    switch (editor.kind) {
    case FullScreenEditor::Kind::Links:
    case FullScreenEditor::Kind::Bookings: {
        const bool links = editor.kind == FullScreenEditor::Kind::Links;
        // Tab 1 is links and tab 0 bookings, the same numbering the chosen handler below turns
        // back into a sheet.
        auto* tabbed = new TabbedColumnView(dashboardTabs(), links ? 1 : 0, 660, [this, links](PageTabMenu* menu) {
            QWidget* content = links && m_model ? static_cast<QWidget*>(new LinksSheet(*m_model))
                : !links && bookingsMaker()     ? bookingsMaker()()
                                                : new QWidget;
            // The dashboard's views take the model from the view environment.
            ViewEnvironment::setModel(content, m_model);
            return column(660, std::nullopt, {}, {}, menu, content);
        });
        // The dashboard's tab is the model's sheet.
        connect(tabbed, &TabbedColumnView::chosen, this, [model](int index) {
            if (model)
                model->setSheet(index == 1 ? Sheet::Links : Sheet::Bookings);
        });
        return tabbed;
    }
    case FullScreenEditor::Kind::Settings: {
        auto* tabbed
            = new TabbedColumnView(settingsTabs(), int(SettingsPage::shared().tab()), 420, [this](PageTabMenu* menu) {
                  // Read when the column is built rather than captured, so the sheet starts on the
                  // tab that is current at that moment.
                  const SettingsTab tab = SettingsPage::shared().tab();
                  QWidget* sheet = settingsMaker() && m_model ? settingsMaker()(*m_model, tab) : new QWidget;
                  sheet->setObjectName(QString::fromLatin1(settingsSheetName));
                  ViewEnvironment::setModel(sheet, m_model);
                  return column(420, std::nullopt, {}, {}, menu, sheet);
              });
        // Unlike the dashboard, the page is not replaced: setting the tab leads to the tabChanged
        // handler in the constructor, which updates this view and its sheet in place.
        connect(tabbed, &TabbedColumnView::chosen, this,
            [](int index) { SettingsPage::shared().setTab(SettingsTab(index)); });
        return tabbed;
    }
    case FullScreenEditor::Kind::Workspace:
        break;
    }
    if (!editor.editing || !m_model)
        return nullptr;
    if (editor.editing->kind == WorkspaceStore::Editing::Kind::Workspace)
        return workspaceContent(editor.editing->id);
    return resourceContent(editor.editing->id);
}

// Dereferences the model unchecked, as makeContent() has already tested it; resourceContent()
// relies on the same test.
QWidget* FullScreenHost::workspaceContent(const QString& id)
{
    CalendarModel& on = *m_model;
    const std::optional<Workspace> workspace = on.workspaces().workspace(id);
    if (!workspace)
        return nullptr;
    QPointer<CalendarModel> model = m_model;
    // The question is about the workspace as stored when it is asked.
    std::function<void()> remove;
    // For anyone but the owner the function stays empty, and the header is given no way to delete.
    if (workspace->isOwner())
        remove = [model, id] {
            if (!model)
                return;
            if (const std::optional<Workspace> stored = model->workspaces().workspace(id))
                model->workspaces().askDeleteWorkspace(*stored);
        };
    // The pane gets the workspace with its draft applied, while the title below uses the stored
    // name, so an unsaved rename shows in the pane only.
    QWidget* pane = workspacePaneMaker() ? workspacePaneMaker()(on, on.settingsDrafts().drafted(*workspace)) : nullptr;
    QWidget* content
        = column(420, FullScreenPage::workspaceTitle(workspace->name), {}, std::move(remove), nullptr, pane);
    // The title follows a saved rename.
    if (auto* header = content->findChild<SheetHeader*>())
        on.observe(header, CalendarModel::Field::Workspaces, [header, model, id] {
            if (!model)
                return;
            // A workspace that is no longer stored leaves the last title standing.
            if (const std::optional<Workspace> stored = model->workspaces().workspace(id))
                header->setTitle(FullScreenPage::workspaceTitle(stored->name));
        });
    return content;
}

QWidget* FullScreenHost::resourceContent(const QString& id)
{
    CalendarModel& on = *m_model;
    const std::optional<Resource> resource = on.workspaces().resource(id);
    if (!resource)
        return nullptr;
    QPointer<CalendarModel> model = m_model;
    const std::optional<Workspace> workspace = on.workspaces().workspace(resource->workspaceId);
    // The holding workspace may be unknown; the header is then made from the resource's name
    // alone, and there is no way back to a workspace.
    const FullScreenPage::Header header
        = FullScreenPage::resourceHeader(resource->name, workspace ? std::optional(workspace->name) : std::nullopt);
    std::function<void()> back;
    // Captures the id rather than the workspace, so going back opens whatever is stored under it
    // by then.
    if (workspace)
        back = [model, workspaceId = workspace->id] {
            if (model)
                model->workspaces().openWorkspace(workspaceId);
        };
    std::function<void()> remove;
    if (resource->canEdit())
        remove = [model, id] {
            if (!model)
                return;
            if (const std::optional<Resource> stored = model->workspaces().resource(id))
                model->workspaces().askDeleteResource(*stored);
        };
    QWidget* pane = resourcePaneMaker() ? resourcePaneMaker()(on, on.settingsDrafts().drafted(*resource)) : nullptr;
    QWidget* content = column(420, header.title, std::move(back), std::move(remove), nullptr, pane);
    // The observer is tied to the header, so it ends when the header is destroyed with its page.
    if (auto* sheetHeader = content->findChild<SheetHeader*>())
        on.observe(sheetHeader, CalendarModel::Field::Workspaces, [sheetHeader, model, id] {
            if (!model)
                return;
            const std::optional<Resource> stored = model->workspaces().resource(id);
            if (!stored)
                return;
            // Looked up again through the stored resource, so the title follows a rename of the
            // workspace as well as a move of the resource to another one.
            const std::optional<Workspace> holder = model->workspaces().workspace(stored->workspaceId);
            sheetHeader->setTitle(
                FullScreenPage::resourceHeader(stored->name, holder ? std::optional(holder->name) : std::nullopt)
                    .title);
        });
    return content;
}
