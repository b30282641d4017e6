/*
 * Fills the main window: a sign-in screen while the model has no connection, else the sidebar,
 * docked editor, calendar panel and bars, with sheets and a toast above. Model changes arrive
 * through observers that call the sync methods and layoutChanged(). That sets the targets of three
 * animated sizes, and applyLayout() then places the parts for the sizes as they stand, on each
 * animation frame and each resize. From there the calendar's width goes back to the model, which
 * judges its width class by it. The makers and width hooks are shared by all views.
 */
#include "app/window/ContentView.h"

#include "app/modal/WindowModal.h"
#include "app/signin/ConnectView.h"
#include "app/signin/SignInBackground.h"
#include "app/window/LeavePrompt.h"
#include "app/window/PanelCaps.h"
#include "app/window/PanelGround.h"
#include "app/window/StatusBar.h"
#include "app/window/TipOverlay.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/Toast.h"
#include "app/window/WindowChrome.h"
#include "app/window/WindowCorner.h"
#include "app/window/WindowDragArea.h"
#include "app/window/WindowSheets.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/overlay/OverlaySection.h"
#include "model/people/PeopleSection.h"
#include "model/preferences/PreferencesSection.h"
#include "ui/controls/TolvaButton.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/style/Animation.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"
#include "ui/style/PanelSlide.h"
#include "ui/style/Theme.h"
#include "ui/style/ViewEffect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// How long after the view's making the application's first activation counts
// as the start's own.
constexpr qint64 kStartActivationMs = 60'000;

ContentView::WidthHooks& widthHooks()
{
    static ContentView::WidthHooks hooks;
    return hooks;
}

// The top bar's maker.
std::function<QWidget*(CalendarModel&, QWidget*)>& topBarMaker()
{
    static std::function<QWidget*(CalendarModel&, QWidget*)> maker;
    return maker;
}

// The window ground's maker.
std::function<QWidget*(CalendarModel&, QWidget*)>& groundMaker()
{
    static std::function<QWidget*(CalendarModel&, QWidget*)> maker;
    return maker;
}

std::function<void(CalendarModel*)>& fullScreenCloser()
{
    static std::function<void(CalendarModel*)> closer;
    return closer;
}

std::function<QWidget*(CalendarModel&)>& configureMaker()
{
    static std::function<QWidget*(CalendarModel&)> maker;
    return maker;
}

// Weak pointers, so a destroyed view leaves a null entry rather than a dangling one; the next view
// made removes it, and readers skip it until then.
QList<QPointer<ContentView>>& liveViews()
{
    static QList<QPointer<ContentView>> views;
    return views;
}

/// The window slide curve over a nominal duration.
Animation ovSlide(double seconds)
{
    return Animation::bezier(Motion::t(seconds), { 0.32, 0.72 }, { 0, 1 });
}

void fill(QWidget* child, QWidget* parent)
{
    if (child && parent)
        child->setGeometry(parent->rect());
}

} // namespace

namespace contentview {

/// A column that clips a child laid out at a fixed width, aligned to its
/// trailing edge: a narrowing column hides the child from its leading side.
class ClipColumn : public QWidget {
public:
    ClipColumn(double contentWidth, QWidget* parent)
        : QWidget(parent)
        , m_contentWidth(contentWidth)
        , m_holder(new QWidget(this))
    {
    }

    QWidget* holder() const { return m_holder; }
    // The column owns its content: the old widget is deleted here, unless it is the one passed in,
    // which must survive. Null empties the column.
    void setContent(QWidget* content)
    {
        if (m_content == content)
            return;
        delete m_content.data();
        m_content = content;
        if (content) {
            content->setParent(m_holder);
            content->setGeometry(m_holder->rect());
            content->show();
        }
    }
    QWidget* content() const { return m_content; }
    /// Places the column; the child only moves unless the height changes.
    void place(const QRectF& frame)
    {
        setGeometry(frame.toAlignedRect());
        // Right-aligned, so the holder's left goes negative while the column is narrow: a column
        // 120 wide over content of 300 puts the holder at −180 and shows its last 120.
        const QRect inner(int(std::lround(width() - m_contentWidth)), 0, int(m_contentWidth), height());
        if (m_holder->geometry() != inner)
            m_holder->setGeometry(inner);
        if (m_content && m_content->geometry() != m_holder->rect())
            m_content->setGeometry(m_holder->rect());
        setAttribute(Qt::WA_TransparentForMouseEvents, frame.width() <= 0);
        setVisible(frame.width() > 0);
    }

private:
    double m_contentWidth;
    QWidget* m_holder;
    QPointer<QWidget> m_content;
};

/// The calendar panel: its surface, the pane (or a full-screen page over it)
/// and the corner caps.
class CalendarPanel : public QWidget {
public:
    explicit CalendarPanel(QWidget* parent)
        : QWidget(parent)
        , m_caps(new PanelCaps(this))
    {
        // Qt then clears nothing before a paint, so paintEvent() has to fill the whole rectangle.
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }

