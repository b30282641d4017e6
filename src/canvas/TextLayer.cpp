/*
 * Typesets a layer's text into an image and paints that image until it goes stale. Setters mark it
 * stale; draw() then goes through displayIfNeeded(), display(), render() and paint(), which takes
 * a Setting snapshot and gives it to typeset(). A hold shared by all text layers lets display()
 * keep an old image and park the layer in a pending set, which the timer from holdRedraw() wakes.
 * While PaintCheck::fresh() is true, draw() typesets directly and leaves the cache alone.
 * contentsBounds() has to agree with the image the next paint uses.
 */
#include "canvas/TextLayer.h"

#include "canvas/Stagger.h"
#include "canvas/TextSetter.h"
#include "ui/style/FrameClock.h"
#include "ui/style/PaintCheck.h"
#include "ui/style/PanelSlide.h"
#include "ui/style/TextInk.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

// The hold shared by every text layer.
struct Hold {
    bool held = false;
    // Layers that kept their picture; a layer that goes away leaves by itself.
    std::set<std::weak_ptr<TextLayer>, std::owner_less<std::weak_ptr<TextLayer>>> pending;
    // Zero means that no release is scheduled.
    FrameClock::Id release = 0;
};

Hold& hold()
{
    static Hold shared;
    return shared;
}

QColor labelColour()
{
    // Read on every call, so a picture typeset after a palette change takes the new colour.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

TextStyle::Align align(TextLayer::Alignment alignment)
{
    switch (alignment) {
    case TextLayer::Alignment::Right:
        return TextStyle::Align::Right;
    case TextLayer::Alignment::Center:
        return TextStyle::Align::Center;
    // Natural and Justified have no look of their own here: both end up as Left.
    case TextLayer::Alignment::Natural:
    case TextLayer::Alignment::Left:
    case TextLayer::Alignment::Justified:
        break;
    }
    return TextStyle::Align::Left;
}

} // namespace

TextLayer::TextLayer()
{
    // A function-local static is initialised once, so later layers skip the installation.
    static const bool installed = (installRedrawHold(), true);
    Q_UNUSED(installed);
}

TextLayer::~TextLayer() = default;

void TextLayer::setString(TextValue string)
{
    // Compared before the move, which would leave nothing reliable to compare.
    const bool changed = !same(m_string, string);
    m_string = std::move(string);
    if (changed)
        redraw();
}

void TextLayer::setWrapped(bool wrapped)
{
    // std::exchange stores the new value and returns the old one, so setting the same value again
    // costs no redraw.
    if (std::exchange(m_wrapped, wrapped) != wrapped)
        redraw();
}

void TextLayer::setClips(bool clips)
{
    if (std::exchange(m_clips, clips) != clips)
        redraw();
}

void TextLayer::setAlignmentMode(Alignment alignment)
{
    if (std::exchange(m_alignment, alignment) != alignment)
        redraw();
}

void TextLayer::setFontSize(double size)
{
    if (std::exchange(m_fontSize, size) != size)
        redraw();
}

void TextLayer::setFont(std::optional<QFont> font)
{
    m_font = std::move(font);
    redraw();
}

void TextLayer::setForegroundColor(std::optional<QColor> colour)
{
    const bool changed = m_foreground != colour;
    m_foreground = std::move(colour);
    if (changed)
        redraw();
}

void TextLayer::setLineHeight(std::optional<double> height)
{
    if (std::exchange(m_lineHeight, height) != height)
        redraw();
}

void TextLayer::setKeepsParagraphs(bool keeps)
{
    if (std::exchange(m_keepsParagraphs, keeps) != keeps)
        redraw();
}

void TextLayer::setContentsScale(double scale)
{
    if (std::exchange(m_contentsScale, scale) != scale)
        redraw();
}

bool TextLayer::same(const TextValue& a, const TextValue& b)
{
    // Rich text compares its fonts and colours too. Recoloured rich text therefore counts as new
    // text and draws during a hold, while a new foreground colour on plain text waits for the
    // release.
    return a == b;
}

