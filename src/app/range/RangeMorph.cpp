/*
 * Computes and paints the in-between pictures of a card and its title box changing place and size,
 * for a progress p that runs from 0 to 1. Report objects attached to the title widgets keep their
 * frames up to date in the panel's state, and a morph takes its starting frames from such a table.
 * The ghost values turn those frames and p into rectangles, opacities and scales, which the ghost
 * widget paints while the reports hold back the real field's own painting. The reveal effect
 * meanwhile fades, shifts and clips the picture of the widget it is set on.
 */
#include "app/range/RangeMorph.h"

#include "app/range/RangeCardShape.h"
#include "app/window/WindowShadow.h"
#include "model/range/RangePanelState.h"
#include "ui/controls/TolvaFloatingCard.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// ---- Grounds ----
//
// The ghost card changes size every frame, so its shadows cannot be blurred
// per size as the cards' are: each kind of ground blurs one small card once
// and stretches its straight middle (a blurred rounded rectangle's edges
// depend only on the distance to the edge).

struct RangeMorphShadowPart {
    double blur;
    double opacity;
    double dy;
};

struct RangeMorphShadow {
    QImage image;
    /// Points from the image's edge to the base card's edge.
    double pad = 0;
    /// The base card's side.
    double base = 0;
    /// Points from each edge of the base card that are not stretched.
    double corner = 0;
};

const RangeMorphShadow& rangeMorphShadow(bool rangeCard, double ratio)
{
    static QHash<int, RangeMorphShadow> kept;
    const int key = int(std::lround(ratio * 100)) * 2 + (rangeCard ? 1 : 0);
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return *found;
    const QList<RangeMorphShadowPart> parts = rangeCard
        ? QList<RangeMorphShadowPart> { { 3.4, 0.54, 4 }, { 2, 0.12, 4 } }
        : QList<RangeMorphShadowPart> { { 3.85, 0.05, 6 }, { 0.5, 0.06, 0 } };
    double reach = 0;
    double drop = 0;
    for (const RangeMorphShadowPart& part : parts) {
        reach = std::max(reach, windowshadow::reach(part.blur));
        drop = std::max(drop, part.dy);
    }
    RangeMorphShadow shadow;
    // The padding is the same on all sides, so it must hold the widest blur plus the largest
    // downward offset.
    shadow.pad = std::ceil(reach + drop);
    // Beyond this distance from a corner the edge looks the same along its length and can be
    // stretched. The base card is two such corners and 4 points of straight edge: a corner of 30
    // gives a side of 64.
    shadow.corner = std::ceil(RangeCardShape::radius + 2 * reach + drop);
    shadow.base = 2 * shadow.corner + 4;
    const double side = shadow.base + 2 * shadow.pad;
    QImage image(
        QSize(int(std::ceil(side * ratio)), int(std::ceil(side * ratio))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, shadow.base, shadow.base), RangeCardShape::radius, RangeCardShape::radius);
    QPainter p(&image);
    for (const RangeMorphShadowPart& part : parts) {
        const double partReach = windowshadow::reach(part.blur);
        // Each part's picture has its own reach around the outline. Subtracting it from the
        // padding lands every part's outline at the same spot, before the part's own downward
        // offset.
        p.drawImage(QPointF(shadow.pad - partReach, shadow.pad - partReach + part.dy),
            windowshadow::make(outline, part.blur, part.opacity, ratio));
    }
    p.end();
    shadow.image = image;
    return *kept.insert(key, shadow);
}

/// Draws `shadow` around `card`, its middle stretched to the card's size.
void rangeMorphStretch(QPainter& painter, const RangeMorphShadow& shadow, const QRectF& card)
{
    const double ratio = shadow.image.devicePixelRatio();
    const double e = shadow.pad + shadow.corner; // unstretched border, in points
    const double side = shadow.base + 2 * shadow.pad;
    const QRectF outer = card.adjusted(-shadow.pad, -shadow.pad, shadow.pad, shadow.pad);
    // A card smaller than the picture's corners (the first frames of a
    // morph) gets its corners squeezed into it: close enough for a frame.
    const double ex = std::min(e, outer.width() / 2);
    const double ey = std::min(e, outer.height() / 2);
    // Cuts the picture and the target into three columns and three rows. In the picture the middle
    // one is always 4 points wide, since the side is twice the border plus 4. If the target is 40
    // wide and the border 50, both outer columns get 20 and the middle one, now of no width, is
    // skipped.
    const double xs[4] = { 0, e, side - e, side };
    const double ys[4] = { 0, e, side - e, side };
    const double tx[4] = { outer.left(), outer.left() + ex, outer.right() - ex, outer.right() };
    const double ty[4] = { outer.top(), outer.top() + ey, outer.bottom() - ey, outer.bottom() };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const QRectF target(QPointF(tx[i], ty[j]), QPointF(tx[i + 1], ty[j + 1]));
            // The middle lies under the card's opaque fill.
            if ((i == 1 && j == 1) || target.width() <= 0 || target.height() <= 0)
                continue;
            // The source rectangle is in the image's pixels while the target is in points, hence
            // the ratio.
            const QRectF source(QPointF(xs[i] * ratio, ys[j] * ratio), QPointF(xs[i + 1] * ratio, ys[j + 1] * ratio));
            painter.drawImage(target, shadow.image, source);
        }
}