    QPointer<QWidget> pane;
    QPointer<QWidget> page;
    PanelCaps* caps() const { return m_caps; }
    bool dark = false;

    void arrange()
    {
        fill(pane, this);
        fill(page, this);
        fill(m_caps, this);
        m_caps->raise();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        arrange();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), toColor(Theme::surface(dark)));
    }

private:
    PanelCaps* m_caps;
};

} // namespace contentview

using namespace contentview;

// ---- Set-up ----

void ContentView::setWidthHooks(WidthHooks hooks)
{
    widthHooks() = std::move(hooks);
}

// Read once per view, in buildMain(), as the ground's maker is; a maker set later changes nothing
// in a view already built.
void ContentView::setTopBarMaker(std::function<QWidget*(CalendarModel&, QWidget*)> maker)
{
    topBarMaker() = std::move(maker);
}

void ContentView::setGroundMaker(std::function<QWidget*(CalendarModel&, QWidget*)> maker)
{
    groundMaker() = std::move(maker);
}

void ContentView::setFullScreenCloser(std::function<void(CalendarModel*)> closer)
{
    fullScreenCloser() = std::move(closer);
}

void ContentView::setConfigureMaker(std::function<QWidget*(CalendarModel&)> maker)
{
    configureMaker() = std::move(maker);
}

QString ContentView::configureSheet()
{
    return u"configure"_s;
}

QString ContentView::connectSheet()
{
    return u"connect"_s;
}

// Listens to the app-wide services first, then to the model, and last calls syncScreen(), which
// builds the screen for the connection the model already has. That first layout jumps into place,
// as `m_laidOut` is still false.
ContentView::ContentView(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_prompt(new LeavePrompt(this))
    , m_sheets(new WindowSheets(this))
    , m_tip(new TipOverlay(&model, this))
    , m_toast(new Toast(QString(), this))
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    m_toast->hide();
    // The model asks its questions in the window's one modal.
    model.setQuestions(&WindowModal::shared());
    liveViews().removeIf([](const QPointer<ContentView>& view) { return !view; });
    liveViews() << this;
    connect(&WindowCorner::shared(), &WindowCorner::radiusChanged, this, [this](double radius) {
        m_lastInput.cornerRadius = radius;
        applyLayout();
    });
    connect(&TitleBarSettings::shared(), &TitleBarSettings::changed, this, [this] { layoutChanged(false); });
    connect(&WindowChrome::shared(), &WindowChrome::resizeByHandStarted, this, [this](QWidget* window) {
        if (window == this->window())
            startResizeByHand();
    });
    // The activation that comes with the start (the window's first, within a
    // minute of its making) refreshes nothing: the start's own load is reading
    // every range fresh, and a refresh would read them all again.
    QElapsedTimer made;
    made.start();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
        [this, made, seenActive = false](Qt::ApplicationState state) mutable {
            if (state != Qt::ApplicationActive)
                return;
            // A first activation after 5 seconds is skipped, one after 61 seconds refreshes, and
            // so does a second one after 10. The lambda's own copies of `made` and `seenActive`
            // carry this from call to call, hence `mutable`.
            const bool startActivation = !seenActive && made.elapsed() < kStartActivationMs;
            seenActive = true;
            // Refreshes are not tied to the view: each runs to its end.
            if (!startActivation && m_model && m_model->connection() && !signInShown())
                m_model->refresh();
        });
    observeModel();
    syncScreen();
}