RichText TextLayer::attributed() const
{
    if (const auto* rich = std::get_if<RichText>(&m_string))
        return *rich;
    if (const auto* plain = std::get_if<QString>(&m_string)) {
        // An invalid colour counts as unset.
        const QColor colour = m_foreground && m_foreground->isValid() ? *m_foreground : labelColour();
        return RichText(*plain, m_font.value_or(systemFont(m_fontSize)), colour);
    }
    return {};
}

QFont TextLayer::systemFont(double size, QFont::Weight weight)
{
    // Layouts ask for the same few fonts over and over.
    static std::map<std::pair<int, int>, QFont> made;
    // Sizes become whole pixels, at least 1: 11.5 gives 12, and 12.3 shares the cached font of 12
    // at the same weight.
    const int pixels = std::max(1, int(std::lround(size)));
    const auto key = std::make_pair(pixels, int(weight));
    if (auto it = made.find(key); it != made.end())
        return it->second;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    made.emplace(key, font);
    return font;
}

void TextLayer::holdRedraw(double seconds)
{
    Hold& h = hold();
    h.held = true;
    FrameClock& clock = FrameClock::shared();
    // The latest call decides alone, even when it is shorter: a hold of 1 s followed 0.2 s later
    // by one of 0.1 s ends at 0.3 s.
    if (h.release)
        clock.cancel(h.release);
    h.release = clock.schedule(seconds, [] {
        Hold& h = hold();
        // The hold ends before the layers are woken, or their next display would keep the old
        // picture again. The set is swapped out first, so the loop walks a copy that no new
        // insertion can change.
        h.held = false;
        h.release = 0;
        auto pending = std::exchange(h.pending, {});
        for (const auto& weak : pending) {
            if (auto layer = weak.lock())
                layer->setNeedsDisplay();
        }
    });
}

bool TextLayer::isHeld()
{
    return hold().held;
}

void TextLayer::installRedrawHold()
{
    PanelSlide::setRedrawHold(&TextLayer::holdRedraw);
}

void TextLayer::resetHoldForTesting()
{
    Hold& h = hold();
    // A release left scheduled would cut short a hold started after the reset.
    if (h.release)
        FrameClock::shared().cancel(h.release);
    h = Hold();
}

void TextLayer::dropContents()
{
    // With a null image keepsHeldPicture() is false, so the next paint typesets even during a
    // hold.
    m_contents = QImage();
    m_drawnString = TextValue();
    m_drawnHeight = -1;
    m_needsDisplay = true;
}

bool TextLayer::needsDisplay() const
{
    // A resize is noticed here by comparing sizes, without a setter having to mark the layer.
    return m_needsDisplay || frame().size() != m_displayedSize;
}

void TextLayer::displayIfNeeded() const
{
    // A paint from nothing typesets what it draws and keeps nothing.
    if (PaintCheck::fresh())
        return;
    if (needsDisplay())
        display();
}

void TextLayer::display() const
{
    const QSizeF size = frame().size();
    // Cleared for a kept picture as well, so that repeated paints during a hold do not come back
    // here; the release marks the layer stale again.
    m_needsDisplay = false;
    m_displayedSize = size;
    Hold& h = hold();
    if (keepsHeldPicture()) {
        // shared_from_this() needs a shared_ptr owner, which make() provides. The set orders by
        // owner, so a layer is parked once however often it is inserted.
        const auto self = std::static_pointer_cast<TextLayer>(std::const_pointer_cast<Layer>(shared_from_this()));
        h.pending.insert(self);
        // Bounds worked out before the hold began were those of a new picture.
        if (pictureBounds(size, m_contentsScale) != QRectF(QPointF(0, 0), m_contents.deviceIndependentSize()))
            contentsChanged();
        return;
    }
    // Recorded just when a new picture is made, never when one is kept: keepsHeldPicture()
    // compares the layer with these.
    m_drawnString = m_string;
    m_drawnHeight = size.height();
    render();
}

// Relies on display() having cleared the stale state first: contentsBounds() then reads the old
// image before paint() and the new one after it, instead of a prediction that would hide the
// change.
void TextLayer::render() const
{
    // The picture's size is part of the painted bounds: a new one is told to the tree.
    const QRectF before = contentsBounds();
    paint();
    if (contentsBounds() != before)
        contentsChanged();
}

