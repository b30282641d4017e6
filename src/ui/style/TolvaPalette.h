#pragma once

#include <QColor>

class QWidget;

/// The design system's colour tokens for one scheme. A transient value: views
/// build one for the scheme they draw in each time they paint. Each scheme's
/// tokens are resolved once, on first use, into a table that every palette of
/// that scheme shares, so a lookup is a read.
class TolvaPalette {
    struct Tokens;

public:
    explicit TolvaPalette(bool dark)
        : m_tokens(&resolved(dark))
        , m_dark(dark)
    {
    }
    /// The palette of the scheme `widget` draws in.
    static TolvaPalette of(const QWidget* widget);

    bool dark() const { return m_dark; }

    /// Ground of full-screen pages, the editor frame and the sign-in page.
    QColor ground() const;
    /// Editor cards, floating cards, list-item cards, modals.
    QColor card() const { return m_tokens->card; }
    /// A card under the pointer.
    QColor cardHover() const { return m_tokens->cardHover; }
    /// Fill of field boxes, text areas and drop-down faces.
    QColor field() const { return m_tokens->field; }
    /// Ground of the tall field box and of the date and time field boxes.
    QColor chip() const { return m_tokens->chip; }
    /// The same ground while the box has focus.
    QColor chipFocused() const { return m_tokens->chipFocused; }
    /// Fill of the sign-in fields.
    QColor signInField() const { return m_tokens->signInField; }
    /// Track of a segmented control.
    QColor segmentTrack() const { return m_tokens->segmentTrack; }
    /// The selected segment.
    QColor segmentOn() const { return m_tokens->segmentOn; }
    /// Edge of the selected segment.
    QColor segmentOnEdge() const { return m_tokens->segmentOnEdge; }
    /// Text of the selected segment.
    QColor segmentOnText() const { return m_tokens->segmentOnText; }
    /// Text of the other segments.
    QColor segmentText() const { return m_tokens->segmentText; }
    /// A selected weekday.
    QColor dayOn() const { return m_tokens->dayOn; }
    /// Secondary button fill.
    QColor button() const { return m_tokens->button; }
    /// Secondary button under the pointer.
    QColor buttonHover() const { return m_tokens->buttonHover; }
    /// Primary button fill, other accent fills.
    QColor primary() const { return m_tokens->primary; }
    /// Primary button under the pointer.
    QColor primaryHover() const { return m_tokens->primaryHover; }
    /// Destructive button fill.
    QColor destructive() const { return m_tokens->destructive; }
    /// Destructive button under the pointer.
    QColor destructiveHover() const { return m_tokens->destructiveHover; }
    /// Text and glyphs on accent fills.
    QColor onAccent() const { return m_tokens->onAccent; }
    /// Separators between sections and rows.
    QColor divider() const { return m_tokens->divider; }
    /// Icons of inspector rows and list headers.
    QColor icon() const { return m_tokens->icon; }
    /// Switch track when on; slider fill.
    QColor switchOn() const { return m_tokens->switchOn; }
    /// Switch knob when on.
    QColor switchOnKnob() const { return m_tokens->switchOnKnob; }
    /// Switch track when off.
    QColor switchOff() const { return m_tokens->switchOff; }
    /// Switch knob when off.
    QColor switchOffKnob() const { return m_tokens->switchOffKnob; }
    /// Dimming behind a modal.
    QColor backdrop() const { return m_tokens->backdrop; }
    /// Ink of headers, button titles and field values.
    QColor header1() const { return m_tokens->header1; }
    /// Ink of section and modal titles.
    QColor header2() const { return m_tokens->header2; }
    /// Ink of form labels.
    QColor label() const { return m_tokens->label; }
    /// Ink of labels that show a value.
    QColor valueLabel() const { return m_tokens->valueLabel; }
    /// Ink of captions.
    QColor caption() const { return m_tokens->caption; }
    /// Ink of text typed into fields.
    QColor fieldText() const { return m_tokens->fieldText; }
    /// Ink of placeholders.
    QColor placeholder() const { return m_tokens->placeholder; }
    /// The placeholders' ink on a box of `box` (a chip, a field) laid over
    /// the card: `placeholder()` wherever it reads there at 2:1, else the
    /// nearest shade of it that does (on the dark chips, a lighter grey).
    QColor placeholderOn(const QColor& box) const;
    /// Ink of list items.
    QColor listItem() const { return m_tokens->listItem; }
    /// Ink of secondary text in lists.
    QColor listSecondary() const { return m_tokens->listSecondary; }
    /// The opacity applied to secondary list text.
    double listSecondaryOpacity() const { return m_dark ? 0.5 : 0.8; }
    /// Ink of stepper glyphs.
    QColor glyph() const { return m_tokens->glyph; }

private:
    struct Tokens {
        /// The ground when the dark scheme is black (`Theme::blackDark`); the
        /// light scheme's ground otherwise.
        QColor blackGround;
        QColor ground;
        QColor card;
        QColor cardHover;
        QColor field;
        QColor chip;
        QColor chipFocused;
        QColor signInField;
        QColor segmentTrack;
        QColor segmentOn;
        QColor segmentOnEdge;
        QColor segmentOnText;
        QColor segmentText;
        QColor dayOn;
        QColor button;
        QColor buttonHover;
        QColor primary;
        QColor primaryHover;
        QColor destructive;
        QColor destructiveHover;
        QColor onAccent;
        QColor divider;
        QColor icon;
        QColor switchOn;
        QColor switchOnKnob;
        QColor switchOff;
        QColor switchOffKnob;
        QColor backdrop;
        QColor header1;
        QColor header2;
        QColor label;
        QColor valueLabel;
        QColor caption;
        QColor fieldText;
        QColor placeholder;
        QColor listItem;
        QColor listSecondary;
        QColor glyph;
    };

    static const Tokens& resolved(bool dark);
    static Tokens resolve(bool dark);

    const Tokens* m_tokens;
    bool m_dark;
};

/// A colour for the scheme it is drawn in: a fixed colour, the same in both
/// schemes, or a palette token (`&TolvaPalette::dayOn`), read from the palette
/// of the scheme at each paint, so it follows a switch between light and dark.
class PaletteColour {
public:
    using Token = QColor (TolvaPalette::*)() const;

    PaletteColour(const QColor& fixed)
        : m_fixed(fixed)
    {
    }
    PaletteColour(Token token)
        : m_token(token)
    {
    }

    /// The colour in `palette`'s scheme.
    QColor in(const TolvaPalette& palette) const { return m_token ? (palette.*m_token)() : m_fixed; }

private:
    QColor m_fixed;
    Token m_token = nullptr;
};