// The pending timer calls back into this view, so it is cancelled first, and a load still running
// is told to stop. The model's questions are taken back only if they are still the shared modal,
// so another installer's stay.
ContentView::~ContentView()
{
    FrameClock::shared().cancel(m_byHandEnd);
    if (m_loadTask)
        m_loadTask->cancel();
    if (m_model && m_model->installedQuestions() == &WindowModal::shared())
        m_model->setQuestions(nullptr);
}

// A field may stand in several lists, each with its own effect: a change of F::Sheet runs
// syncSheets(), syncLights() and a layout. A field that alters the regions has to be in the
// `layout` list, or the parts stay where they were until something else causes a layout.
void ContentView::observeModel()
{
    using F = CalendarModel::Field;
    const CalendarModel::Changes screen { F::Connection };
    m_model->observe(this, screen, [this] { syncScreen(); });
    m_model->observe(this, F::ConnectShown, [this] { syncSheets(); });
    m_model->observe(this, F::Sheet, [this] { syncSheets(); });
    m_model->observe(this, F::Leaving, [this] {
        if (m_model)
            m_prompt->sync(*m_model);
    });
    m_model->observe(this, F::Toast, [this] { syncToast(); });
    m_model->observe(this, { F::People, F::Edit, F::Layers }, [this] { syncStatus(); });
    m_model->observe(this, { F::WidthClass, F::SidebarShown, F::Edit, F::EditorDockRoom, F::Sheet, F::Workspaces },
        [this] { syncLights(); });
    const CalendarModel::Changes layout { F::Connection, F::SidebarShown, F::SidebarReveal, F::EditReveal,
        F::SidebarInstant, F::WidthClass, F::Edit, F::EditorDockRoom, F::Sheet, F::Workspaces, F::People, F::Layers,
        F::BlackDark, F::TranslucentSidebar };
    m_model->observe(this, layout, [this] { layoutChanged(true); });
}

// ---- Screens ----

void ContentView::syncScreen()
{
    if (!m_model)
        return;
    // The main part is hidden rather than destroyed when the connection goes, so its pane, sidebar
    // and editor are kept for the next one; the sign-in screen is built anew each time.
    const bool connected = m_model->connection().has_value();
    if (!connected) {
        if (m_loadTask)
            m_loadTask->cancel();
        m_loadTask.reset();
        // Forgetting the connection lets the same account load again when it comes back;
        // syncLoad() would otherwise take it as already loaded.
        m_loadConnection.reset();
        if (m_main)
            m_main->hide();
        if (!m_signIn)
            buildSignIn();
    } else {
        if (m_signIn) {
            // Deleted later, as the call that set the connection may still be running inside one
            // of its children, and hidden now so it is not seen in between. The pointers are
            // cleared so that layout no longer touches it.
            m_signIn->deleteLater();
            m_signIn->hide();
            m_signIn = nullptr;
            m_connect = nullptr;
        }
        if (!m_main)
            buildMain();
        m_main->show();
        syncLoad();
    }
    syncSheets();
    layoutChanged(false);
}

// Creation order is stacking order, so the connect view ends up above the drag area and the
// backdrop. The event filter keeps all three at the screen's size when it is resized, and lower()
// puts the screen beneath the toast made earlier.
void ContentView::buildSignIn()
{
    m_signIn = new QWidget(this);
    auto* backdrop = new SignInBackground(m_signIn);
    auto* drag = new WindowDragArea(true, m_signIn);
    m_connect = new ConnectView(m_model, false, m_signIn);
    m_signIn->setGeometry(rect());
    for (QWidget* child :
        { static_cast<QWidget*>(backdrop), static_cast<QWidget*>(drag), static_cast<QWidget*>(m_connect) })
        child->setGeometry(m_signIn->rect());
    m_signIn->installEventFilter(this);
    m_signIn->lower();
    m_signIn->show();
}