void TextLayer::paint() const
{
    // Kept beside the image so that settingShown() can describe a held picture as it was typeset.
    m_drawnSetting = settingNow(frame().size());
    m_contents = typeset(m_drawnSetting);
}

TextLayer::Setting TextLayer::settingNow(QSizeF size) const
{
    Setting setting;
    setting.text = attributed();
    setting.size = size;
    setting.scale = m_contentsScale > 0 ? m_contentsScale : 1;
    // Clipping wins over wrapping.
    setting.wrap = m_wrapped && !m_clips;
    setting.alignment = m_alignment;
    setting.lineHeight = m_lineHeight;
    setting.keepsParagraphs = m_keepsParagraphs;
    return setting;
}

TextLayer::Setting TextLayer::settingShown() const
{
    // While redraws are held, a layer whose text and height are unchanged shows
    // the picture it has: as it was typeset, at the width it was typeset at.
    if (keepsHeldPicture())
        return m_drawnSetting;
    return settingNow(frame().size());
}

QImage TextLayer::typeset(const Setting& setting)
{
    const QSizeF size = setting.size;
    const double scale = setting.scale;
    // Rounded up so that no part of a pixel is lost: 50.2 points at scale 2 give 101 pixels, or
    // 50.5 points. pictureBounds() repeats this sum and has to change with it.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // Set before the painter is made, so that all drawing below is in points.
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised memory until it is filled.
    image.fill(Qt::transparent);
    if (!setting.text.isEmpty()) {
        TextStyle style;
        style.wrap = setting.wrap;
        style.align = align(setting.alignment);
        style.lineHeight = setting.lineHeight;
        style.keepsParagraphs = setting.keepsParagraphs;
        const TextSetter setter(setting.text, style, size.width());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        setter.draw(painter);

        if (const auto band = fadeBand(size, setter.size(), style.wrap, setting.lineHeight)) {
            QLinearGradient fade(QPointF(size.width() - fadeWidth, 0), QPointF(size.width(), 0));
            fade.setColorAt(0, QColor(0, 0, 0, 0));
            fade.setColorAt(1, QColor(0, 0, 0, 255));
            // DestinationOut erases what is already painted by the alpha of the gradient: nothing
            // at the band's left, everything at its right edge. The text must be drawn before
            // this, and it fades to transparent whatever lies beneath.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.setClipRect(*band);
            painter.fillRect(*band, fade);
        }
    }
    return image;
}

std::optional<QRectF> TextLayer::fadeBand(
    QSizeF bounds, QSizeF measured, bool wrapped, std::optional<double> lineHeight)
{
    const bool overflows = measured.width() > bounds.width() + 0.5 || measured.height() > bounds.height() + 0.5;
    if (!overflows || bounds.width() <= fadeWidth)
        return std::nullopt;
    const double x = bounds.width() - fadeWidth;
    if (!wrapped)
        return QRectF(x, 0, fadeWidth, bounds.height());
    const double line = lineHeight.value_or(bounds.height());
    // A wrapped text in 100 by 40 points with line height 16 has floor(40 / 16) = 2 whole lines,
    // so the band is 14 by 16 at (86, 16). Without a line height it takes the full height.
    const double lines = std::max(1.0, std::floor(bounds.height() / std::max(line, 1.0)));
    return QRectF(x, (lines - 1) * line, fadeWidth, line);
}

void TextLayer::setNeedsDisplay()
{
    m_needsDisplay = true;
    Layer::setNeedsDisplay();
}

void TextLayer::draw(QPainter& painter) const
{
    // Draws from the setting the cached path would show, a held picture's old width included, so
    // both paths agree. The stale flag stays as it is.
    if (PaintCheck::fresh()) {
        const Setting shown = settingShown();
        const QImage fresh = typeset(shown);
        if (!fresh.isNull())
            painter.drawImage(QPointF(0, 0), fresh);
        if (TextInk::reading())
            tellInk(painter, shown, m_inkDimmed);
        return;
    }
    displayIfNeeded();
    if (!m_contents.isNull())
        painter.drawImage(QPointF(0, 0), m_contents);
}

