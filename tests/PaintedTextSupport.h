#pragma once

// What a widget's paint draws as text: each text as it reaches the paint
// engine, with the pixel size of the font it is drawn in and its box in the
// widget. A suite reads the size a label is painted at here, not the size
// the control says it would use.

#include <QFontInfo>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <cmath>

namespace paintedtext {

struct Text {
    QString text;
    double pixelSize = 0;
    /// From the baseline's ascent to its descent, across the text's advance.
    QRectF box;
};

namespace detail {

    class Engine : public QPaintEngine {
    public:
        explicit Engine(QList<Text>* texts)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_texts(texts)
        {
        }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawRects(const QRectF*, int) override { }
        void drawLines(const QLineF*, int) override { }
        void drawEllipse(const QRectF&) override { }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            const QTransform to = painter()->deviceTransform();
            const double scale = std::sqrt(std::abs(to.determinant()));
            m_texts->append({ item.text(), QFontInfo(item.font()).pixelSize() * scale,
                to.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())) });
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        QList<Text>* m_texts;
    };

    class Device : public QPaintDevice {
    public:
        explicit Device(QSize size)
            : m_size(size)
            , m_engine(&m_texts)
        {
        }
        QPaintEngine* paintEngine() const override { return &m_engine; }
        const QList<Text>& texts() const { return m_texts; }

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 0;
            case PdmWidthMM:
                return m_size.width() * 254 / 960;
            case PdmHeightMM:
                return m_size.height() * 254 / 960;
            default:
                return 0;
            }
        }

    private:
        QSize m_size;
        QList<Text> m_texts;
        mutable Engine m_engine;
    };

} // namespace detail

/// The texts `widget` (without its children) paints as it stands, in its own coordinates.
inline QList<Text> of(QWidget* widget)
{
    detail::Device device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.texts();
}

} // namespace paintedtext
