/*
 * Lays out the window's top strip by hand from the present values of its animators and fades.
 * Changes in the model, the server's reach, the updater and the title bar settings arrive as
 * signals; the follow methods first set fades and animators and then lay out, since the layout
 * reads both. A full pass goes leading, trailing, pills, in that order, because each step hands
 * its results on in m_leadingEnd, m_tagsStart and the title slot's geometry. Full screen changes
 * of the window come in through an event filter.
 */
#include "app/chrome/TopBar.h"
#include "model/grid/EditStateSection.h"
#include "model/notifications/NotificationsSection.h"
#include "model/polls/PollsSection.h"

#include "app/chrome/ChromeFade.h"
#include "app/chrome/ChromeGround.h"
#include "app/chrome/EditingPill.h"
#include "app/chrome/MiniMonthControls.h"
#include "app/chrome/RefreshCloud.h"
#include "app/chrome/StatusTag.h"
#include "app/chrome/StructureListAnchor.h"
#include "app/chrome/ToolbarButton.h"
#include "app/chrome/ToolbarGroup.h"
#include "app/chrome/UnderPills.h"
#include "app/chrome/ViewButtons.h"
#include "app/notifications/NotificationsAnchor.h"
#include "app/pages/ChromeShield.h"
#include "app/update/AppUpdater.h"
#include "app/update/UpdatePill.h"
#include "app/window/TitleBarSettings.h"
#include "app/window/ViewEnvironment.h"
#include "app/window/WindowDragArea.h"
#include "net/GoogleActivity.h"
#include "net/ServerReach.h"
#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/TolvaBackPill.h"
#include "ui/style/ColorScheme.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>

#include "model/navigation/NavigationSection.h"
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// What the bar follows of the model.
constexpr CalendarModel::Changes inputs { CalendarModel::Field::Edit, CalendarModel::Field::EditorDockRoom,
    CalendarModel::Field::SidebarShown, CalendarModel::Field::SidebarFollowsEdit, CalendarModel::Field::SidebarReveal,
    CalendarModel::Field::SidebarInstant, CalendarModel::Field::WidthClass, CalendarModel::Field::Sheet,
    CalendarModel::Field::Workspaces, CalendarModel::Field::Refreshing, CalendarModel::Field::CalendarFrame };

ToolbarButtonLook sidebarLook()
{
    ToolbarButtonLook look;
    look.icon = Icon::sidebar();
    look.tip = u"Sidebar"_s;
    look.key = u"1"_s;
    look.width = 32;
    look.iconSize = 18;
    return look;
}

QRectF centred(double x, double width, double height)
{
    return { x, (TopBar::height - height) / 2, width, height };
}

} // namespace

// Away wins over the rest, and a set reveal wins over the shown flag even when it is 0: the test
// asks whether the optional holds a value, so a swipe that reaches 0 does not jump to the full
// sidebar width.
double TopBar::revealWidth(bool away, std::optional<double> reveal, bool sidebarShown)
{
    if (away)
        return 0;
    if (reveal)
        return *reveal;
    return sidebarShown ? windowmetrics::sidebarWidth : 0;
}

double TopBar::editorRoom(bool editorDocked)
{
    return editorDocked ? windowmetrics::editorWidth : 0;
}

TopBar::Insets TopBar::insets(double reveal, double editorRoom, bool fullScreen, CalendarModel::WidthClass widthClass,
    bool sidebarOut, const WindowButtonLayout& buttons)
{
    Insets insets;
    // Half the space between the bar's height and a button's, so the button sits square in its corner.
    constexpr double corner = (height - 31) / 2;
    const bool lightsShown = !fullScreen && !(widthClass == CalendarModel::WidthClass::Compact && !sidebarOut);
    const double leadingRoom = lightsShown ? WindowButtonLayout::room(buttons.leading.size()) : 0;
    const double trailingRoom = lightsShown ? WindowButtonLayout::room(buttons.trailing.size()) : 0;
    // An editor's room replaces the window buttons' room instead of adding to it, and it does so
    // as soon as its animated width leaves 0.
    if (editorRoom > 0)
        insets.leading = editorRoom + corner;
    else if (leadingRoom > 0)
        insets.leading = leadingRoom;
    else
        insets.leading = corner;
    // The 13 taken off here is the 13 that trailingLeading adds back, so the title starts at the
    // sidebar's edge: a reveal of 260 gives a least width of 247 and a title at 260, unless the
    // leading content itself needs more.
    if (reveal > 0)
        insets.minWidth = reveal - 13;
    insets.trailingLeading = reveal > 0 || editorRoom > 0 ? 13 : 10;
    insets.trailing = trailingRoom > 0 ? trailingRoom : trailingInset;
    return insets;
}