/// A card ground at `card`: the range card's (`rangeCard`, dark scheme) or the floating card's.
void rangeMorphGround(QPainter& painter, const QRectF& card, bool dark, bool rangeCard, double opacity)
{
    if (opacity <= 0 || card.isEmpty())
        return;
    const TolvaPalette palette(dark);
    painter.save();
    // Multiplies into the opacity the painter already has, so a fade set by the caller still
    // counts.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    // The range card's ground has a shadow only in the dark scheme, the floating card's only in
    // the light one.
    const bool shadowed = rangeCard ? dark : !dark;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (shadowed) {
        rangeMorphStretch(painter, rangeMorphShadow(rangeCard, ratio), card);
    }
    QPainterPath shape;
    shape.addRoundedRect(card, RangeCardShape::radius, RangeCardShape::radius);
    painter.fillPath(shape, palette.card());
    QColor edge = dark ? QColor(Qt::white) : QColor(Qt::black);
    edge.setAlphaF(rangeCard ? 0.09f : 0.01f);
    // The path runs a quarter point outside the card, so the half-point pen covers from the card's
    // edge to half a point beyond it and does not paint over the fill. The radius grows by the
    // same quarter to keep the corners parallel.
    QPainterPath hairline;
    hairline.addRoundedRect(
        card.adjusted(-0.25, -0.25, 0.25, 0.25), RangeCardShape::radius + 0.25, RangeCardShape::radius + 0.25);
    painter.setPen(QPen(edge, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hairline);
    painter.restore();
}

QPainterPath rangeMorphRounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// ---- The card's hooks ----

/// The panel widget whose coordinates the frames are kept in.
QWidget* rangeMorphSpace(QWidget* widget)
{
    // The search starts at the parent. Without a marked ancestor there is no space to measure in,
    // and the callers then report nothing.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w->property("rangePanelSpace").toBool())
            return w;
    return nullptr;
}

/// Reports a widget's frame in the panel's coordinates under `key`, and
/// (for the title box) keeps it and everything in it from drawing while
/// the morph draws the field.
class RangeMorphReport : public QObject {
public:
    // The report is a child of the widget and is deleted with it. The state is held by a plain
    // pointer, so it must outlive the widget.
    RangeMorphReport(QWidget* widget, RangePanelState& state, QString key, bool hides)
        : QObject(widget)
        , m_widget(widget)
        , m_state(&state)
        , m_key(std::move(key))
        , m_hides(hides)
    {
        setObjectName(u"rangeMorphReport"_s);
        watch(widget);
    }

    void setText(const QString& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        if (!rangeMorphSpace(m_widget))
            return;
        // The ghost box draws the title as it is typed.
        m_state->setTyped(text);
    }
    // Takes the text the field starts with as already known, so only a change from it is passed on
    // as typed.
    void startText(const QString& text) { m_text = text; }

    // No frame is written at construction; the first comes with a move, resize, show or change of
    // parent. The ancestors are gone through at each report, so new ones after a change of parent
    // are watched too. Qt keeps a filter once per object, so repeating this does not multiply the
    // calls.
    void report()
    {
        QWidget* space = rangeMorphSpace(m_widget);
        if (!space || !m_widget)
            return;
        // Ancestors moving carry the widget along without telling it.
        for (QWidget* w = m_widget->parentWidget(); w && w != space; w = w->parentWidget())
            w->installEventFilter(this);
        m_state->frames.insert(m_key, QRectF(m_widget->mapTo(space, QPoint(0, 0)), m_widget->size()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ParentChange:
            report();
            break;
        case QEvent::ChildAdded:
            // Ancestors are watched as well, so a child added to one of them must be told apart
            // from one added inside the widget.
            if (watched == m_widget || isInside(watched))
                if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                    watch(child);
            break;
        case QEvent::Paint:
            // Returning true swallows the paint event, so the widget and its descendants draw
            // nothing during the morph. The ancestors must go on painting, which the inside check
            // ensures.
            if (m_hides && isInside(watched) && rangemorph::morphing(m_widget))
                return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void watch(QWidget* widget)
    {
        widget->installEventFilter(this);
        // The search is recursive and covers the children there are now; later ones arrive through
        // the child-added event.
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    bool isInside(QObject* object) const
    {
        for (QObject* o = object; o; o = o->parent())
            if (o == m_widget)
                return true;
        return false;
    }

    QPointer<QWidget> m_widget;
    RangePanelState* m_state;
    QString m_key;
    bool m_hides;
    QString m_text;
};

RangeMorphReport* rangeMorphReportOf(QWidget* widget)
{
    // The report's class has no meta-object of its own for qobject_cast to recognise, so the
    // object name identifies it. No other kind of child may use that name, or the cast below would
    // be wrong.
    for (QObject* child : widget->children())
        if (child->objectName() == u"rangeMorphReport"_s)
            return static_cast<RangeMorphReport*>(child);
    return nullptr;
}

} // namespace

namespace rangemorph {

// p is not clamped, so a value past 1 overshoots: from 10 to 20 at 1.1 gives 21.
double to(double from, double target, double p)
{
    return from + (target - from) * p;
}

QRectF to(const QRectF& from, const QRectF& target, double p)
{
    return { to(from.x(), target.x(), p), to(from.y(), target.y(), p), to(from.width(), target.width(), p),
        to(from.height(), target.height(), p) };
}

bool morphing(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(morphingProperty).toBool())
            return true;
    return false;
}

bool rangeMorphCard(const QWidget* card)
{
    return !morphing(card);
}

// Call this once per box: later texts go to the first report found among its children.
void rangeMorphTitle(QWidget* box, RangePanelState& state, const QString& text)
{
    auto* report = new RangeMorphReport(box, state, u"title"_s, true);
    report->startText(text);
}

void setRangeMorphTitle(QWidget* box, const QString& text)
{
    if (RangeMorphReport* report = box ? rangeMorphReportOf(box) : nullptr)
        report->setText(text);
}

void rangeMorphText(QWidget* text, RangePanelState& state)
{
    new RangeMorphReport(text, state, u"titleText"_s, false);
}

} // namespace rangemorph

// ---- Values ----

std::optional<MorphFrom> MorphFrom::now(const RangePanelState& state)
{
    return now(state.frames, state);
}

// The card and the box are both required, while the label may be absent. The frames are copied, so
// later reports do not move the start of a running morph. An empty result, also given for reduced
// motion, means there is nothing to morph from.
std::optional<MorphFrom> MorphFrom::now(const QHash<QString, QRectF>& frames, const RangePanelState& state)
{
    if (Motion::reduced())
        return std::nullopt;
    const auto card = frames.constFind(u"card"_s);
    const auto box = frames.constFind(u"box"_s);
    if (card == frames.constEnd() || box == frames.constEnd())
        return std::nullopt;
    MorphFrom from;
    from.card = *card;
    from.box = *box;
    if (const auto label = frames.constFind(u"label"_s); label != frames.constEnd())
        from.label = *label;
    from.lit = state.newEventLit;
    return from;
}

// In the dark scheme the two grounds cross over with opacities that add up to 1; in the light one
// the floating ground is full from the start. The label fades twice as fast: 0.5 at p = 0.25 and
// gone at p = 0.5.
GhostCard::Look GhostCard::look(bool dark) const
{
    Look look;
    look.rect = rangemorph::to(from.card, to, p);
    look.rangeGround = dark ? 1 - p : 0;
    look.floatingGround = dark ? p : 1;
    look.hover = from.lit ? 1 - p : 0;
    look.label = from.label ? std::max(0.0, 1 - 2 * p) : 0;
    return look;
}

// The scale at which the title font looks 14 pixels high, about 0.82 for a 17 pixel font. The size
// must be above 0.
double GhostBox::small(double pixelSize)
{
    return 14.0 / pixelSize;
}

// The text starts 8 points inside the box, centred on its height at the small scale: a line of 20
// at scale 0.82 starts about 8.2 above the centre. It ends at the measured text frame if there is
// one, otherwise 10 points inside the target and centred at full size.
GhostBox::Look GhostBox::look(double line, double pixelSize) const
{
    using rangemorph::to;
    const double s = small(pixelSize);
    Look look;
    look.rect = to(from, this->to, p);
    look.scale = to(s, 1, p);
    const QPointF start(from.left() + 8, from.center().y() - line * s / 2);
    const QPointF end
        = textTo ? textTo->topLeft() : QPointF(this->to.left() + 10, this->to.top() + (this->to.height() - line) / 2);
    look.textAt = QPointF(to(start.x(), end.x(), p), to(start.y(), end.y(), p));
    // Divided by the scale because the caret is painted under it. With a line of 20 and a scale of
    // 0.82, the start value is about 24.3, which shows as 20 on screen.
    look.caretHeight = to(line, 16, p) / look.scale;
    look.cardFill = 1 - p;
    look.placeholder = text.isEmpty() ? p : 0;
    look.accentCaret = 1 - p;
    return look;
}

double MorphReveal::opacity() const
{
    if (!from)
        return 1;
    // Stays at 0 until p reaches 0.3, then rises evenly: p = 0.65 gives 0.5.
    return std::clamp((p - 0.3) / 0.7, 0.0, 1.0);
}

double MorphReveal::shift() const
{
    // The 8 points here are also the extra room in the effect's bounding rectangle and in the area
    // it repaints; change them together.
    return from ? (1 - p) * 8 : 0;
}

// No value means no clipping, while an empty rectangle means nothing is to be drawn yet, as the
// target is not known. The result is relative to the target's corner: from (100, 50) to (60, 20)
// at p = 0.5 is (80, 35), which becomes (20, 15).
std::optional<QRectF> MorphReveal::clip() const
{
    if (!from)
        return std::nullopt;
    if (!to)
        return QRectF();
    return rangemorph::to(*from, *to, p).translated(-to->topLeft());
}

QPainterPath MorphClip::path(const QRectF& bounds) const
{
    QPainterPath path;
    if (!rect) {
        // Without a rectangle the path reaches far past the bounds, so clipping to it cuts nothing
        // off, even content drawn outside them.
        path.addRect(bounds.adjusted(-10'000, -10'000, 10'000, 10'000));
        return path;
    }
    path.addRoundedRect(*rect, TolvaFloatingCardShape::radius, TolvaFloatingCardShape::radius);
    return path;
}

// ---- Reveal ----

MorphRevealEffect::MorphRevealEffect(QObject* parent)
    : QGraphicsEffect(parent)
{
}

void MorphRevealEffect::setReveal(const MorphReveal& reveal)
{
    if (reveal.p == m_reveal.p && reveal.from == m_reveal.from && reveal.to == m_reveal.to)
        return;
    m_reveal = reveal;
    // Only the reveal changed, not the editor: repainting its place in the
    // parent keeps the picture of the editor the effect already holds, where
    // updating the effect would paint the whole editor again every frame.
    auto* editor = qobject_cast<QWidget*>(parent());
    if (editor && editor->parentWidget())
        editor->parentWidget()->update(editor->geometry().adjusted(0, 0, 0, 8));
    else
        update();
}

QRectF MorphRevealEffect::boundingRectFor(const QRectF& rect) const
{
    // The content may be drawn up to 8 points below its place.
    return rect.adjusted(0, 0, 0, 8);
}

void MorphRevealEffect::draw(QPainter* painter)
{
    if (!m_reveal.from) {
        drawSource(painter);
        return;
    }
    const std::optional<QRectF> clip = m_reveal.clip();
    const double opacity = m_reveal.opacity();
    // Leaves before the source is asked for its picture, so frames that would show nothing do not
    // cost a rendering of the editor.
    if (opacity <= 0 || (clip && clip->isEmpty()))
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(painter->opacity() * opacity);
    // The clip is set in unshifted coordinates, so the content slides up inside it while the clip
    // follows only the morph's rectangle.
    painter->setClipPath(MorphClip { clip }.path(QRectF(offset, pixmap.deviceIndependentSize())), Qt::IntersectClip);
    painter->drawPixmap(QPointF(offset) + QPointF(0, m_reveal.shift()), pixmap);
    painter->restore();
}

// ---- Ghosts ----

MorphGhosts::MorphGhosts(const QFont& titleFont, double titleLine, QWidget* parent)
    : QWidget(parent)
    , m_titleFont(titleFont)
    , m_titleLine(titleLine)
{
    setObjectName(u"morphGhosts"_s);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_labelFont = font();
    m_labelFont.setPixelSize(14);
    m_labelFont.setWeight(QFont::Normal);
}

void MorphGhosts::set(const GhostCard& card, const GhostBox& box)
{
    m_card = card;
    m_box = box;
    update();
}

void MorphGhosts::prepare(QStaticText& text, const QString& shown, const QFont& font)
{
    // The font is not compared, which holds because the label's font is set once in the
    // constructor. An empty text is laid out again each time.
    if (text.text() == shown && !shown.isEmpty())
        return;
    text.setText(shown);
    text.setTextFormat(Qt::PlainText);
    text.setPerformanceHint(QStaticText::AggressiveCaching);
    text.prepare(QTransform(), font);
}

// Keeps the glyph path until the text changes, so a frame that only moves or scales it does no
// text layout. Text is added to a path at its baseline; starting at the ascent puts the top of the
// line at y = 0, where the box's text position expects it.
const MorphGhosts::Outline& MorphGhosts::outline(Outline& outline, const QString& shown)
{
    if (outline.text == shown && !outline.path.isEmpty())
        return outline;
    const QFontMetricsF metrics(m_titleFont);
    outline.text = shown;
    outline.path = QPainterPath();
    outline.path.addText(QPointF(0, metrics.ascent()), m_titleFont, shown);
    outline.width = metrics.horizontalAdvance(shown);
    return outline;
}

void MorphGhosts::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGhosts(painter, ColorScheme::isDark(this));
}

void MorphGhosts::paintGhosts(QPainter& painter, bool dark)
{
    const TolvaPalette palette(dark);
    painter.setRenderHint(QPainter::Antialiasing);

    // The card.
    const GhostCard::Look card = m_card.look(dark);
    rangeMorphGround(painter, card.rect, dark, true, card.rangeGround);
    rangeMorphGround(painter, card.rect, dark, false, card.floatingGround);
    if (card.hover > 0) {
        painter.save();
        painter.setOpacity(card.hover);
        painter.fillPath(rangeMorphRounded(card.rect, TolvaFloatingCardShape::radius), palette.cardHover());
        painter.restore();
    }
    if (card.label > 0 && m_card.from.label) {
        prepare(m_label, u"New Event"_s, m_labelFont);
        painter.save();
        painter.setOpacity(card.label);
        painter.setFont(m_labelFont);
        painter.setPen(palette.fieldText());
        // The label stays where it was measured and only fades; it does not travel with the card.
        painter.drawStaticText(m_card.from.label->topLeft(), m_label);
        painter.restore();
    }

    // The box.
    const GhostBox::Look box = m_box.look(m_titleLine, m_titleFont.pixelSize() > 0 ? m_titleFont.pixelSize() : 17);
    if (box.rect.isEmpty())
        return;
    painter.save();
    // Keeps a title longer than the box from painting past its rounded edge.
    painter.setClipPath(rangeMorphRounded(box.rect, 8), Qt::IntersectClip);
    painter.fillPath(rangeMorphRounded(box.rect, 8), palette.chipFocused());
    // The field's fill lies over the focused one and fades away, so the box changes from one to
    // the other without letting the card show through more on the way than the fills themselves
    // do.
    if (box.cardFill > 0) {
        painter.setOpacity(box.cardFill);
        painter.fillPath(rangeMorphRounded(box.rect, 8), palette.field());
        painter.setOpacity(1);
    }
    // Translating before scaling keeps the text position in the widget's points; from here on,
    // lengths are in the title's full-size points.
    painter.translate(box.textAt);
    painter.scale(box.scale, box.scale);
    painter.setFont(m_titleFont);
    double x = 0;
    if (m_box.text.isEmpty()) {
        if (box.placeholder > 0) {
            painter.setOpacity(box.placeholder);
            painter.fillPath(
                outline(m_placeholder, u"Create New Event\u2026"_s).path, palette.placeholderOn(palette.chipFocused()));
            painter.setOpacity(1);
        }
    } else {
        const Outline& text = outline(m_text, m_box.text);
        painter.fillPath(text.path, palette.label());
        x = text.width;
    }
    // The width is divided by the scale to stay 2 points on screen. The caret stands after the
    // typed text, or at the start when there is none, and is centred on the title's line.
    const QRectF caret(x, (m_titleLine - box.caretHeight) / 2, 2 / box.scale, box.caretHeight);
    painter.setPen(Qt::NoPen);
    if (box.accentCaret > 0) {
        painter.setOpacity(box.accentCaret);
        painter.fillRect(caret, palette.primary());
    }
    // The label colour is painted over the accent with the remaining opacity: at p = 0.25 the
    // accent has 0.75 and the label colour 0.25.
    painter.setOpacity(1 - box.accentCaret);
    painter.fillRect(caret, palette.label());
    painter.restore();
}
