#pragma once

#include <QFont>
#include <QGraphicsEffect>
#include <QHash>
#include <QPainterPath>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <optional>

class RangePanelState;

/// The passage from the range panel's "New Event" card to the new draft's
/// editor card: a ghost card stretches from the card's frame to the editor's,
/// a ghost box carries the typed text from the card's caret box to the
/// editor's title field, and the editor is revealed inside the growing card.
/// Everything drawn is a pure function of the progress `p` (0 the card, 1 the
/// editor) and of frames taken when the morph was set up, so an animation
/// frame measures nothing.
namespace rangemorph {

/// `from` taken toward `target` by `p`; `p` is not clamped, so it extrapolates.
double to(double from, double target, double p);
/// Each of x, y, width and height taken toward the target's by `p`.
QRectF to(const QRectF& from, const QRectF& target, double p);

/// The name of the widget-tree property that is true on the editor card
/// while a morph is pending or running: the card then leaves its ground, and
/// its title field its drawing, to the morph.
inline constexpr const char* morphingProperty = "rangeMorphing";
/// Whether `widget` or one of its ancestors has the morphing property set.
bool morphing(const QWidget* widget);

/// The editor card's own ground is drawn only when this is true (it is
/// false while the morph draws the ground instead).
bool rangeMorphCard(const QWidget* card);
/// Hooks the editor's title field box: its frame goes to the panel's frames
/// as "title", it draws nothing while morphing, and a change of its text
/// (given through `setRangeMorphTitle`) is written to the panel's typed text.
void rangeMorphTitle(QWidget* box, RangePanelState& state, const QString& text);
/// Tells the hooked title box the draft's title as it is now.
void setRangeMorphTitle(QWidget* box, const QString& text);
/// Hooks the editor's title text: its frame goes to the panel's frames as "titleText".
void rangeMorphText(QWidget* text, RangePanelState& state);

} // namespace rangemorph

/// The start geometry of one morph, captured once when it starts: the "New
/// Event" card, its label (unknown until measured), its caret box, and
/// whether it was lit.
struct MorphFrom {
    QRectF card;
    std::optional<QRectF> label;
    QRectF box;
    bool lit = false;

    /// The frames measured now, or none when no morph may run: reduced
    /// motion, or the card or its box not measured.
    static std::optional<MorphFrom> now(const RangePanelState& state);
    /// The same from frames measured by the list itself, with the panel's lit flag.
    static std::optional<MorphFrom> now(const QHash<QString, QRectF>& frames, const RangePanelState& state);

    friend bool operator==(const MorphFrom&, const MorphFrom&) = default;
};

/// The ghost of the "New Event" card, growing into the editor card. In the
/// dark scheme the range card's ground cross-fades into the floating card's;
/// in the light scheme both are the same floating card.
struct GhostCard {
    double p = 0;
    MorphFrom from;
    QRectF to;

    struct Look {
        QRectF rect;
        /// Opacity of the range card ground (dark scheme only).
        double rangeGround = 0;
        /// Opacity of the floating card ground.
        double floatingGround = 0;
        /// Opacity of the hover fill of a lit card.
        double hover = 0;
        /// Opacity of the "New Event" label, which stays where it was.
        double label = 0;
    };
    Look look(bool dark) const;
};

/// The ghost of the card's caret box, growing into the editor's title field
/// and carrying the typed text from 14-point to the field's size.
struct GhostBox {
    double p = 0;
    QRectF from;
    QRectF to;
    std::optional<QRectF> textTo;
    QString text;

    /// The text's starting scale for a field font of `pixelSize`: as 14-point text.
    static double small(double pixelSize);

    struct Look {
        QRectF rect;
        double scale = 1;
        /// The top-left corner of the scaled text line.
        QPointF textAt;
        /// The caret's height before scaling.
        double caretHeight = 0;
        /// Opacity of the card box's fill, giving way to the focused field's.
        double cardFill = 0;
        /// Opacity of the placeholder (only without text).
        double placeholder = 0;
        /// Opacity of the card's accent caret; the field's caret has the rest.
        double accentCaret = 0;
    };
    /// `line` is the field font's line height, `pixelSize` its size.
    Look look(double line, double pixelSize) const;
};

/// How the editor card is revealed inside the growing card. Without `from`
/// no morph runs and the editor shows plainly; without `to` (the editor not
/// measured yet) it is hidden.
struct MorphReveal {
    double p = 1;
    std::optional<QRectF> from;
    std::optional<QRectF> to;

    double opacity() const;
    /// How far below its place the content is drawn.
    double shift() const;
    /// The clip in the editor's own coordinates; none clips nothing.
    std::optional<QRectF> clip() const;
};

/// The clip of the revealed editor: a rounded card at `rect`, or nothing
/// clipped without one.
struct MorphClip {
    std::optional<QRectF> rect;
    QPainterPath path(const QRectF& bounds) const;
};

/// Draws the editor card through its `MorphReveal`: faded, shifted and
/// clipped, while the card itself stays laid out, focused and live.
class MorphRevealEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit MorphRevealEffect(QObject* parent = nullptr);

    const MorphReveal& reveal() const { return m_reveal; }
    void setReveal(const MorphReveal& reveal);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    MorphReveal m_reveal;
};

/// The painted ghosts of a morph: the ghost card and, over it, the ghost box.
/// The overlay lies under the panel's content, whose editor leaves its ground
/// and its title field to it while morphing; it takes no pointer events.
class MorphGhosts : public QWidget {
    Q_OBJECT

public:
    /// `titleFont` and `titleLine` are the editor's title field font and line height.
    MorphGhosts(const QFont& titleFont, double titleLine, QWidget* parent = nullptr);

    void set(const GhostCard& card, const GhostBox& box);
    const GhostCard& card() const { return m_card; }
    const GhostBox& box() const { return m_box; }

    /// Paints both ghosts in the overlay's coordinates.
    void paintGhosts(QPainter& painter, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void prepare(QStaticText& text, const QString& shown, const QFont& font);
    /// A text of the title font as outlines: they scale without a glyph per size.
    struct Outline {
        QString text;
        QPainterPath path;
        double width = 0;
    };
    const Outline& outline(Outline& outline, const QString& shown);

    QFont m_titleFont;
    QFont m_labelFont;
    double m_titleLine;
    GhostCard m_card;
    GhostBox m_box;
    QStaticText m_label;
    Outline m_text;
    Outline m_placeholder;
};