// May run before there is a connection, when a setter brings a pane, sidebar or editor. Those
// already held are put in place here, so they may be set before or after the main part exists.
void ContentView::buildMain()
{
    m_main = new QWidget(this);
    m_main->setGeometry(rect());
    m_main->lower();
    m_windowGround = groundMaker() ? groundMaker()(*m_model, m_main) : nullptr;
    m_topBar = topBarMaker() ? topBarMaker()(*m_model, m_main) : nullptr;
    if (!m_topBar) {
        m_topBar = new WindowDragArea(true, m_main);
        m_topBar->setFixedHeight(int(windowmetrics::rowHeight));
    }
    m_sidebarColumn = new ClipColumn(windowmetrics::sidebarWidth, m_main);
    m_ground = new PanelGround(m_main);
    m_panel = new CalendarPanel(m_main);
    m_statusBar = new StatusBar(m_main);
    // The docked editor reaches up into the top bar's row, so it lies over it.
    m_dockSlot = new ClipColumn(windowmetrics::editorWidth, m_main);
    if (m_sidebar)
        m_sidebarColumn->setContent(m_sidebar);
    if (m_editor)
        m_dockSlot->setContent(m_editor);
    m_panel->pane = m_pane;
    if (m_pane)
        m_pane->setParent(m_panel);
    syncStatus();
}

// Takes ownership of `pane` and deletes the one before; null leaves the panel bare. `m_pane` is
// set ahead of buildMain() because that hands it to the new panel.
void ContentView::setCalendarPane(QWidget* pane)
{
    if (m_pane == pane)
        return;
    delete m_pane.data();
    m_pane = pane;
    if (!m_main)
        buildMain();
    m_panel->pane = pane;
    if (pane) {
        pane->setParent(m_panel);
        pane->show();
    }
    m_panel->arrange();
    applyLayout();
}

QWidget* ContentView::calendarPane() const
{
    return m_pane;
}

QWidget* ContentView::calendarPanel() const
{
    return m_panel;
}

// The columns the full-screen pages veil.
QWidget* ContentView::sidebarColumn() const
{
    return m_sidebarColumn;
}

QWidget* ContentView::dockSlot() const
{
    return m_dockSlot;
}
// (end of the veiled columns)

void ContentView::setSidebar(QWidget* sidebar)
{
    m_sidebar = sidebar;
    if (!m_main)
        buildMain();
    m_sidebarColumn->setContent(sidebar);
}

void ContentView::setDockedEditor(QWidget* editor)
{
    m_editor = editor;
    if (!m_main)
        buildMain();
    m_dockSlot->setContent(editor);
}

void ContentView::setFullScreenPage(QWidget* page)
{
    if (!m_main)
        buildMain();
    // Compared before the assignment, so passing the page already held does not delete it. Setting
    // a page does not show it by itself: applyLayout() does so while the model has a full-screen
    // state.
    if (m_page != page)
        delete m_page.data();
    m_page = page;
    m_panel->page = page;
    if (page)
        page->setParent(m_panel);
    applyLayout();
}

void ContentView::syncLoad()
{
    if (!m_model || !m_model->connection())
        return;
    // Another account of the same server is a new session too: the change of
    // connection emptied the model, which loads again.
    const Connection connection = *m_model->connection();
    if (m_loadConnection == connection)
        return;
    if (m_loadTask)
        m_loadTask->cancel();
    // Recorded before load() starts, so a sync set off from within it stops at the test above.
    m_loadConnection = connection;
    m_loadTask = ModelTask();
    m_model->load(*m_loadTask);
}

// ---- Sheets ----

