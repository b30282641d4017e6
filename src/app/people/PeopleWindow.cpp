// The sharing panel's window (an overlay in the main window) and its
// in-panel modal service.

#include "app/people/PeopleView.h"

#include "model/core/CalendarModel.h"
#include "model/people/PeopleSection.h"
#include "shared/AppProfile.h"
#include "ui/icons/IconView.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows a movable card over the main window and asks questions inside that card. PeopleWindow
// makes the panel on the first show that finds the main window, reuses it afterwards, and tells
// the model's people section whether it is open. The panel's place is stored as an offset from the
// window's top right corner, written when a drag ends and read again when the window is resized.
// PeopleModal holds at most one content widget and signals its changes; PeopleModalLayer answers
// by rebuilding a backdrop around that content.
QWidget* peopleMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"main"_s)
            return widget;
    return nullptr;
}

/// The close button of the panel's top strip.
class PeopleCloseButton : public QAbstractButton {
public:
    explicit PeopleCloseButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(14, 14);
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(u"peopleClose"_s);
        setToolTip(u"Close"_s);
        setAccessibleName(u"Close"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        QColor ground = palette.icon();
        ground.setAlphaF(underMouse() ? 0.35 : 0.18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ground);
        painter.drawEllipse(rect());
        QColor ink = palette.icon();
        ink.setAlphaF(0.8);
        // The 14-pixel button less 4 on each side leaves a 6 by 6 square for the cross.
        IconView::paint(painter, Icon::xBold(), QRectF(rect()).adjusted(4, 4, -4, -4), ink);
    }
};

} // namespace

// ---- The panel ----

/// The panel widget: the card, the strip that moves it, the list and the modal layer.
class PeopleWindowPanel : public QWidget {
public:
    PeopleWindowPanel(QWidget* window, CalendarModel& model)
        : QWidget(window)
    {
        setObjectName(u"peoplePanel"_s);
        setFixedSize(PeopleWindow::size);
        setAttribute(Qt::WA_StyledBackground, false);
        // A press on the panel does not take the keyboard from the window; fields take it when clicked.
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        // The top margin keeps the view off the strip, so presses there reach the panel's own
        // mouse handlers and can start a drag.
        layout->setContentsMargins(0, PeopleWindow::stripHeight, 0, 0);
        layout->setSpacing(0);
        m_view = new PeopleView(model, this);
        layout->addWidget(m_view);
        auto* close = new PeopleCloseButton(this);
        close->move(10, (PeopleWindow::stripHeight - close->height()) / 2 + 2);
        // Closing goes through the shared window instead of hiding the panel directly, so the
        // model hears of it too.
        connect(close, &QAbstractButton::clicked, this, [] { PeopleWindow::shared().close(); });
        m_layer = new PeopleModalLayer(this);
        // The parent's resize events reach this panel only through the filter; see eventFilter().
        window->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        QPainterPath card;
        // The half-pixel inset puts the 1-pixel outline on pixel centres, so it stays inside the
        // widget and is not cut off at the edge.
        card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(card, palette.card());
        QColor edge = palette.icon();
        edge.setAlphaF(0.18);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(card);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && event->position().y() < PeopleWindow::stripHeight) {
            // The grab point is in panel coordinates. Having a value is also what marks a drag as
            // running for the move and release handlers.
            m_grab = event->position().toPoint();
            event->accept();
            return;
        }
        QWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_grab || !parentWidget())
            return;
        // The pointer's place in the window less the grab point is the wanted top left corner:
        // grabbed at (20, 10) with the pointer now at (320, 60), the panel goes to (300, 50).
        const QPoint wanted = mapToParent(event->position().toPoint()) - *m_grab;
        const QSize window = parentWidget()->size();
        // offsetOf() and placement() undo each other, so the round trip changes only a position
        // that would leave the window.
        move(PeopleWindow::placement(window, PeopleWindow::offsetOf(window, wanted)));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_grab) {
            m_grab.reset();
            // place() reads the saved offset, so without this the next window resize would put the
            // panel back where it was before the drag.
            PeopleWindow::shared().saveOffset();
            event->accept();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's size changed: the panel keeps its offset, inside the window.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            PeopleWindow::shared().place();
        return QWidget::eventFilter(watched, event);
    }

private:
    PeopleView* m_view;
    PeopleModalLayer* m_layer;
    std::optional<QPoint> m_grab;
};

PeopleWindow& PeopleWindow::shared()
{
    static PeopleWindow window;
    return window;
}

// Turns an offset from the top right corner into a top left position. Measuring from the right
// keeps the panel's distance to that edge when the window gets wider.
QPoint PeopleWindow::placement(QSize window, QPoint offset)
{
    const int x = window.width() - size.width() - offset.x();
    const int y = offset.y();
    // The inner max covers a window smaller than the panel: the upper bound stays at 0, since
    // std::clamp needs it to be no less than the lower one.
    return { std::clamp(x, 0, std::max(0, window.width() - size.width())),
        std::clamp(y, 0, std::max(0, window.height() - size.height())) };
}

// The inverse of placement() without the clamping. With a panel 300 wide in a window 1000 wide, x
// = 650 gives an offset of 50.
QPoint PeopleWindow::offsetOf(QSize window, QPoint at)
{
    return { window.width() - size.width() - at.x(), at.y() };
}

QPoint PeopleWindow::savedOffset() const
{
    const std::optional<QString> saved = AppProfile::defaults().string(AppProfile::scoped(u"People"_s));
    if (saved) {
        const QStringList parts = saved->split(u',');
        bool okX = false;
        bool okY = false;
        const int x = parts.value(0).toInt(&okX);
        const int y = parts.value(1).toInt(&okY);
        // The stored form is exactly two integers, such as "50,40". A missing part reads as an
        // empty string and fails toInt(), and "50,40,1" fails the size check; both fall back to
        // the first offset.
        if (parts.size() == 2 && okX && okY)
            return { x, y };
    }
    return firstOffset;
}