double TopBar::edgeFade(double width)
{
    // This is 0 up to a width of 185 and 1 from 260 on. At 215 it is 30 / 75 = 0.4, too faint for
    // clicks, which begin just above 222.5.
    return std::clamp((width - 185) / 75, 0.0, 1.0);
}

// Members are initialised in the order the class declares them, so m_pills has to stay ahead of
// m_editBack and m_editing, which take it as their parent.
TopBar::TopBar(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_ground(new ChromeGround(false, this))
    , m_drag(new WindowDragArea(true, this))
    , m_anchor(new StructureListAnchor(model, this))
    , m_sidebarGroup(new ToolbarGroup(Qt::transparent, this))
    , m_pageBack(new TolvaBackPill(this))
    , m_miniMonth(new MiniMonthControls(model, this))
    , m_under(new UnderPills(this))
    , m_offline(new OfflineTag(this))
    , m_lapse(new GoogleLapseTag(this))
    , m_cloud(new RefreshCloud(this))
    , m_update(new UpdatePill(this))
    , m_viewButtons(new ViewButtons(model, this))
    , m_notifications(new NotificationsAnchor(model, this))
    , m_pills(new QWidget(this))
    , m_editBack(new TolvaBackPill(m_pills))
    , m_editing(new EditingPill(EditView::Structure, m_pills))
{
    setFixedHeight(int(height));
    ViewEnvironment::setModel(this, &model);
    // The bar takes the presses its pieces leave, as the window's title row.
    controlaccessibility::setRole(this, QAccessible::ToolBar);
    setAccessibleName(QCoreApplication::translate("TopBar", "Toolbar"));
    m_sidebarGroup->addWidget(new ToolbarButton(model, sidebarLook(), [this] {
        if (m_model)
            m_model->setSidebarShown(!m_model->sidebarShown());
    }));
    auto* pillRow = new QHBoxLayout(m_pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    pillRow->addWidget(m_editBack, 0, Qt::AlignVCenter);
    pillRow->addWidget(m_editing, 0, Qt::AlignVCenter);

    m_sidebarFade = new ChromeFade(m_sidebarGroup, true);
    m_pageBackFade = new ChromeFade(m_pageBack, false);
    m_offlineFade = new ChromeFade(m_offline, false);
    m_lapseFade = new ChromeFade(m_lapse, false);
    m_cloudFade = new ChromeFade(m_cloud, false);
    m_pillsFade = new ChromeFade(m_pills, false);
    // The update pill's starting state is read here, because the constructor makes no
    // followUpdates call at its end as it does for the other two follow methods.
    m_updateFade = new ChromeFade(m_update, AppUpdater::shared().updateAvailable());

    connect(m_pageBack, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->navigation().closeFullScreen();
    });
    connect(m_editBack, &QAbstractButton::clicked, this, &TopBar::backFromEdit);
    // Only the fields in `inputs` wake the bar, so a further model value read in follow needs its
    // field in that list, or the bar keeps the old state until some other listed field changes.
    connect(&model, &CalendarModel::changed, this, [this](CalendarModel::Changes changes) {
        if (changes.intersects(inputs))
            follow(changes, true);
    });
    ServerReach& reach = ServerReach::shared();
    connect(&reach, &ServerReach::offlineChanged, this, [this] { followReach(true); });
    connect(&reach, &ServerReach::googleLapseChanged, this, [this] { followReach(true); });
    connect(&GoogleActivity::shared(), &GoogleActivity::activeChanged, this, [this] { follow({}, true); });
    connect(&AppUpdater::shared(), &AppUpdater::latestChanged, this, [this] { followUpdates(true); });
    connect(&AppUpdater::shared(), &AppUpdater::stateChanged, this, [this] { layoutChildren(); });
    connect(&TitleBarSettings::shared(), &TitleBarSettings::changed, this, [this] { layoutChildren(); });
    // The first pass takes on the current state without animation. It needs the fades created
    // above.
    follow(inputs, false);
    followReach(false);
}

void TopBar::setTitleWidget(QWidget* title)
{
    m_under->setContent(title);
    // Qt keeps a filter object once per watched object, so setting another title does not make
    // each event arrive twice.
    m_under->installEventFilter(this);
    layoutChildren();
}

QWidget* TopBar::titleWidget() const
{
    return m_under->content();
}

QRectF TopBar::titleSlot() const
{
    return QRectF(m_under->geometry());
}

bool TopBar::showing(const QWidget* piece) const
{
    // A fade is a child object of the piece it drives, so its parent tells whose it is. Pieces
    // without a fade answer by plain visibility.
    for (ChromeFade* fade :
        { m_sidebarFade, m_pageBackFade, m_offlineFade, m_lapseFade, m_cloudFade, m_pillsFade, m_updateFade })
        if (fade->parent() == piece)
            return fade->shown();
    return piece->isVisible();
}

bool TopBar::dark() const
{
    return ColorScheme::appDark(this).value_or(ColorScheme::isDark(this));
}

void TopBar::backFromEdit()
{
    if (!m_model || !m_model->editState().edit())
        return;
    // A poll still being drafted is dropped; any other edit ends (asking about unsaved changes).
    if (m_model->editState().edit()->pollId == EditState::draftPoll())
        m_model->polls().cancelPollDraft();
    else
        m_model->editState().setEdit(std::nullopt);
}

// The set of changes is not looked at: everything is read from the model again, which is why a
// change in Google activity can pass an empty set.
void TopBar::follow(CalendarModel::Changes, bool animated)
{
    if (!m_model)
        return;
    CalendarModel& model = *m_model;
    const bool away = model.sidebarAway();
    const double reveal = revealWidth(away, model.sidebarReveal(), model.sidebarShown());
    // A slide or swipe drives the reveal frame by frame, and an instant change jumps.
    const bool slideReveal = animated && !model.sidebarReveal() && !model.sidebarInstant();
    const auto relayout = [this] { layoutChildren(); };
    // The comparison is with the animator's target, not its present value, so an unrelated change
    // that arrives during a slide does not start the slide again.
    if (reveal != m_reveal.target() || !animated) {
        if (slideReveal)
            m_reveal.animateTo(reveal, Animation::ovSlide(0.35), relayout);
        else
            m_reveal.jumpTo(reveal);
    }
    const double room = editorRoom(model.editorDocked());
    if (room != m_room.target() || !animated) {
        if (animated)
            m_room.animateTo(room, Animation::ovSlide(0.35), relayout);
        else
            m_room.jumpTo(room);
    }
    const Animation fade = animated ? Animation::easeOut(0.2) : Animation::linear(0);
    const bool hides = model.fullScreenHidesSidebar();
    m_pageBackFade->setShown(hides, fade);
    // Shown beside a full-screen page, the pill lies under the chrome's veil.
    m_pageBack->setVeil(hides ? ChromeShield::tintOpacity : 0);
    // The sidebar button and the page's "Back" exclude each other; with the sidebar away and no
    // page hiding it, neither shows.
    m_sidebarFade->setShown(!hides && !away, fade);
    m_miniMonth->setVisible(!away);
    m_cloudFade->setShown(model.refreshing() || GoogleActivity::shared().active(), fade);
    const auto edit = model.editState().edit();
    // Without an edit the pill keeps its last view, so its content does not change while it fades
    // out.
    if (edit)
        m_editing->setView(edit->view);
    m_pillsFade->setShown(edit.has_value(), animated ? Animation::easeOut(0.15) : Animation::linear(0));
    m_ground->setDark(dark());
    layoutChildren();
}

void TopBar::followReach(bool animated)
{
    const ServerReach& reach = ServerReach::shared();
    const Animation fade = animated ? Animation::easeOut(0.2) : Animation::linear(0);
    // Offline wins over a lapse.
    m_offlineFade->setShown(reach.offline(), fade);
    m_lapseFade->setShown(!reach.offline() && reach.googleLapse().has_value(), fade);
    if (reach.offline())
        m_offline->refresh();
    layoutChildren();
}

void TopBar::followUpdates(bool animated)
{
    const Animation fade = animated ? Animation::easeOut(0.2) : Animation::linear(0);
    m_updateFade->setShown(AppUpdater::shared().updateAvailable(), fade);
    layoutChildren();
}

bool TopBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // ParentChange reaches only the widget that was itself moved, so Show is checked as well,
        // for the case where an ancestor went to another window.
        watchWindow();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        m_ground->setDark(dark());
        break;
    default:
        break;
    }
    return handled;
}

