#include "ui/style/TextInk.h"

#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QTextEdit>
#include <QWidget>

#include <cmath>
#include <optional>
#include <utility>

namespace textink {
bool reading = false;
} // namespace textink

namespace {

/// A text as drawn: where it lands on the window, the control that drew it
/// and what it was drawn with.
struct InkText {
    QPointer<QWidget> control;
    QString text;
    QRectF box; ///< window coordinates, cut to what the clip lets through
    QColor pen; ///< the pen's colour, its alpha times the painter's opacity
    double pixelSize = 0;
    bool bold = false;
    bool plain = true; ///< a solid pen laid over what lies beneath
    int order = 0;
    /// Dimmed on purpose while it was drawn: the look's ink and ground.
    std::optional<std::pair<QColor, QColor>> dim;
};

class InkEngine;

/// The engine of the check under way, while it reads.
InkEngine*& inkReader()
{
    static InkEngine* reader = nullptr;
    return reader;
}

bool& inkReadsPictures()
{
    static bool reads = false;
    return reads;
}

TextInk::Gather*& inkGather()
{
    static TextInk::Gather* innermost = nullptr;
    return innermost;
}

const TextInk::Dim*& inkDim()
{
    static const TextInk::Dim* innermost = nullptr;
    return innermost;
}

/// What was painted after a text, where it may hide it.
struct InkCover {
    QRectF box;
    int order = 0;
};

/// A paint engine that paints nothing: it notes each text with its pen and
/// each fill with its place, in the order they come, in window coordinates.
class InkEngine : public QPaintEngine {
public:
    InkEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    Type type() const override { return QPaintEngine::User; }

    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fill(QRectF(rects[i]));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            fill(rects[i]);
    }
    void drawEllipse(const QRectF& r) override { fill(r); }
    void drawEllipse(const QRect& r) override { fill(QRectF(r)); }
    void drawPath(const QPainterPath& path) override { fill(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            fill(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            fill(QPolygon(QList<QPoint>(points, points + count)).boundingRect());
    }
    void drawLines(const QLine*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawPoints(const QPointF*, int) override { }
    void drawPoints(const QPoint*, int) override { }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { cover(r); }
    void drawTiledPixmap(const QRectF& r, const QPixmap&, const QPointF&) override { cover(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { cover(r); }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainter* painter = this->painter();
        if (!painter || item.text().trimmed().isEmpty())
            return;
        const QTransform to = painter->deviceTransform();
        const QRectF box
            = to.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())) & clip();
        const QPen pen = painter->pen();
        InkText text;
        text.control = painting;
        text.text = item.text();
        text.box = box;
        text.pen = pen.color();
        text.pen.setAlphaF(float(text.pen.alphaF() * painter->opacity()));
        const QFontInfo font(item.font());
        text.pixelSize = font.pixelSize() * std::sqrt(std::abs(to.determinant()));
        text.bold = font.weight() >= QFont::Bold;
        text.plain = pen.brush().style() == Qt::SolidPattern
            && painter->compositionMode() == QPainter::CompositionMode_SourceOver;
        text.order = ++order;
        text.dim = TextInk::dimNow();
        texts.append(text);
    }

    /// A text a view drew as a picture, `box` in window coordinates.
    void noteDrawn(const TextInk::Drawn& drawn, const QRectF& box)
    {
        const QRectF kept = box & clip();
        if (kept.isEmpty())
            return;
        InkText text;
        text.control = painting;
        text.text = drawn.text;
        text.box = kept;
        text.pen = drawn.ink;
        text.pixelSize = drawn.pixelSize;
        text.bold = drawn.bold;
        text.order = ++order;
        if (drawn.dimmed)
            text.dim = std::pair(drawn.ink, QColor());
        texts.append(text);
    }

    /// An opaque fill a view drew, `box` in window coordinates.
    void coverDrawn(const QRectF& box)
    {
        const QRectF kept = box & clip();
        if (!kept.isEmpty())
            covers.append({ kept, ++order });
    }

    QPointer<QWidget> painting;
    QList<InkText> texts;
    QList<InkCover> covers;
    QSize size;

private:
    QRectF clip() const
    {
        QRectF kept(QPointF(0, 0), QSizeF(size));
        const QRegion system = systemClip();
        if (!system.isEmpty())
            kept &= QRectF(system.boundingRect());
        QPainter* painter = this->painter();
        if (painter && painter->hasClipping())
            kept &= painter->deviceTransform().mapRect(painter->clipBoundingRect());
        return kept;
    }

    // A fill in the painter's brush hides what lies beneath it; an outline does not.
    void fill(const QRectF& r)
    {
        QPainter* painter = this->painter();
        if (!painter)
            return;
        const QBrush brush = painter->brush();
        if (brush.style() == Qt::NoBrush || (brush.style() == Qt::SolidPattern && brush.color().alpha() == 0))
            return;
        cover(r);
    }

    void cover(const QRectF& r)
    {
        QPainter* painter = this->painter();
        if (!painter || painter->opacity() <= 0)
            return;
        const QRectF box = painter->deviceTransform().mapRect(r) & clip();
        if (!box.isEmpty())
            covers.append({ box, ++order });
    }

    int order = 0;
};

/// A paint device that paints nothing, for the engine above.
class InkDevice : public QPaintDevice {
public:
    InkDevice(QSize size, int dpiX, int dpiY)
        : m_size(size)
        , m_dpiX(dpiX)
        , m_dpiY(dpiY)
    {
        engine.size = size;
    }
    ~InkDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine; }

    mutable InkEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return int(m_size.width() * 25.4 / m_dpiX);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_dpiY);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
};