void ContentView::syncSheets()
{
    if (!m_model)
        return;
    // Compares what the model wants with what is up, and presents only on the way from down to up,
    // so a repeated call does not rebuild an open sheet. Losing the connection takes both sheets
    // down.
    const bool connected = m_model->connection().has_value();
    const bool configure = connected && m_model->sheet() == Sheet::Configure;
    if (configure && !m_sheets->isUp(configureSheet())) {
        QWidget* content = configureMaker() ? configureMaker()(*m_model) : nullptr;
        if (!content) {
            auto* done = new TolvaButton(u"Done"_s, TolvaButtonKind::primary);
            content = new TolvaModal(u"Configure"_s, { done });
            QPointer<CalendarModel> model = m_model;
            connect(done, &TolvaButton::clicked, this, [model] {
                if (model && model->sheet() == Sheet::Configure)
                    model->setSheet(std::nullopt);
            });
        }
        QPointer<CalendarModel> model = m_model;
        // Closing clears the model's sheet only if it is still this one: another may have been
        // chosen by then, and the model itself may be gone.
        m_sheets->present(m_model->scope(), configureSheet(), content, [model] {
            if (model && model->sheet() == Sheet::Configure)
                model->setSheet(std::nullopt);
        });
    } else if (!configure) {
        m_sheets->dismiss(configureSheet());
    }
    const bool connectUp = connected && m_model->connectShown();
    if (connectUp && !m_sheets->isUp(connectSheet())) {
        auto* view = new ConnectView(m_model, true);
        // While the view lives, closing goes through its controller's cancel(); once it is gone,
        // the flag is cleared on the model directly.
        QPointer<ConnectView> held = view;
        QPointer<CalendarModel> model = m_model;
        m_sheets->present(
            m_model->scope(), connectSheet(), WindowSheets::padded(view, connectWidth, connectPadding), [held, model] {
                if (held)
                    held->controller().cancel();
                else if (model)
                    model->setConnectShown(false);
            });
    } else if (!connectUp) {
        m_sheets->dismiss(connectSheet());
    }
    // A sheet just presented could lie over an open question in this window, so the modal goes
    // back on top.
    if (QWidget* modal = WindowModal::shared().overlay(); modal && modal->parentWidget() == window())
        modal->raise();
}

bool ContentView::covered() const
{
    return m_sheets->anyUp() || WindowModal::shared().isUp(this);
}

bool ContentView::coveredAt(QWindow* window)
{
    for (const QPointer<ContentView>& view : std::as_const(liveViews()))
        if (view && view->window()->windowHandle() == window && view->covered())
            return true;
    return false;
}

// ---- Overlays ----

void ContentView::syncStatus()
{
    // The bar does not exist until buildMain(), which calls this at its end to catch up.
    if (!m_model || !m_statusBar)
        return;
    m_statusBar->setStatus(m_model->people().intersectionStatus());
}

std::optional<QPointF> ContentView::tipCentre() const
{
    if (!m_tip->showing())
        return std::nullopt;
    return TipOverlay::bubbleCenter(m_tip->shown()->rect);
}

void ContentView::syncToast()
{
    if (!m_model)
        return;
    const std::optional<QString> text = m_model->toast();
    // Without a new text the old one stays, so the toast keeps its words while it slides out.
    if (text)
        m_toast->setText(*text);
    const auto place = [this] {
        const QSize size = m_toast->sizeHint();
        const double shown = m_toastShown.value();
        // With `shown` at 1 the toast sits at `rest`; at 0 the added terms cancel the subtracted
        // ones and y equals height(), just below the bottom edge. At 0.5 it is halfway between.
        const double rest = height() - 30 - Toast::height - Toast::margin();
        const double y = rest + (1 - shown) * (Toast::height + 30 + Toast::margin());
        m_toast->setGeometry(QRect(QPoint((width() - size.width()) / 2, int(std::lround(y))), size));
        ViewEffect::on(m_toast)->setOpacity(std::clamp(shown, 0.0, 1.0));
        m_toast->setVisible(shown > 0.001);
        m_toast->raise();
    };
    m_toastShown.animateTo(text ? 1 : 0, ovSlide(0.3), place);
    // Placed at once as well, since a new text or view size must show even when the slide has
    // nothing left to run.
    place();
}

void ContentView::syncLights()
{
    if (!m_model)
        return;
    // The lights hide only in a compact window whose sidebar is not out. The first call just
    // records both values; later ones act when either differs.
    const bool compact = m_model->widthClass() == CalendarModel::WidthClass::Compact;
    const bool out = m_model->sidebarOut();
    // Neither handler runs for the values present when the view is shown.
    if (m_lastCompact && m_lastSidebarOut && (*m_lastCompact != compact || *m_lastSidebarOut != out))
        WindowChrome::shared().setLightsHidden(compact && !out);
    m_lastCompact = compact;
    m_lastSidebarOut = out;
}

// ---- Layout ----

bool ContentView::windowDark() const
{
    return ColorScheme::isDark(this);
}

// Decides for the top and status bars: they are light only in a light window, and then only with a
// light ground or a translucent sidebar. Otherwise applyLayout() gives them the dark scheme.
bool ContentView::chromeLight() const
{
    return !windowDark()
        && (PreferencesSection::lightGround || (m_model && m_model->preferences().translucentSidebar()));
}