void TopBar::watchWindow()
{
    QWidget* top = window();
    if (top == m_window)
        return;
    // The old window's filter comes off so that its full screen changes no longer move this bar.
    // The QPointer reads as null once that window is destroyed.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    if (top && top != this) {
        top->installEventFilter(this);
        // The state is read on joining, since a window that is already in full screen sends no
        // change event for it.
        m_fullScreen = top->windowState().testFlag(Qt::WindowFullScreen);
        layoutChildren();
    }
}

bool TopBar::eventFilter(QObject* watched, QEvent* event)
{
    // The title's text changed its width: the pills stand beside its new end.
    if (watched == m_under && event->type() == QEvent::LayoutRequest && m_model)
        layoutPills();
    // Only the bar's own (main) window counts; Qt reports its full screen after the fact.
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        // The same event comes for minimising and maximising, so the flag is compared and only a
        // real change of full screen, which alters the insets, lays out again.
        const bool full = m_window->windowState().testFlag(Qt::WindowFullScreen);
        if (full != m_fullScreen) {
            m_fullScreen = full;
            layoutChildren();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TopBar::mousePressEvent(QMouseEvent* event)
{
    if (!WindowDragArea::press(this, event, m_drag->clicks()))
        QWidget::mousePressEvent(event);
}

void TopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!WindowDragArea::doublePress(this, event))
        QWidget::mouseDoubleClickEvent(event);
}

void TopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TopBar::layoutChildren()
{
    if (!m_model)
        return;
    m_ground->setGeometry(rect());
    // From the back, the order is the ground, the drag area, then the pieces, with the anchor
    // created as the lowest of them. Above them, the drag area would cover the pieces and take
    // their presses.
    m_ground->lower();
    m_drag->setGeometry(rect());
    m_drag->stackUnder(m_anchor);
    layoutLeading();
    layoutTrailing();
    layoutPills();
}

void TopBar::layoutLeading()
{
    const double reveal = m_reveal.value();
    const Insets at = insets(reveal, m_room.value(), m_fullScreen, m_model->widthClass(), m_model->sidebarOut(),
        TitleBarSettings::shared().layout());
    double x = at.leading;
    m_leadingStart = x;
    m_anchor->setGeometry(centred(x, 1, 32).toRect());
    x += 1;
    double content = 0;
    // The fades' targets decide here, not visibility, so the incoming piece has its place at once
    // while the other is still fading out.
    if (m_pageBackFade->shown()) {
        const QSize pill = m_pageBack->sizeHint();
        m_pageBack->setGeometry(centred(x, pill.width(), pill.height()).toRect());
        content = pill.width();
    } else if (m_sidebarFade->shown()) {
        m_sidebarGroup->setGeometry(centred(x, 32, 31).toRect());
        content = 32;
    }
    // With no window buttons, editor or sidebar, x starts at 7.5, the anchor takes it to 8.5, and
    // the button's 32 and the gap of 10 give 50.5; the title slot then starts 10 further on, at
    // 60.5.
    const double natural = x + content + 10;
    m_leadingEnd = at.minWidth ? std::max(natural, *at.minWidth) : natural;
    const QSize controls = m_miniMonth->sizeHint();
    m_miniMonth->setGeometry(centred(m_leadingEnd - controls.width(), controls.width(), controls.height()).toRect());
    const double fade = edgeFade(reveal);
    // The effect exists only below full opacity, as Qt draws a widget with an effect offscreen
    // first. The widget owns it and setGraphicsEffect(nullptr) deletes it, so the local pointer is
    // cleared before it is tested again.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_miniMonth->graphicsEffect());
    if (fade < 1 && !effect) {
        effect = new QGraphicsOpacityEffect(m_miniMonth);
        m_miniMonth->setGraphicsEffect(effect);
    } else if (fade >= 1 && effect) {
        m_miniMonth->setGraphicsEffect(nullptr);
        effect = nullptr;
    }
    if (effect)
        effect->setOpacity(fade);
    // Opacity alone does not stop a widget from taking the mouse, so controls that are mostly
    // faded are made to let presses through.
    m_miniMonth->setAttribute(Qt::WA_TransparentForMouseEvents, !edgeTakesClicks(reveal));
}