/// Tells the engine which widget paints now: each widget's paint event
/// comes before what it paints.
class InkPainting : public QObject {
public:
    explicit InkPainting(InkEngine& engine)
        : m_engine(engine)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_engine.painting = static_cast<QWidget*>(watched);
        return false;
    }

private:
    InkEngine& m_engine;
};

struct InkDimmed {
    std::optional<PaletteColour> ink; ///< none: as drawn
    std::optional<PaletteColour> ground;
};

QHash<const QObject*, InkDimmed>& inkDimmed()
{
    static QHash<const QObject*, InkDimmed> marked;
    return marked;
}

double inkChannel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QString inkWhere(const QWidget* control)
{
    if (!control)
        return QStringLiteral("(gone)");
    QString where = QString::fromLatin1(control->metaObject()->className());
    if (!control->objectName().isEmpty())
        return where + u'#' + control->objectName();
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty())
            return where + QStringLiteral(" in ") + QString::fromLatin1(up->metaObject()->className()) + u'#'
                + up->objectName();
    return where;
}

/// The colour most of the picture's pixels in `shown` have: the ground a text lies on.
QColor inkGround(const QImage& picture, const QRegion& shown)
{
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int most = 0;
    for (const QRect& box : shown) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb pixel = line[x] | 0xff000000u;
                const int count = ++counts[pixel];
                if (count > most) {
                    most = count;
                    best = pixel;
                }
            }
        }
    }
    return QColor::fromRgb(best);
}

/// The pixels of `area` that the boxes laid over it (in pixels) leave in
/// sight: those not wholly under their union, so that fills laid edge to edge
/// between two pixels (a card, the seam under its end, the next card) hide
/// what lies under them as one fill would. Edges are placed to an eighth of
/// a pixel.
QRegion inkShown(const QRect& area, const QList<QRectF>& boxes)
{
    constexpr int fine = 8;
    QRegion covered;
    for (const QRectF& box : boxes) {
        const QRect fineBox(QPoint(int(std::lround(box.left() * fine)), int(std::lround(box.top() * fine))),
            QPoint(int(std::lround(box.right() * fine)) - 1, int(std::lround(box.bottom() * fine)) - 1));
        covered += fineBox;
    }
    const QRegion open = QRegion(QRect(area.topLeft() * fine, area.size() * fine)) - covered;
    const auto whole = [](int v) { return v >= 0 ? v / fine : -((-v + fine - 1) / fine); };
    QRegion shown;
    for (const QRect& part : open)
        shown
            += QRect(QPoint(whole(part.left()), whole(part.top())), QPoint(whole(part.right()), whole(part.bottom())));
    return shown & area;
}

// A text of signs alone (a tick, a chevron, a dash) is a picture, not words to read.
bool inkWords(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A placeholder is shown where a field holds no text yet.
bool inkPlaceholder(const QWidget* control, const QString& text)
{
    for (const QWidget* up = control; up; up = up->parentWidget()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(up))
            return line->text().isEmpty() && !line->placeholderText().isEmpty();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(up))
            return plain->document()->isEmpty() && plain->placeholderText().contains(text.trimmed());
        if (const auto* rich = qobject_cast<const QTextEdit*>(up))
            return rich->document()->isEmpty() && rich->placeholderText().contains(text.trimmed());
        if (qobject_cast<const QAbstractScrollArea*>(up))
            return false;
    }
    return false;
}

// The design system's inks for text it dims on purpose: prompts, secondary
// text in lists and settings, step glyphs and the segments not chosen.
bool inkDimToken(const QWidget* control, const QColor& pen)
{
    const TolvaPalette palette(ColorScheme::isDark(control));
    const QRgb drawn = pen.rgb();
    for (const QColor& token : { palette.placeholder(), palette.listSecondary(), palette.glyph(), palette.segmentText(),
             toColor(Theme::settingsMuted()) })
        if (token.rgb() == drawn)
            return true;
    return false;
}

