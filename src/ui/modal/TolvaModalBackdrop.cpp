#include "ui/modal/TolvaModalBackdrop.h"

#include "ui/modal/TolvaModalMorph.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/ViewEffect.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

TolvaModalBackdrop::TolvaModalBackdrop(QWidget* content, bool presented, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_holder(new QWidget(this))
    , m_presented(presented)
    , m_dim(0)
    , m_opacity(0)
    , m_scale(Motion::reduced() ? 1 : 0.94)
{
    if (content) {
        content->setParent(m_holder);
        content->installEventFilter(this);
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
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

TolvaModalBackdrop::~TolvaModalBackdrop()
{
    FrameClock::shared().cancel(m_settle);
}

double TolvaModalBackdrop::restingScale() const
{
    if (shown() || Motion::reduced())
        return 1;
    return m_appeared ? 0.97 : 0.94;
}

void TolvaModalBackdrop::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    if (m_appeared)
        transition(true);
}

void TolvaModalBackdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followParent();
    placeContent();
    if (!m_appeared) {
        m_appeared = true;
        transition(true);
    }
}

void TolvaModalBackdrop::transition(bool animated)
{
    const bool on = shown();
    const auto frame = [this] {
        applyEffect();
        update();
        movementMaybeOver();
    };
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
        frame();
        return;
    }
    m_dim.animateTo(on ? 1 : 0, on ? Motion::backdropIn() : Motion::modalOut(), frame);
    const Animation& curve = on ? Motion::modalIn() : Motion::modalOut();
    m_opacity.animateTo(on ? 1 : 0, curve, frame);
    m_scale.animateTo(restingScale(), curve, frame);
    movementStarted();
}

void TolvaModalBackdrop::setStandsIn(bool standsIn)
{
    if (standsIn == m_standsIn)
        return;
    m_standsIn = standsIn;
    if (standsIn && moving())
        movementStarted();
    else if (!standsIn)
        setCovering(false);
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
    if (m_standsIn && m_appeared)
        setCovering(true);
}

void TolvaModalBackdrop::movementMaybeOver()
{
    if (!m_covering || m_restCheckPosted || moving())
        return;
    // The frame that ended the movement is still drawn from the picture; the
    // live window comes back on the next turn, unless another movement began.
    m_restCheckPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_restCheckPosted = false;
            if (!moving())
                setCovering(false);
        },
        Qt::QueuedConnection);
}

void TolvaModalBackdrop::setCovering(bool covering)
{
    if (covering == m_covering)
        return;
    m_covering = covering;
    m_pictureStale = true;
    if (!covering)
        m_beneath = QImage();
    // Covering, the views beneath are not drawn at all; uncovered, they are drawn live again.
    setAttribute(Qt::WA_OpaquePaintEvent, covering);
    update();
}

void TolvaModalBackdrop::beneathChanged()
{
    if (!m_covering || m_pictureStale)
        return;
    m_pictureStale = true;
    update();
}

void TolvaModalBackdrop::takePicture()
{
    m_pictureStale = false;
    ++m_pictures;
    QWidget* window = parentWidget();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_beneath.size() != pixels || m_beneath.format() != QImage::Format_ARGB32_Premultiplied)
        m_beneath = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_beneath.setDevicePixelRatio(ratio);
    m_beneath.fill(Qt::transparent);
    if (!window)
        return;
    QPainter painter(&m_beneath);
    // The window's own ground, then every view stacked below this layer, each
    // as the window draws it; views above the layer are drawn over it anyway.
    window->render(&painter, -pos(), QRegion(geometry()), QWidget::DrawWindowBackground);
    for (QObject* child : window->children()) {
        if (child == this)
            break;
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || view->isHidden() || view->isWindow() || !view->geometry().intersects(geometry()))
            continue;
        view->render(&painter, view->pos() - pos(), QRegion(), QWidget::DrawChildren);
    }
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
    return { QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size };
}

void TolvaModalBackdrop::placeContent()
{
    const QRect frame = contentFrame();
    m_holder->setGeometry(frame);
    if (m_content)
        m_content->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

bool TolvaModalBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        followParent();
        beneathChanged();
    }
    if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) {
        const QRect frame = contentFrame();
        if (m_holder->geometry() != frame || m_content->geometry() != QRect(QPoint(0, 0), frame.size()))
            placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

bool TolvaModalBackdrop::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ScreenChangeInternal:
        beneathChanged();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TolvaModalBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_covering) {
        const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
        if (m_pictureStale || m_beneath.size() != pixels)
            takePicture();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), m_beneath);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    QColor dim = TolvaPalette::of(this).backdrop();
    dim.setAlphaF(float(dim.alphaF() * std::clamp(m_dim.value(), 0.0, 1.0)));
    painter.fillRect(rect(), dim);
}

void TolvaModalBackdrop::mousePressEvent(QMouseEvent* event)
{
    // A press that reaches here from the card (the card ignored it) is not on the dim.
    m_pressOnDim = !m_holder->geometry().contains(event->position().toPoint());
    event->accept();
}

void TolvaModalBackdrop::mouseReleaseEvent(QMouseEvent* event)
{
    const bool onDim = m_pressOnDim && !m_holder->geometry().contains(event->position().toPoint());
    m_pressOnDim = false;
    event->accept();
    if (onDim && event->button() == Qt::LeftButton && armed())
        Q_EMIT back();
}
