/*
 * Draws one card around changing content and animates its size to fit whatever it holds.
 * `setContent` wraps each view in a holder of its own, cross-fades from the old holder when the
 * version changes, then measures the new view. The width and height animators drive `sizeChanged`,
 * which resizes the card and re-centres the holders. Each of these steps reports through
 * `noteMoving`, so listeners hear when movement begins and ends.
 */
#include "ui/modal/TolvaModalMorph.h"

#include "ui/modal/TolvaModal.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/ViewEffect.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QPainter>

#include <cmath>

TolvaModalMorph::TolvaModalMorph(QWidget* content, int version, QWidget* parent)
    : QWidget(parent)
    , m_version(version)
    , m_fade(1)
{
    // Marks the whole subtree as already drawn, so a `TolvaModal` inside leaves out its own fill
    // and shadow.
    TolvaModal::setCardDrawn(this, true);
    TolvaModal::addCardShadow(this);
    // The version equals the one just stored, so the first content appears without a fade.
    if (content)
        setContent(content, version);
}

QSize TolvaModalMorph::idealSize(const QWidget* widget)
{
    // Equal minimum and maximum mean a fixed width, which is taken as it stands. Height then comes
    // from the layout, the widget's own height for width, or the size hint, in that order.
    const int width
        = widget->minimumWidth() == widget->maximumWidth() ? widget->minimumWidth() : widget->sizeHint().width();
    if (const QLayout* layout = widget->layout(); layout && layout->hasHeightForWidth())
        return { width, layout->totalHeightForWidth(width) };
    if (widget->hasHeightForWidth())
        return { width, widget->heightForWidth(width) };
    return { width, widget->sizeHint().height() };
}

void TolvaModalMorph::setContent(QWidget* content, int version, std::optional<Animation> transition)
{
    // Passing the current view again returns before the version is stored.
    if (content == m_content)
        return;
    const bool newModal = version != m_version;
    // The same version means a replacement within one modal, which swaps at once; a fade also
    // needs a transition with a duration and motion allowed.
    const bool fades = newModal && transition && transition->duration() > 0 && !Motion::reduced();
    m_version = version;
    if (m_content)
        m_content->removeEventFilter(this);
    if (m_holder) {
        if (fades) {
            m_leaving.append(m_holder);
        } else {
            // Hidden at once because `deleteLater` waits for the event loop. The old view is the
            // holder's child and goes with it.
            m_holder->hide();
            m_holder->deleteLater();
        }
    }
    m_content = content;
    m_holder = nullptr;
    if (content) {
        m_holder = new QWidget(this);
        content->setParent(m_holder);
        content->move(0, 0);
        content->installEventFilter(this);
        content->show();
        m_holder->show();
    }
    if (fades && !m_leaving.isEmpty()) {
        // The leaving views fade out as the new one fades in; they go when it is done.
        m_fade.start(0, 1, *transition, [this] {
            const double t = m_fade.value();
            if (m_holder)
                ViewEffect::on(m_holder)->setOpacity(t);
            for (const QPointer<QWidget>& leaving : std::as_const(m_leaving))
                if (leaving)
                    ViewEffect::on(leaving)->setOpacity(1 - t);
            // The last step of the fade removes the old holders, then `noteMoving` can report the
            // stop.
            if (!m_fade.isRunning())
                dropLeaving();
            noteMoving();
        });
    } else {
        dropLeaving();
        m_fade.jumpTo(1);
        if (m_holder)
            ViewEffect::on(m_holder)->setOpacity(1);
    }
    // Measuring comes first, because a first size is applied at once and the holders are centred
    // on the card's current size.
    measure();
    layoutChildren();
    noteMoving();
}

void TolvaModalMorph::noteMoving()
{
    const bool now = moving();
    // Called on many frames, but it signals just the changes between moving and still.
    if (now == m_wasMoving)
        return;
    m_wasMoving = now;
    Q_EMIT movingChanged(now);
}

void TolvaModalMorph::dropLeaving()
{
    for (const QPointer<QWidget>& leaving : std::as_const(m_leaving)) {
        if (leaving) {
            leaving->hide();
            leaving->deleteLater();
        }
    }
    m_leaving.clear();
}

void TolvaModalMorph::measure()
{
    if (m_content)
        resizeTo(QSizeF(idealSize(m_content)));
}

void TolvaModalMorph::resizeTo(const QSizeF& size)
{
    // Compares with the target, not the current size, so repeated layout requests during an
    // animation don't restart it.
    if (size == targetSize())
        return;
    const auto frame = [this] { sizeChanged(); };
    // With no target yet, the card takes its size at once instead of growing from nothing.
    const bool first = m_width.target() == 0 && m_height.target() == 0;
    if (first || Motion::reduced()) {
        m_width.jumpTo(size.width());
        m_height.jumpTo(size.height());
        frame();
        return;
    }
    m_width.animateTo(size.width(), Motion::morph(), frame);
    m_height.animateTo(size.height(), Motion::morph(), frame);
    noteMoving();
}

void TolvaModalMorph::sizeChanged()
{
    updateGeometry();
    // The resize also reaches a backdrop filtering this widget, which then re-centres the card. It
    // precedes `layoutChildren`, which reads the new width and height.
    resize(sizeHint());
    layoutChildren();
    update();
    noteMoving();
}

QSize TolvaModalMorph::sizeHint() const
{
    return { int(std::lround(m_width.value())), int(std::lround(m_height.value())) };
}

void TolvaModalMorph::layoutChildren()
{
    // Every view keeps its own ideal size, centred on the card; what lies outside is clipped.
    const auto place = [this](QWidget* holder) {
        QWidget* view = holder->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        const QSize size = view ? idealSize(view) : QSize();
        // A view 300 wide on a card that has shrunk to 250 sits at x -25, losing 25 on both sides.
        holder->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
        if (view)
            view->setGeometry(QRect(QPoint(0, 0), size));
    };
    for (const QPointer<QWidget>& leaving : std::as_const(m_leaving))
        if (leaving)
            place(leaving);
    if (m_holder)
        place(m_holder);
}

bool TolvaModalMorph::eventFilter(QObject* watched, QEvent* event)
{
    // Content that changes its layout while shown, such as by a longer text, makes the card move
    // to the new size.
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        measure();
        layoutChildren();
    }
    return QWidget::eventFilter(watched, event);
}

void TolvaModalMorph::paintEvent(QPaintEvent*)
{
    const bool dark = ColorScheme::isDark(this);
    // Doesn't ask `cardDrawn`, which would answer true here because of the property this widget
    // set on itself.
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect()))
        shadow->setEnabled(dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TolvaPalette(dark).card());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}