void TextLayer::tellInk(const QPainter& painter, const Setting& setting, bool dimmed)
{
    // Each run, over the part of the layer the text takes.
    if (setting.text.isEmpty())
        return;
    // Has to match the style typeset() builds, or the measured box would not fit the text drawn.
    TextStyle style;
    style.wrap = setting.wrap;
    style.align = align(setting.alignment);
    style.lineHeight = setting.lineHeight;
    style.keepsParagraphs = setting.keepsParagraphs;
    const QSizeF measured = TextSetter(setting.text, style, setting.size.width()).size();
    // Where the lines lie: at the left, the right or the middle of the layer.
    const double width = std::min(measured.width(), setting.size.width());
    // A text 40 wide in a layer of 100 starts at 0, 60 or 30 for left, right or centre.
    const double x = style.align == TextStyle::Align::Left ? 0
        : style.align == TextStyle::Align::Right           ? setting.size.width() - width
                                                           : (setting.size.width() - width) / 2;
    const QRectF box(QPointF(x, 0), QSizeF(width, std::min(measured.height(), setting.size.height())));
    // A run drawn fainter than the text's first (a card's end time after its
    // start) is dimmed on purpose.
    const auto ink = [](const TextRun& run) { return run.colour.isValid() ? run.colour : labelColour(); };
    // front() is valid because empty text has returned above. With a first run at alpha 1, a later
    // one at 0.6 counts as dimmed, while 0.995 stays within the tolerance.
    const double lead = ink(setting.text.runs.front()).alphaF();
    for (const TextRun& run : setting.text.runs) {
        const QFontInfo font(run.font);
        const QColor colour = ink(run);
        TextInk::note(painter,
            { run.text, box, colour, double(font.pixelSize()), font.weight() >= QFont::Bold,
                dimmed || colour.alphaF() < lead - 0.01 });
    }
}

QRectF TextLayer::contentsBounds() const
{
    // Those of the picture the next paint draws, whether or not it has been
    // typeset yet: a paint decides from them (a box's tiles, its clip, what
    // meets the area painted) before it typesets the texts it draws.
    if (PaintCheck::fresh()) {
        const Setting shown = settingShown();
        return pictureBounds(shown.size, shown.scale);
    }
    // A stale layer answers with the size its next picture will have; a held one falls through to
    // the image it keeps.
    if (needsDisplay() && !keepsHeldPicture())
        return pictureBounds(frame().size(), m_contentsScale);
    if (m_contents.isNull())
        return {};
    return QRectF(QPointF(0, 0), m_contents.deviceIndependentSize());
}

QRectF TextLayer::pictureBounds(QSizeF size, double contentsScale)
{
    const double scale = contentsScale > 0 ? contentsScale : 1;
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    // Dividing the rounded pixels by the scale gives the same size as the image's
    // deviceIndependentSize(), which display() compares with this.
    return pixels.isEmpty() ? QRectF() : QRectF(QPointF(0, 0), QSizeF(pixels) / scale);
}

bool TextLayer::keepsHeldPicture() const
{
    // Width is left out on purpose of the comparison, so a layer can be widened or narrowed during
    // a hold without typesetting. Changes of font, alignment or scale wait too.
    return hold().held && !m_contents.isNull() && frame().size().height() == m_drawnHeight
        && same(m_string, m_drawnString);
}

QString TextLayer::dumpText() const
{
    if (const auto* plain = std::get_if<QString>(&m_string))
        return *plain;
    if (const auto* rich = std::get_if<RichText>(&m_string))
        return rich->plain();
    return {};
}

std::optional<Animation> TextLayer::action(LayerKey key) const
{
    // Moves, resizes and new pictures are never animated.
    if (key == LayerKey::Frame)
        return std::nullopt;
    // With Frame answered above, the corner radius is the one motion key left for Stagger to drop.
    return Stagger::delayed(baseAction(key), key);
}