LayoutInput ContentView::layoutInput() const
{
    LayoutInput input;
    input.window = size();
    if (!m_model)
        return input;
    input.connected = m_model->connection().has_value();
    input.sidebarAway = m_model->sidebarAway();
    input.sidebarReveal = m_model->sidebarReveal();
    input.sidebarShown = m_model->sidebarShown();
    input.sidebarOut = m_model->sidebarOut();
    input.editorDocked = m_model->editorDocked();
    input.statusShown = StatusBar::shown(*m_model);
    input.compact = m_model->widthClass() == CalendarModel::WidthClass::Compact;
    input.cornerRadius = WindowCorner::shared().radius();
    input.leadingButtonsRoom = WindowButtonLayout::room(TitleBarSettings::shared().layout().leading.size());
    return input;
}

// Works out the regions the model now calls for, reacts to what differs from the last call, then
// jumps or animates the sidebar, editor and status sizes towards them. `animated` is only a wish:
// the first layout, a set sidebarReveal or sidebarInstant() makes it a jump.
void ContentView::layoutChanged(bool animated)
{
    if (!m_model)
        return;
    const LayoutInput input = layoutInput();
    const LayoutRegions target = windowgeometry::regions(input);
    const bool instant = !animated || !m_laidOut || input.sidebarReveal || m_model->sidebarInstant();
    const auto frame = [this] { applyLayout(); };

    // Change handlers: run only on a change, never for the first values.
    if (m_laidOut) {
        if (target.sidebarWidth != m_lastSidebarTarget && !m_model->sidebarInstant())
            PanelSlide::begin(0.4);
        if (input.editorDocked != m_lastDocked)
            PanelSlide::begin(0.4);
        const bool coveredNow = m_model->calendarCovered();
        // Acts only at the moment of covering, not on each layout that finds the calendar still
        // covered.
        if (coveredNow && !m_lastCovered) {
            m_model->setTip(std::nullopt);
            m_model->editState().setSelection(std::nullopt);
        }
        // The window is asked for room only when the needed width changes, and not while a reveal
        // is set. The sidebar's width is special: a hook may give its own target for it, and the
        // plain width goes along as a second value.
        if (target.neededWidth != m_lastNeeded && !m_model->sidebarReveal() && !m_model->editReveal()) {
            const WidthHooks& hooks = widthHooks();
            if (hooks.need) {
                if (target.neededWidth == windowmetrics::sidebarWindowWidth)
                    hooks.need(hooks.sidebarTarget ? hooks.sidebarTarget() : windowmetrics::sidebarWindowWidth,
                        windowmetrics::plainWidth, 0.35);
                else
                    hooks.need(target.neededWidth, std::nullopt, 0.35);
            }
        }
    }
    m_lastCovered = m_model->calendarCovered();
    m_lastDocked = input.editorDocked;
    m_lastSidebarTarget = target.sidebarWidth;
    m_lastNeeded = target.neededWidth;

    const double editor = input.editorDocked ? windowmetrics::editorWidth : 0;
    const double status = input.statusShown ? windowmetrics::statusHeight : 0;
    if (instant) {
        m_sidebarWidth.jumpTo(target.sidebarWidth);
        m_editorWidth.jumpTo(editor);
        m_statusHeight.jumpTo(status);
    } else {
        // Layouts come with many model changes, so a slide already heading for this target is left
        // to run rather than started again midway.
        if (m_sidebarWidth.target() != target.sidebarWidth)
            m_sidebarWidth.animateTo(target.sidebarWidth, ovSlide(0.35), frame);
        if (m_editorWidth.target() != editor)
            m_editorWidth.animateTo(editor, ovSlide(0.35), frame);
        if (m_statusHeight.target() != status)
            m_statusHeight.animateTo(status, ovSlide(0.35), frame);
    }
    m_lastInput = input;
    m_laidOut = true;
    applyLayout();
}