const InkDimmed* inkDimmedFor(const QWidget* control)
{
    for (const QWidget* up = control; up; up = up->parentWidget()) {
        const auto found = inkDimmed().constFind(up);
        if (found != inkDimmed().constEnd())
            return &*found;
    }
    return nullptr;
}

} // namespace

QString TextInk::Finding::describe() const
{
    return QStringLiteral("%1 \"%2\" at %7,%8: %3 on %4 is %5:1, needs %6:1")
        .arg(where, text, ink.name(), ground.name(), QString::number(ratio, 'f', 2), QString::number(needed, 'f', 1),
            QString::number(box.x()), QString::number(box.y()));
}

double TextInk::luminance(const QColor& colour)
{
    return 0.2126 * inkChannel(colour.redF()) + 0.7152 * inkChannel(colour.greenF())
        + 0.0722 * inkChannel(colour.blueF());
}

double TextInk::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextInk::over(const QColor& ground, const QColor& ink)
{
    return toColor(toRGB(ink).mixed(ink.alphaF(), toRGB(ground)));
}

namespace {

void inkMark(QWidget* widget, InkDimmed dimmed)
{
    if (!inkDimmed().contains(widget))
        QObject::connect(widget, &QObject::destroyed, [widget] { inkDimmed().remove(widget); });
    inkDimmed().insert(widget, dimmed);
}

} // namespace

void TextInk::setDimmed(QWidget* widget, PaletteColour ink, PaletteColour ground)
{
    inkMark(widget, { ink, ground });
}

void TextInk::setDimmed(QWidget* widget, PaletteColour ink)
{
    inkMark(widget, { ink, std::nullopt });
}

void TextInk::setDimmed(QWidget* widget, bool dimmed)
{
    if (dimmed)
        inkMark(widget, { std::nullopt, std::nullopt });
    else
        inkDimmed().remove(widget);
}

TextInk::Dim::Dim(const QColor& ink, const QColor& ground)
    : m_ink(ink)
    , m_ground(ground)
    , m_outer(inkDim())
{
    inkDim() = this;
}

TextInk::Dim::~Dim()
{
    inkDim() = m_outer;
}

std::optional<std::pair<QColor, QColor>> TextInk::dimNow()
{
    if (const Dim* dim = inkDim())
        return std::pair(dim->m_ink, dim->m_ground);
    return std::nullopt;
}

QList<TextInk::Finding> TextInk::check(QWidget* window, const QImage& picture)
{
    InkDevice device(window->size(), window->logicalDpiX(), window->logicalDpiY());
    {
        InkPainting painting(device.engine);
        qApp->installEventFilter(&painting);
        // Painted from nothing, views draw what they keep as pictures anew
        // and tell the texts in them.
        const QWidget::RenderFlags flags = QWidget::DrawWindowBackground | QWidget::DrawChildren;
        if (inkReadsPictures()) {
            textink::reading = true;
            inkReader() = &device.engine;
            {
                const PaintCheck::Fresh fresh;
                window->render(&device, QPoint(), QRegion(), flags);
            }
            inkReader() = nullptr;
            textink::reading = false;
        } else {
            window->render(&device, QPoint(), QRegion(), flags);
        }
        qApp->removeEventFilter(&painting);
    }
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const double scale = picture.devicePixelRatio();
    const InkEngine& engine = device.engine;
    QList<Finding> findings;
    for (const InkText& text : engine.texts) {
        if (!text.plain || text.box.width() < 2 || text.box.height() < 2 || !inkWords(text.text))
            continue;
        // An opaque fill painted later hides what it lies over: what lies
        // beneath a sheet or a card, or the part of a label under a badge, is
        // not seen. What shows of the text is read against its own ground.
        const QRect area = QRectF(text.box.topLeft() * scale, text.box.size() * scale).toAlignedRect() & pixels.rect();
        if (area.width() < 2 || area.height() < 2)
            continue;
        QList<QRectF> laidOver;
        bool hidden = false;
        for (const InkCover& cover : engine.covers) {
            if (cover.order < text.order || !cover.box.intersects(text.box))
                continue;
            if (cover.box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.box)) {
                hidden = true;
                break;
            }
            laidOver.append(QRectF(cover.box.topLeft() * scale, cover.box.size() * scale));
        }
        if (hidden)
            continue;
        const QRegion shown = laidOver.isEmpty() ? QRegion(area) : inkShown(area, laidOver);
        if (shown.isEmpty())
            continue;
        const QRect showing = shown.boundingRect();
        if (showing.width() < 2 || showing.height() < 2)
            continue;
        const QColor ground = inkGround(pixels, shown);
        const QColor ink = over(ground, text.pen);
        const double ratio = contrast(ink, ground);
        // A prompt, a disabled control's text and a text its look dims on
        // purpose (a secondary ink of the design system among them) need 2:1;
        // every other text 3:1.
        const bool disabled = text.control && !text.control->isEnabled();
        const bool dimmed = inkPlaceholder(text.control, text.text) || text.dim || inkDimmedFor(text.control)
            || disabled || inkDimToken(text.control, text.pen);
        const double needed = dimmed ? TextInk::neededDimmed() : TextInk::needed();
        // A hundredth of slack: colours are kept in 8 bits a channel.
        if (ratio + 0.01 >= needed)
            continue;
        findings.append({ inkWhere(text.control), text.text, ink, ground, ratio, needed, text.box.toAlignedRect() });
    }
    return findings;
}