void PeopleWindow::saveOffset()
{
    if (!m_panel || !m_panel->parentWidget())
        return;
    const QPoint offset = offsetOf(m_panel->parentWidget()->size(), m_panel->pos());
    AppProfile::defaults().set(AppProfile::scoped(u"People"_s), u"%1,%2"_s.arg(offset.x()).arg(offset.y()));
}

void PeopleWindow::place()
{
    if (!m_panel || !m_panel->parentWidget())
        return;
    // The clamped position is not saved here, so a panel pushed in by a small window returns to
    // its saved offset once there is room.
    m_panel->move(placement(m_panel->parentWidget()->size(), savedOffset()));
}

void PeopleWindow::make(QWidget* window, CalendarModel& model)
{
    m_panel = new PeopleWindowPanel(window, model);
    place();
}

void PeopleWindow::show(CalendarModel& model)
{
    // Kept even when no panel can be made, so that close() can still report to the model.
    m_model = &model;
    if (!m_panel) {
        // Without the main window there is nowhere to show the panel yet; the
        // store still hears that it is open, as the panel's state lives there.
        if (QWidget* window = peopleMainWindow())
            make(window, model);
    }
    if (m_panel) {
        m_panel->show();
        m_panel->raise();
    }
    model.people().peopleWindow(true);
}

void PeopleWindow::toggle(CalendarModel& model)
{
    // The model's state decides, not the widget's visibility, so toggling also works while there
    // is no panel.
    if (model.people().open())
        close();
    else
        show(model);
}

void PeopleWindow::close()
{
    if (m_panel)
        m_panel->hide();
    if (m_model)
        m_model->people().peopleWindow(false);
}

void PeopleWindow::makeKey()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    m_panel->raise();
    m_panel->activateWindow();
}

bool PeopleWindow::shown() const
{
    return m_panel && m_panel->isVisible();
}

// ---- In-panel modal service ----

PeopleModal& PeopleModal::shared()
{
    static PeopleModal* modal = new PeopleModal;
    return *modal;
}

// Takes over the content in every case: it is deleted at once if the scope has ended, otherwise
// when it is replaced or hidden.
bool PeopleModal::show(const ServerScope& scope, QWidget* content)
{
    if (scope.ended()) {
        delete content;
        return false;
    }
    // Showing the same widget again must not delete it, hence the comparison.
    if (m_content && m_content != content)
        m_content->deleteLater();
    m_content = content;
    Q_EMIT contentChanged();
    PeopleWindow::shared().makeKey();
    // The scope's end may come after this content was hidden or replaced. The guarded pointer and
    // the comparison keep the callback from closing a newer question.
    const QPointer<QWidget> shown = content;
    scope.whenEnded([shown] {
        if (shown && PeopleModal::shared().content() == shown)
            PeopleModal::shared().hide();
    });
    return true;
}

void PeopleModal::hide()
{
    if (!m_content)
        return;
    m_content->deleteLater();
    // Cleared before the signal, because sync() reads content() and removes the backdrop only if
    // it finds none to show.
    m_content = nullptr;
    Q_EMIT contentChanged();
}

PeopleModalLayer::PeopleModalLayer(QWidget* parent)
    : QWidget(parent)
{
    // Without a question, clicks pass through the layer to the list beneath it; sync() switches
    // this with the content.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    connect(&PeopleModal::shared(), &PeopleModal::contentChanged, this, [this] { sync(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), parent);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [] { PeopleModal::shared().hide(); });
    // Picks up content that was set before this layer existed and whose signal it therefore
    // missed.
    sync();
}

bool PeopleModalLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Rebuilds the layer from the service's current content. The old backdrop always goes, even if the
// content is unchanged.
void PeopleModalLayer::sync()
{
    QWidget* content = PeopleModal::shared().content();
    if (m_backdrop) {
        // The content belongs to the service: it is taken out before the backdrop goes.
        for (QWidget* child : m_backdrop->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child == content)
                child->setParent(nullptr);
        m_backdrop->deleteLater();
        m_backdrop = nullptr;
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !content);
    if (!content) {
        hide();
        return;
    }
    auto* backdrop = new TolvaModalBackdrop(content, true, this);
    connect(backdrop, &TolvaModalBackdrop::back, this, [] { PeopleModal::shared().hide(); });
    backdrop->setGeometry(rect());
    backdrop->show();
    m_backdrop = backdrop;
    show();
    raise();
    // The keyboard goes to the question, so that Escape (a shortcut of the
    // panel and its children) reaches it: to the content's first field, else
    // to the layer itself; a focus left in the list, or in the main window,
    // would keep Escape from the question.
    window()->activateWindow();
    if (content->focusPolicy() != Qt::NoFocus)
        content->setFocus(Qt::PopupFocusReason);
    else if (QWidget* field = firstFocusable(content))
        field->setFocus(Qt::PopupFocusReason);
    else
        setFocus(Qt::PopupFocusReason);
}

QWidget* PeopleModalLayer::firstFocusable(QWidget* content)
{
    // Only line edits that take Tab focus count, so a content with nothing but buttons leaves the
    // focus to the layer. Visibility is judged up to the content, not the whole window.
    for (QWidget* child : content->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus && child->isVisibleTo(content) && child->isEnabled()
            && qobject_cast<QLineEdit*>(child))
            return child;
    return nullptr;
}