void ContentView::applyLayout()
{
    if (m_signIn)
        m_signIn->setGeometry(rect());
    if (!m_main || !m_model)
        return;
    m_main->setGeometry(rect());
    // The regions for the widths as they are on screen now.
    LayoutInput input = m_lastInput;
    // The sidebar's width in motion goes in as the reveal and `sidebarAway` is switched off, so
    // regions() answers for the width on screen rather than the final one.
    input.window = size();
    input.sidebarAway = false;
    input.sidebarReveal = m_sidebarWidth.value();
    LayoutRegions now = windowgeometry::regions(input);
    const double editor = m_editorWidth.value();
    const double status = m_statusHeight.value();
    const double s = now.sidebarWidth;
    const double p = now.leadingPadding;
    // The input knows the editor and the status bar only as on or off, so the rectangles that
    // depend on their sizes in motion are worked out here. With s 220, p 0 and the editor at 150
    // so far, the panel starts at 370. The max() calls keep a tiny window from giving negative
    // sizes.
    now.dockedEditor = QRectF(s, 0, editor, height());
    const double panelLeft = s + editor + p;
    now.calendarPanel
        = QRectF(panelLeft, windowmetrics::rowHeight, std::max(0.0, width() - windowmetrics::panelInset - panelLeft),
            std::max(0.0, height() - status - windowmetrics::panelInset - windowmetrics::rowHeight));
    now.statusBar = QRectF(panelLeft, height() - status, std::max(0.0, width() - panelLeft), status);
    now.overhangBand = editor > 0 ? QRectF(s, 0, editor, windowmetrics::rowHeight) : QRectF();
    m_regions = now;

    const bool dark = windowDark();
    // changeEvent() compares against this to tell a change of scheme from other palette changes.
    m_laidOutDark = dark;
    if (m_windowGround) {
        m_windowGround->setGeometry(m_main->rect());
        m_windowGround->lower();
    }
    m_topBar->setGeometry(now.topBar.toAlignedRect());
    m_sidebarColumn->place(now.sidebarColumn);
    m_dockSlot->place(now.dockedEditor);
    m_dockSlot->raise();
    // The docked editor's header leaves this much room at its leading edge.
    if (m_editor && m_editor->property("dockedHeaderInset") != QVariant(now.dockedHeaderInset))
        m_editor->setProperty("dockedHeaderInset", now.dockedHeaderInset);
    m_panel->dark = dark;
    m_panel->setGeometry(now.calendarPanel.toAlignedRect());
    m_panel->caps()->set(now.panelCorner, dark);
    const bool page = m_model->fullScreen().has_value();
    if (m_pane) {
        // Under a full-screen page the pane stays in place, transparent and deaf to the mouse,
        // rather than hidden, so it keeps being laid out with the panel.
        ViewEffect::on(m_pane)->setOpacity(page ? 0 : 1);
        m_pane->setAttribute(Qt::WA_TransparentForMouseEvents, page);
    }
    if (m_page)
        m_page->setVisible(page);
    m_panel->arrange();
    m_ground->setVisible(!dark);
    m_ground->set(windowmetrics::panelRadius, now.panelCorner, Theme::surface(false), 0.05, 8.15);
    m_ground->setPanel(now.calendarPanel);
    m_ground->stackUnder(m_panel);
    m_statusBar->setGeometry(now.statusBar.toAlignedRect());
    m_statusBar->setVisible(status > 0.5);
    m_statusBar->setLight(chromeLight());
    ColorScheme::setDark(m_statusBar, !chromeLight());
    ColorScheme::setDark(m_topBar, !chromeLight());
    calendarWidthSeen(now.calendarPanel.width());
}

// Reports a panel width to the model only when it differs from the last one. The first counts as
// made by hand, later ones only during a resize by hand. isHidden() asks whether the main part
// itself was hidden, so a width is reported even before the window is on screen.
void ContentView::calendarWidthSeen(double width)
{
    if (!m_model || !m_main || m_main->isHidden())
        return;
    if (m_lastPanelWidth == width)
        return;
    const bool first = !m_lastPanelWidth.has_value();
    m_lastPanelWidth = width;
    m_model->calendarWidthChanged(width, first ? true : m_byHand);
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
    if (m_model && m_model->toast())
        syncToast();
}

void ContentView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window's scheme changed: the chrome (top bar, status bar) takes
    // its scheme from it, so the regions are given their schemes again.
    if (event->type() == QEvent::PaletteChange && m_laidOutDark && *m_laidOutDark != windowDark())
        applyLayout();
}

void ContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toColor(Theme::window(windowDark())));
}

