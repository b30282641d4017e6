#include "ui/modal/WindowPicture.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

WindowPicture::WindowPicture(QWidget* window)
    : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setFocusPolicy(Qt::NoFocus);
    m_prepareLater.setSingleShot(true);
    m_prepareLater.setInterval(300);
    connect(&m_prepareLater, &QTimer::timeout, this, &WindowPicture::prepare);
    if (window) {
        window->installEventFilter(this);
        setGeometry(window->rect());
    }
}

QSize WindowPicture::pixelSize() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void WindowPicture::setCovering(bool covering)
{
    if (covering == m_covering)
        return;
    m_covering = covering;
    m_veiledWith = QColor();
    m_lastVeil = QColor();
    // Covering, Qt draws none of the views below; live, they are drawn again
    // (and copied) at once, with whatever changed while covered.
    setAttribute(Qt::WA_OpaquePaintEvent, covering);
    update();
}

void WindowPicture::setVeil(const QColor& veil)
{
    if (veil == m_veil)
        return;
    m_veil = veil;
    if (m_covering)
        update();
}

void WindowPicture::invalidate()
{
    if (!m_current)
        return;
    m_current = false;
    if (m_covering)
        update();
}

void WindowPicture::prepare()
{
    const QSize pixels = pixelSize();
    for (QImage* image : { &m_picture, &m_veiled }) {
        if (image->size() == pixels && image->format() == QImage::Format_ARGB32_Premultiplied)
            continue;
        *image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        m_current = false;
        m_veiledWith = QColor();
    }
    m_picture.setDevicePixelRatio(devicePixelRatioF());
    m_veiled.setDevicePixelRatio(devicePixelRatioF());
}

bool WindowPicture::ready() const
{
    return m_picture.size() == pixelSize() && m_veiled.size() == pixelSize();
}

void WindowPicture::takePicture()
{
    m_veiledWith = QColor();
    m_current = true;
    const qreal ratio = devicePixelRatioF();
    if (m_picture.size() != pixelSize() || m_picture.format() != QImage::Format_ARGB32_Premultiplied)
        m_picture = QImage(pixelSize(), QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(Qt::transparent);
    QWidget* window = parentWidget();
    if (!window)
        return;
    QPainter painter(&m_picture);
    // The window's own ground, then every view stacked below, each as the window draws it.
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

bool WindowPicture::capture(QPainter& painter, const QRegion& region)
{
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || toDevice.type() > QTransform::TxScale)
        return false;
    const auto* drawn = static_cast<const QImage*>(device);
    if (m_picture.size() != pixelSize())
        return false;
    m_veiledWith = QColor();
    QPainter copy(&m_picture);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : region) {
        const QRect source = toDevice.mapRect(QRectF(rect)).toAlignedRect();
        if (!drawn->rect().contains(source))
            return false;
        copy.drawImage(QRectF(rect), *drawn, QRectF(source));
    }
    return true;
}

void WindowPicture::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_covering) {
        if (!m_current || m_picture.size() != pixelSize())
            takePicture();
        drawCovered(painter, event->rect() & rect());
        return;
    }
    // Live: the views below are drawn for this region; keep a copy of them.
    const QRegion region = event->region() & rect();
    if (m_picture.size() != pixelSize()) {
        m_picture = QImage(pixelSize(), QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(devicePixelRatioF());
        m_current = false;
    }
    if (!capture(painter, region))
        m_current = false;
    else if ((QRegion(rect()) - region).isEmpty())
        m_current = true;
}

void WindowPicture::drawCovered(QPainter& painter, const QRect& area)
{
    const QColor veil = std::exchange(m_lastVeil, m_veil);
    if (m_veil.alpha() > 0 && m_veiledWith != m_veil && veil == m_veil) {
        // The veil holds still: lay it once and draw the veiled copy from now on.
        // The copy's memory is kept from one modal to the next: fresh memory costs more to fill than to copy.
        if (m_veiled.size() != m_picture.size())
            m_veiled = QImage(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
        m_veiled.setDevicePixelRatio(m_picture.devicePixelRatio());
        QPainter laying(&m_veiled);
        drawVeiled(laying, m_picture, rect(), m_veil);
        m_veiledWith = m_veil;
    }
    if (m_veil.alpha() == 0)
        drawVeiled(painter, m_picture, area, Qt::transparent);
    else if (m_veiledWith == m_veil)
        drawVeiled(painter, m_veiled, area, Qt::transparent);
    else
        drawVeiled(painter, m_picture, area, m_veil); // fading in or out: laid as the picture is drawn
}

void WindowPicture::drawVeiled(QPainter& painter, const QImage& image, const QRect& area, const QColor& colour)
{
    // In bands of a few dozen pixel rows: each band is veiled while it is still
    // in the cache, and the painter does the work here rather than waking helper
    // threads for every large fill (which stalls frames on a busy machine).
    const qreal ratio = image.devicePixelRatio();
    const int band = std::max(1, int(48 / ratio));
    for (int top = area.top(); top <= area.bottom(); top += band) {
        const QRect strip(area.left(), top, area.width(), std::min(band, area.bottom() + 1 - top));
        const QRectF source(strip.x() * ratio, strip.y() * ratio, strip.width() * ratio, strip.height() * ratio);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(strip), image, source);
        if (colour.alpha() > 0) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.fillRect(strip, colour);
        }
    }
}

bool WindowPicture::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ScreenChangeInternal:
        invalidate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void WindowPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    setCovering(false);
    m_current = false;
}

bool WindowPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        invalidate();
        if (isHidden() && !m_picture.isNull())
            m_prepareLater.start();
    }
    return QWidget::eventFilter(watched, event);
}
