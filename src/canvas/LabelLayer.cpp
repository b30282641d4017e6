/*
 * Sets up a block's label as one of two forms on the same pair of sublayers, one for text and one
 * for the icon. Each configure() call picks the form from the item and then writes frame, text,
 * fill, opacity and visibility afresh, so a layer can switch form between calls. The chip form
 * lays its text out first and shrinks the frame to the measured size; the other form takes its
 * frame from the block alone.
 */
#include "canvas/LabelLayer.h"

#include "base/TimeText.h"
#include "canvas/BoxLayer.h"
#include "canvas/RichText.h"
#include "canvas/ShapeLayer.h"
#include "canvas/TextLayer.h"
#include "canvas/TextSetter.h"
#include "grid/GridItem.h"
#include "ui/style/Color.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The chip reaches this far beyond its text on each side, and its frame is moved out by as much,
// so the text itself stays at the item's inset.
constexpr double padX = 4;
constexpr double padY = 2;

} // namespace

LabelLayer::LabelLayer()
    : m_text(TextLayer::make())
    , m_emblem(ShapeLayer::make())
{
    m_text->setName(u"labelText"_s);
    m_emblem->setName(u"emblem"_s);
    addSublayer(m_text);
    addSublayer(m_emblem);
    // Without actions for these keys the icon jumps to its new place even inside an animated
    // transaction.
    m_emblem->setAction(LayerKey::Frame, nullptr);
    m_emblem->setAction(LayerKey::FillColor, nullptr);
    m_emblem->setStrokeColor(QColor());
    m_text->setWrapped(true);
    m_text->setTruncationMode(TextLayer::Truncation::End);
    setCornerRadius(4);
    setAction(LayerKey::Frame, nullptr);
}

void LabelLayer::configure(const GridItem& item, const QRectF& box, double scale, bool hovered, bool dark)
{
    if (item.labelAbove)
        configureOver(item, box, scale);
    else
        configureChip(item, box, scale, hovered, dark);
}

void LabelLayer::configureOver(const GridItem& item, const QRectF& box, double scale)
{
    // Clears what configureChip() may have left on this layer: its fill here, and the icon below.
    setFillColor(QColor());
    m_emblem->setHidden(true);
    const double inset = BoxLayer::textLeft;
    // The label starts 4 below the block's top and is at most 30 high: a block 50 high gives 30,
    // one 20 high gives 16.
    setFrame(QRectF(box.left() + inset, box.top() + 4, std::max(0.0, box.width() - 2 * inset),
        std::min(30.0, std::max(0.0, box.height() - 4))));
    m_text->setFrame(QRectF(QPointF(0, 0), frame().size()));
    m_text->setWrapped(false);
    m_text->setClips(false);
    m_text->setKeepsParagraphs(true);
    m_text->setLineHeight(std::nullopt);
    m_text->setAlignmentMode(TextLayer::Alignment::Natural);
    m_text->setContentsScale(scale);

    // The ink the block chose to read on what lies under its top.
    const QColor ink = toColor(item.text);
    RichText text(item.title, TextLayer::systemFont(12, QFont::Bold), ink);
    QFont time = TextLayer::systemFont(10);
    time.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    text.append(u"\n"_s + item.time, time, ink, TextParagraph { 12, 2, 0 });
    m_text->setString(text);
    setOpacity(item.alpha);
    setZPosition(item.z);
    setHidden(box.height() < 14);
}

// Composes the text, measures it in the room the block leaves, then fits the chip around the
// result. With a box 120 wide and an inset of 6, w is 116 and the text gets 108; text measured at
// 70.3 makes a chip 79 wide.
void LabelLayer::configureChip(const GridItem& item, const QRectF& box, double scale, bool hovered, bool dark)
{
    const QSizeF inset = item.inset;
    const double w = std::max(0.0, box.width() - 2 * inset.width() + 2 * padX);
    const QColor ink = toColor(item.text);

    std::optional<TextParagraph> indent;
    // Leaves room for the icon and a gap of 4 after it.
    if (item.emblem)
        indent = TextParagraph { std::nullopt, 0, emblemSize + 4 };
    RichText text(item.title, TextLayer::systemFont(12, QFont::DemiBold), ink, indent);
    const bool narrow = box.width() < 90;
    const bool tall = box.height() >= 40;
    // Below a width of 90 the title stands alone; otherwise a block at least 40 high has the time
    // on its own line, and a lower one has just the start after the title.
    if (!narrow) {
        const QFont small = TextLayer::systemFont(11);
        if (tall)
            text.append(u"\n"_s + item.time, small, toColor(item.text, 0.85));
        else
            text.append(u"  "_s + clock(item.start), small, toColor(item.text, 0.85));
    }
    const double h = std::max(0.0, box.height() - 2 * inset.height() + 2 * padY);
    const double t = std::max(1.0, w - 2 * padX);
    TextStyle style;
    style.wrap = true;
    style.keepsParagraphs = true;
    const QSizeF measured = TextSetter(text, style, t).size();
    const double W = std::min(w, std::ceil(measured.width()) + 2 * padX);
    // A narrow chip is one line of 16 plus padding, 20 in all, whatever height the wrapped
    // measurement gave.
    const double H = narrow ? std::min(h, 16 + 2 * padY) : std::min(h, std::ceil(measured.height()) + 2 * padY);

    setFrame(QRectF(
        box.left() + inset.width() - padX, box.top() + inset.height() - padY, std::max(0.0, W), std::max(0.0, H)));
    const RGB fill = hovered && !item.selected ? BoxLayer::hoverTone(item.fill, dark) : item.fill;
    setFillColor(toColor(fill));
    setOpacity(item.alpha);
    setZPosition(item.z);

    m_text->setWrapped(!narrow);
    m_text->setClips(false);
    // The icon's indent travels in the title's paragraph settings.
    m_text->setKeepsParagraphs(true);
    m_text->setLineHeight(std::nullopt);
    m_text->setAlignmentMode(TextLayer::Alignment::Natural);
    m_text->setContentsScale(scale);
    m_text->setString(text);
    m_text->setFrame(QRectF(padX, padY, std::max(0.0, W - 2 * padX), std::max(0.0, H - 2 * padY)));

    if (item.emblem) {
        // The scaled path is rebuilt only when the icon differs from the last one drawn.
        if (m_emblemIcon != item.emblem) {
            m_emblemIcon = item.emblem;
            // Maps the icon's own box to the emblem's side, so a box of 24 scales by 0.5; the
            // lower limit avoids dividing by zero.
            const double s = emblemSize / std::max(item.emblem->box, 1e-6);
            m_emblem->setPath(QTransform::fromScale(s, s).map(item.emblem->path));
        }
        m_emblem->setFrame(QRectF(padX, padY + 2, emblemSize, emblemSize));
        m_emblem->setPathFillColor(ink);
        // Under 20 wide, the icon and its padding do not fit.
        m_emblem->setHidden(W < 2 * padX + emblemSize);
    } else {
        m_emblem->setHidden(true);
    }
    // A block with alpha below 1 shows no chip at all, whereas configureOver() draws its label at
    // that alpha.
    setHidden(W < 12 || H < 10 || item.alpha < 1);
}
