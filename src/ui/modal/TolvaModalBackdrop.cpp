/*
 * Runs a modal layer from three animated values, the dim, the content's opacity and its scale,
 * which `transition` steers towards shown or hidden. The first show and later changes of presented
 * lead there; the frames pass opacity and scale to the holder's effect and the dim to the layer
 * and its picture. Two delayed callbacks follow movement: one lets clicks through after closing,
 * the other ends the covering. Separately, resizes and layout requests reach `eventFilter`, which
 * keeps the content centred.
 */
#include "ui/modal/TolvaModalBackdrop.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/modal/WindowPicture.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/ViewEffect.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

TolvaModalBackdrop::TolvaModalBackdrop(QWidget* content, bool presented, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_holder(new QWidget(this))
    , m_presented(presented)
    , m_dim(0)
    , m_opacity(0)
    , m_scale(Motion::reduced() ? 1 : 0.94)
{
    // A reader hears the layer as the dialog, named by its content; a press goes back.
    controlaccessibility::setRole(this, QAccessible::Dialog);
    if (content && !content->accessibleName().isEmpty())
        setAccessibleName(content->accessibleName());
    if (content) {
        content->setParent(m_holder);
        content->installEventFilter(this);
        // A morph can move while the layer's own animators rest, so its signal drives the covering
        // as well.
        if (auto* morph = qobject_cast<TolvaModalMorph*>(content))
            connect(morph, &TolvaModalMorph::movingChanged, this, [this](bool moving) {
                if (moving)
                    movementStarted();
                else
                    movementMaybeOver();
            });
    }
    if (parent)
        parent->installEventFilter(this);
    followParent();
    applyEffect();
    // The layer ignores the mouse until the first transition that shows it clears this.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

TolvaModalBackdrop::~TolvaModalBackdrop()
{
    // Both callbacks capture this object, so neither may run after it is gone. The picture is a
    // separate object and must stop covering too.
    FrameClock::shared().cancel(m_settle);
    FrameClock::shared().cancel(m_rest);
    setCovering(false);
}

double TolvaModalBackdrop::restingScale() const
{
    if (shown() || Motion::reduced())
        return 1;
    // Entry starts from 0.94, while closing shrinks to 0.97. `m_appeared` tells the two apart, and
    // reduced motion keeps the scale at 1.
    return m_appeared ? 0.97 : 0.94;
}

void TolvaModalBackdrop::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    // Before the first show the flag is just stored; `showEvent` then starts the transition with
    // it.
    if (m_appeared)
        transition(true);
}

void TolvaModalBackdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followParent();
    placeContent();
    if (!m_appeared) {
        // Set before the transition, which reads it through `shown`. It is never cleared, so
        // hiding and showing the widget again doesn't replay the entry.
        m_appeared = true;
        transition(true);
    }
}

void TolvaModalBackdrop::transition(bool animated)
{
    const bool on = shown();
    const auto frame = [this] {
        applyEffect();
        passVeil();
        // The content's effect repaints the content; the whole layer only when the dim changes.
        if (const double dim = m_dim.value(); dim != m_drawnDim) {
            m_drawnDim = dim;
            update();
        }
        movementMaybeOver();
    };
    // Presenting again during the fade must drop the pending callback, or it would make the open
    // layer deaf to clicks.
    FrameClock::shared().cancel(m_settle);
    m_settle = 0;
    if (on) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_holder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    } else {
        // Closing: the card takes no more clicks, the dim swallows them without
        // going back, and once faded the layer lets them through.
        m_holder->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_settle = FrameClock::shared().schedule(Motion::modalOutSeconds, [this] {
            m_settle = 0;
            setAttribute(Qt::WA_TransparentForMouseEvents, true);
        });
    }
    if (!animated) {
        m_dim.jumpTo(on ? 1 : 0);
        m_opacity.jumpTo(on ? 1 : 0);
        m_scale.jumpTo(restingScale());
        // Jumps are followed by one direct call, so the new values reach the effect and the
        // picture.
        frame();
        return;
    }
    m_dim.animateTo(on ? 1 : 0, on ? Motion::backdropIn() : Motion::modalOut(), frame);
    const Animation& curve = on ? Motion::modalIn() : Motion::modalOut();
    m_opacity.animateTo(on ? 1 : 0, curve, frame);
    m_scale.animateTo(restingScale(), curve, frame);
    // Comes after the animations have started, since it asks `moving` whether there is anything to
    // cover.
    movementStarted();
}

void TolvaModalBackdrop::setStandIn(WindowPicture* picture)
{
    if (picture == m_standIn)
        return;
    // The old picture is released before the pointer changes; afterwards nothing here could reach
    // it.
    setCovering(false);
    m_standIn = picture;
    keepStandInBelow();
    if (moving())
        movementStarted();
}

WindowPicture* TolvaModalBackdrop::standIn() const
{
    return m_standIn;
}

bool TolvaModalBackdrop::covering() const
{
    return m_standIn && m_standIn->covering();
}