// ---- Window ----

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The view can be shown again in another window. The filter moves with it, and the full-screen
    // flag starts from the new window's state, so that the move is not taken for a change.
    if (m_watchedWindow != window()) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
        m_lastFullScreen = m_watchedWindow->isFullScreen();
    }
    // The modal service readies the window's picture once the window is up,
    // so a first question does not pay for it in its first frame.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* top = window(); top && top->isVisible() && top->objectName() == u"main"_s)
            WindowModal::shared().prepare(top);
    });
    appeared();
}

void ContentView::appeared()
{
    if (!m_model)
        return;
    QPointer<CalendarModel> model = m_model;
    if (window() && window()->isWindow())
        model->windowWidthChanged(window()->width(), true);
    if (widthHooks().setModel)
        widthHooks().setModel(model);
    // One handler serves all drag areas, so the view shown last sets it, and it may outlive the
    // view and the model, hence the weak pointer. A click closes a full-screen page if there is
    // one, else lets go of the picks.
    WindowDragArea::setClicked([model] {
        if (!model)
            return;
        if (!model->fullScreen())
            model->navigation().letGoOfPicks();
        else if (fullScreenCloser())
            fullScreenCloser()(model);
        else
            model->navigation().closeFullScreen();
    });
    model->sidebarWillSlide = [model](bool shown) {
        PanelSlide::begin(0.4);
        if (!model || model->editReveal())
            return;
        if (widthHooks().slideSidebar)
            widthHooks().slideSidebar(shown, *model);
    };
}

// Watches the sign-in screen and the window without taking any event from them. The window is
// watched besides resizeEvent(), which tells only of this view's own size.
bool ContentView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_signIn && event->type() == QEvent::Resize) {
        for (QObject* child : m_signIn->children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                widget->setGeometry(m_signIn->rect());
    }
    if (watched == m_watchedWindow) {
        if (event->type() == QEvent::Resize)
            windowResized(static_cast<QResizeEvent*>(event)->size().width());
        else if (event->type() == QEvent::WindowStateChange)
            windowStateChanged();
    }
    return QWidget::eventFilter(watched, event);
}

void ContentView::windowResized(double width)
{
    // A resize by hand lasts until 150 ms pass without another.
    if (m_byHand)
        scheduleByHandEnd();
    // A change of height alone ends here, after it has already prolonged a resize by hand.
    if (!m_model || width == m_lastWindowWidth)
        return;
    m_lastWindowWidth = width;
    const WidthHooks& hooks = widthHooks();
    // Without a byHand hook any width counts as made by hand. If the hook answers false outside a
    // resize by hand, resizedByHand is not called and the model is told false.
    const bool manual = m_byHand || !hooks.byHand || hooks.byHand(width);
    if (manual && hooks.resizedByHand)
        hooks.resizedByHand(width);
    m_model->windowWidthChanged(width, manual);
}

// Minimising and maximising send the same event, so only a real change of full screen goes on. The
// last calendar width is then judged again as if made by hand, even if it stays the same.
void ContentView::windowStateChanged()
{
    if (!m_model || !m_watchedWindow)
        return;
    const bool fullScreen = m_watchedWindow->isFullScreen();
    if (fullScreen == m_lastFullScreen)
        return;
    m_lastFullScreen = fullScreen;
    m_model->calendarWidthChanged(m_model->lastCalendarWidth(), true);
}

void ContentView::startResizeByHand()
{
    m_byHand = true;
    scheduleByHandEnd();
}

void ContentView::scheduleByHandEnd()
{
    // Each call starts the wait over: resizes at 0 and 100 ms end the state at 250 ms, not at 150.
    FrameClock::shared().cancel(m_byHandEnd);
    m_byHandEnd = FrameClock::shared().schedule(0.15, [this] {
        m_byHandEnd = 0;
        m_byHand = false;
        Q_EMIT resizeByHandEnded();
        // The width class is judged again once the resize is over.
        QPointer<CalendarModel> model = m_model;
        // One turn later, so listeners called directly by the signal have run and `m_byHand` is
        // already false; the model may be gone by then.
        QTimer::singleShot(0, this, [model] {
            if (model)
                model->calendarWidthChanged(model->lastCalendarWidth(), true);
        });
    });
}