void TopBar::layoutTrailing()
{
    const Insets at = insets(m_reveal.value(), m_room.value(), m_fullScreen, m_model->widthClass(),
        m_model->sidebarOut(), TitleBarSettings::shared().layout());
    const double left = m_leadingEnd + at.trailingLeading;
    double right = width() - at.trailing;
    // Works leftwards from the trailing inset: `right` is where the next piece ends, with the gap
    // of 10 already taken off. An absent piece leaves no gap.
    const auto placeRight = [&](QWidget* piece, bool present) {
        if (!present)
            return;
        const QSize size = piece->sizeHint();
        right -= size.width();
        piece->setGeometry(centred(right, size.width(), size.height()).toRect());
        right -= 10;
    };
    placeRight(m_viewButtons, true);
    const QRect buttons = m_viewButtons->geometry();
    m_notifications->move(buttons.right(), buttons.bottom());
    // A piece that is fading out is no longer shown() but still visible, so it keeps its place
    // until it is hidden. isVisibleTo, unlike isVisible, also holds before the window is on
    // screen.
    placeRight(m_update, m_updateFade->shown() || m_update->isVisibleTo(this));
    placeRight(m_cloud, m_cloudFade->shown() || m_cloud->isVisibleTo(this));
    placeRight(m_offline, m_offlineFade->shown() || m_offline->isVisibleTo(this));
    placeRight(m_lapse, m_lapseFade->shown() || m_lapse->isVisibleTo(this));
    // The last gap is given back, which makes this the left edge of the leftmost piece placed, or
    // of the view buttons when no other piece is there.
    m_tagsStart = right + 10;
    // The title takes what is left before the row's spacing and the flexible space of at least 10.
    const double titleWidth = std::max(0.0, right - 20 - left);
    // With the tags starting at 900, `right` is 890 and the slot ends at 870; without room, the
    // width is 0 and not negative.
    m_under->setGeometry(QRectF(left, 0, titleWidth, height).toRect());
}

// This also runs alone when the title's text changes, so it relies on the m_tagsStart and
// m_leadingEnd kept from the last full layout.
void TopBar::layoutPills()
{
    const QSize size = m_pills->sizeHint();
    QRectF frame((width() - size.width()) / 2.0, (height - size.height()) / 2.0, size.width(), size.height());
    // Centred over the bar, unless they would then lie over the tags of the
    // trailing cluster (the update pill, the offline tag): then they end the
    // cluster's spacing before the first of them. The title beneath them
    // fades out under them wherever they stand.
    const double clear = m_tagsStart - 10;
    // In a bar 1200 wide, pills of 300 stand at 450 to 750; with the tags at 700, `clear` is 690
    // and they move to 390 to 690. The maximum keeps them from starting before the leading
    // cluster's end, even where they then reach over the tags.
    if (frame.right() > clear)
        frame.moveRight(std::max(clear, m_leadingEnd + frame.width()));
    // Beside the title rather than over it: pills that would cover its end
    // stand past it (and past the fade's ramp), as far as the tags allow;
    // only in a bar too narrow for both does the title fade under them.
    if (const QWidget* title = m_under->content(); title && m_pillsFade->shown()) {
        const QRectF slot(m_under->geometry());
        const double titleEnd = slot.left() + std::min<double>(title->sizeHint().width(), slot.width());
        const double beside = titleEnd + UnderPills::soft;
        // The outer maximum lets this step move the pills only to the right. With `clear` at 900
        // and pills 300 wide, it takes them no further than 600.
        if (frame.left() < beside)
            frame.moveLeft(std::max(frame.left(), std::min(beside, clear - frame.width())));
    }
    m_pills->setGeometry(frame.toRect());
    m_pills->raise();
    // The frame goes by the fade's target, so the title is whole again as soon as the pills begin
    // to fade out. Both rectangles passed on are in the bar's coordinates, since they are compared
    // directly.
    m_pillsFrame = m_pillsFade->shown() ? std::optional<QRectF>(QRectF(m_pills->geometry())) : std::nullopt;
    m_under->setFrames(m_pillsFrame, QRectF(m_under->geometry()));
}
