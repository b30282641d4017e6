#pragma once

#include "canvas/Layer.h"
#include "canvas/RichText.h"

#include <QFont>
#include <QImage>
#include <QSizeF>

#include <optional>
#include <variant>

/// What a text layer shows: nothing, plain text, or rich text.
using TextValue = std::variant<std::monostate, QString, RichText>;

/// The layer that draws every text of the canvas into its own cached picture.
///
/// - Setters ask for a redraw only when the picture can change (`font` always does).
/// - Text that does not fit is not ended with an ellipsis: its end fades out over
///   the layer's last 14 points (on the last whole line when it wraps).
/// - All text layers can hold their redraws for a while (holdRedraw): a layer whose
///   text and height are unchanged keeps its old picture, anchored at the left, and
///   draws once when the hold ends. New text or a new height draws at once.
///
/// The picture is drawn when the layer is painted (or displayIfNeeded is called),
/// at `contentsScale` pixels per point. Main thread only.
class TextLayer : public Layer {
public:
    enum class Alignment { Natural, Left, Right, Center, Justified };
    enum class Truncation { None, Start, Middle, End };

    static constexpr double fadeWidth = 14;

    static std::shared_ptr<TextLayer> make() { return std::shared_ptr<TextLayer>(new TextLayer); }
    ~TextLayer() override;

    const TextValue& string() const { return m_string; }
    void setString(TextValue string);
    void setString(const QString& text) { setString(TextValue(text)); }
    void setString(const RichText& text) { setString(TextValue(text)); }
    bool isWrapped() const { return m_wrapped; }
    void setWrapped(bool wrapped);
    /// Every paragraph on one line even when wrapped.
    bool clips() const { return m_clips; }
    void setClips(bool clips);
    /// Kept for the owners; drawing never reads it.
    Truncation truncationMode() const { return m_truncation; }
    void setTruncationMode(Truncation mode) { m_truncation = mode; }
    Alignment alignmentMode() const { return m_alignment; }
    void setAlignmentMode(Alignment alignment);
    /// Size of the system font for plain text when no font is set.
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    const std::optional<QFont>& font() const { return m_font; }
    void setFont(std::optional<QFont> font);
    /// Colour of plain text; unset: the label colour.
    const std::optional<QColor>& foregroundColor() const { return m_foreground; }
    void setForegroundColor(std::optional<QColor> colour);
    /// Whether the design dims the text on purpose (a secondary text: the
    /// hour labels, a weekday, a past event): a contrast check holds it to
    /// 2:1 rather than to a label's ratio. Costs no redraw.
    bool inkDimmed() const { return m_inkDimmed; }
    void setInkDimmed(bool dimmed) { m_inkDimmed = dimmed; }
    const std::optional<double>& lineHeight() const { return m_lineHeight; }
    void setLineHeight(std::optional<double> height);
    /// Keep the paragraph settings rich text carries.
    bool keepsParagraphs() const { return m_keepsParagraphs; }
    void setKeepsParagraphs(bool keeps);
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);

    /// Whether two text values draw the same text (plain and rich never do).
    static bool same(const TextValue& a, const TextValue& b);
    /// The text to draw, plain text set in the layer's font and colour; empty for none.
    RichText attributed() const;
    /// Where a text measured at `measured` fades out in a layer of `bounds`: over the
    /// last 14 points of the last whole line (wrapped) or of the whole height; none
    /// when it fits within 0.5 points or the layer is no wider than the fade.
    static std::optional<QRectF> fadeBand(
        QSizeF bounds, QSizeF measured, bool wrapped, std::optional<double> lineHeight);
    /// The system font at a size in points and a weight.
    static QFont systemFont(double size, QFont::Weight weight = QFont::Normal);

    /// Holds the redraws of every text layer whose text and height are unchanged,
    /// until `seconds` after the latest call; then the held layers draw once.
    static void holdRedraw(double seconds);
    static bool isHeld();
    /// Installs holdRedraw as the hold panel slides use (done by the first text layer).
    static void installRedrawHold();
    /// Ends a hold at once, dropping what waits (tests).
    static void resetHoldForTesting();

    /// Whether the next paint draws the picture again (or decides to keep it while held).
    bool needsDisplay() const;
    /// Draws the picture now when it needs it (what a paint does first).
    void displayIfNeeded() const;
    /// The cached picture (null before the first drawing).
    const QImage& contents() const { return m_contents; }
    /// Lets go of the cached picture (a layer out of the tree, kept for
    /// reuse): the next paint draws it again.
    void dropContents();

    void setNeedsDisplay() override;
    void draw(QPainter& painter) const override;
    QRectF contentsBounds() const override;
    QString dumpText() const override;
    std::optional<Animation> action(LayerKey key) const override;

protected:
    TextLayer();

private:
    void redraw() { setNeedsDisplay(); }
    void display() const;
    void render() const;
    void paint() const;
    /// What a picture is typeset from.
    struct Setting {
        RichText text;
        QSizeF size;
        double scale = 1;
        bool wrap = false;
        Alignment alignment = Alignment::Natural;
        std::optional<double> lineHeight;
        bool keepsParagraphs = false;
    };
    /// The layer's text as it is now, at `size`.
    Setting settingNow(QSizeF size) const;
    /// What the picture shown now is typeset from (a held picture: as it was).
    Setting settingShown() const;
    /// A picture of the text (null for an empty size).
    static QImage typeset(const Setting& setting);
    /// Tells the contrast check the texts of a picture typeset from `setting`, laid down by `painter`.
    static void tellInk(const QPainter& painter, const Setting& setting, bool dimmed);
    /// What a picture of the text at `size` covers.
    static QRectF pictureBounds(QSizeF size, double contentsScale);
    /// Whether the next display keeps the picture it has (redraws are held,
    /// and its text and height are unchanged).
    bool keepsHeldPicture() const;

    TextValue m_string;
    bool m_wrapped = false;
    bool m_clips = false;
    Truncation m_truncation = Truncation::End;
    Alignment m_alignment = Alignment::Natural;
    double m_fontSize = 12;
    std::optional<QFont> m_font;
    std::optional<QColor> m_foreground;
    bool m_inkDimmed = false;
    std::optional<double> m_lineHeight;
    bool m_keepsParagraphs = false;
    double m_contentsScale = 1;

    mutable bool m_needsDisplay = true;
    mutable QSizeF m_displayedSize { -1, -1 }; // size at the last display, drawn or kept
    mutable TextValue m_drawnString;
    mutable double m_drawnHeight = -1;
    mutable Setting m_drawnSetting; // what the last picture was typeset from
    mutable QImage m_contents;
};