void TextInk::setReadsPictures(bool reads)
{
    inkReadsPictures() = reads;
}

bool TextInk::readsPictures()
{
    return inkReadsPictures();
}

void TextInk::note(const QPainter& painter, Drawn drawn)
{
    if (!textink::reading || !inkWords(drawn.text))
        return;
    // Drawn while something dims on purpose what it draws.
    if (inkDim())
        drawn.dimmed = true;
    drawn.ink.setAlphaF(float(drawn.ink.alphaF() * painter.opacity()));
    if (Gather* gather = inkGather()) {
        // Into a picture laid down later: kept in the picture's logical coordinates.
        const QTransform to = painter.worldTransform();
        QRectF box = to.mapRect(drawn.box);
        if (painter.hasClipping())
            box &= to.mapRect(painter.clipBoundingRect());
        drawn.box = box;
        drawn.pixelSize *= std::sqrt(std::abs(to.determinant()));
        if (!box.isEmpty()) {
            gather->m_order.append(gather->m_texts.size());
            gather->m_texts.append(drawn);
        }
        return;
    }
    InkEngine* engine = inkReader();
    if (!engine || painter.paintEngine() != engine)
        return;
    const QTransform to = painter.deviceTransform();
    QRectF box = to.mapRect(drawn.box);
    if (painter.hasClipping())
        box &= to.mapRect(painter.clipBoundingRect());
    drawn.pixelSize *= std::sqrt(std::abs(to.determinant()));
    engine->noteDrawn(drawn, box);
}

void TextInk::cover(const QPainter& painter, const QRectF& box)
{
    if (!textink::reading || painter.opacity() < 1)
        return;
    QRectF covered = painter.worldTransform().mapRect(box);
    if (painter.hasClipping())
        covered &= painter.worldTransform().mapRect(painter.clipBoundingRect());
    if (covered.isEmpty())
        return;
    if (Gather* gather = inkGather()) {
        gather->m_order.append(-1 - gather->m_covers.size());
        gather->m_covers.append(covered);
        return;
    }
    if (InkEngine* engine = inkReader(); engine && painter.paintEngine() == engine)
        engine->coverDrawn(painter.deviceTransform().mapRect(box));
}

TextInk::Gather::Gather()
    : m_outer(inkGather())
{
    inkGather() = this;
}

TextInk::Gather::~Gather()
{
    if (inkGather() == this)
        inkGather() = m_outer;
}

void TextInk::Gather::land(const QPainter& painter)
{
    // What is told from here on lands by itself.
    if (inkGather() == this)
        inkGather() = m_outer;
    QList<Drawn> texts = std::exchange(m_texts, {});
    const QList<QRectF> covers = std::exchange(m_covers, {});
    const QList<qsizetype> order = std::exchange(m_order, {});
    // A text wholly under an opaque fill laid after it is not shown.
    QList<bool> hidden(texts.size(), false);
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i] >= 0)
            continue;
        // A line's box holds its leading above and below the letters: a pixel and a half of it may show.
        const QRectF covered = covers[-1 - order[i]].adjusted(-0.5, -1.5, 0.5, 1.5);
        for (qsizetype j = 0; j < i; ++j)
            if (order[j] >= 0 && covered.contains(texts[order[j]].box))
                hidden[order[j]] = true;
    }
    // The rest lands in the order told: a fill that leaves part of a text
    // out hides the part it lies over.
    for (const qsizetype told : order) {
        if (told < 0)
            TextInk::cover(painter, covers[-1 - told]);
        else if (!hidden[told])
            TextInk::note(painter, std::move(texts[told]));
    }
}