bool TolvaModalBackdrop::moving() const
{
    if (m_dim.isRunning() || m_opacity.isRunning() || m_scale.isRunning())
        return true;
    const auto* morph = qobject_cast<const TolvaModalMorph*>(m_content.data());
    return morph && morph->moving();
}

void TolvaModalBackdrop::movementStarted()
{
    // Animations switched off jump at once: nothing moves, nothing to cover.
    if (!moving()) {
        movementMaybeOver();
        return;
    }
    // Movement during the rest period cancels the countdown, so the covering runs on without a
    // gap.
    FrameClock::shared().cancel(std::exchange(m_rest, 0));
    if (m_appeared)
        setCovering(true);
}

void TolvaModalBackdrop::movementMaybeOver()
{
    // A nonzero `m_rest` means a countdown is already running, so further calls don't start a
    // second one.
    if (!covering() || m_rest || moving())
        return;
    // The live window comes back once the modal has been still for a moment,
    // so one movement following another does not repaint it in between.
    m_rest = FrameClock::shared().schedule(restSeconds, [this] {
        m_rest = 0;
        if (!moving())
            setCovering(false);
    });
}

void TolvaModalBackdrop::setCovering(bool covering)
{
    if (!m_standIn)
        return;
    // The picture gets the current dim before it starts covering, so its first frame matches. The
    // update is needed because `paintEvent` fills the dim only when not covering.
    passVeil();
    m_standIn->setCovering(covering);
    update();
}

QColor TolvaModalBackdrop::dimColour() const
{
    QColor dim = TolvaPalette::of(this).backdrop();
    // The palette's own alpha is scaled by the animated dim: an alpha of 0.5 at dim 0.5 gives
    // 0.25. Clamping keeps a curve that overshoots within range.
    dim.setAlphaF(float(dim.alphaF() * std::clamp(m_dim.value(), 0.0, 1.0)));
    return dim;
}

void TolvaModalBackdrop::passVeil()
{
    if (m_standIn)
        m_standIn->setVeil(dimColour());
}

bool TolvaModalBackdrop::event(QEvent* event)
{
    // The picture holds a colour handed to it earlier, so a palette change has to hand it a fresh
    // one.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        passVeil();
    if (event->type() == QEvent::ZOrderChange)
        keepStandInBelow();
    return QWidget::event(event);
}

void TolvaModalBackdrop::keepStandInBelow()
{
    // The picture carries the dim, so nothing may lie between it and the layer:
    // raised over views placed since, it goes along and takes them in.
    if (!m_standIn || m_standIn->parentWidget() != parentWidget())
        return;
    // Qt keeps sibling widgets in stacking order in this list, so adjacent indexes mean nothing
    // lies between them.
    const QObjectList& siblings = parentWidget()->children();
    if (siblings.indexOf(m_standIn.data()) + 1 == siblings.indexOf(this))
        return;
    m_standIn->stackUnder(this);
    m_standIn->invalidate();
}

void TolvaModalBackdrop::applyEffect()
{
    ViewEffect* effect = ViewEffect::on(m_holder);
    effect->setOpacity(std::clamp(m_opacity.value(), 0.0, 1.0));
    effect->setScale(m_scale.value());
}

void TolvaModalBackdrop::followParent()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    placeContent();
}

QRect TolvaModalBackdrop::contentFrame() const
{
    const QSize size = m_content ? TolvaModalMorph::idealSize(m_content) : QSize();
    // An 800 by 600 layer with content of 351 by 200 puts the frame at (224, 200); the odd half
    // pixel is dropped.
    return { QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size };
}

void TolvaModalBackdrop::placeContent()
{
    const QRect frame = contentFrame();
    m_holder->setGeometry(frame);
    // The holder carries the position, so the content itself sits at its origin.
    if (m_content)
        m_content->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

bool TolvaModalBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        followParent();
    }
    if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        const QRect frame = contentFrame();
        // Placing the content can raise another resize event here; comparing first ends that loop.
        // A morph's size animation arrives this way too, which keeps the card centred as it grows.
        if (m_holder->geometry() != frame || m_content->geometry() != QRect(QPoint(0, 0), frame.size()))
            placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

void TolvaModalBackdrop::paintEvent(QPaintEvent*)
{
    // Covered, the picture beneath carries the dim.
    if (covering())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), dimColour());
}

void TolvaModalBackdrop::accessiblePress()
{
    if (armed())
        Q_EMIT back();
}

void TolvaModalBackdrop::mousePressEvent(QMouseEvent* event)
{
    // A press that reaches here from the card (the card ignored it) is not on the dim.
    m_pressOnDim = !m_holder->geometry().contains(event->position().toPoint());
    event->accept();
}

void TolvaModalBackdrop::mouseReleaseEvent(QMouseEvent* event)
{
    // Press and release must both fall outside the card, so a drag that starts in the card and
    // ends on the dim doesn't close it.
    const bool onDim = m_pressOnDim && !m_holder->geometry().contains(event->position().toPoint());
    m_pressOnDim = false;
    event->accept();
    if (onDim && event->button() == Qt::LeftButton && armed())
        Q_EMIT back();
}
