#pragma once

#include <QColor>

class QWidget;

/// The design system's colour tokens for one scheme. A transient value: views
/// build one for the scheme they draw in each time they paint.
class TolvaPalette {
public:
    explicit TolvaPalette(bool dark)
        : m_dark(dark)
    {
    }
    /// The palette of the scheme `widget` draws in.
    static TolvaPalette of(const QWidget* widget);

    bool dark() const { return m_dark; }

    /// Ground of full-screen pages, the editor frame and the sign-in page.
    QColor ground() const;
    /// Editor cards, floating cards, list-item cards, modals.
    QColor card() const;
    /// A card under the pointer.
    QColor cardHover() const;
    /// Fill of field boxes, text areas and drop-down faces.
    QColor field() const;
    /// Ground of the tall field box and of the date and time field boxes.
    QColor chip() const;
    /// The same ground while the box has focus.
    QColor chipFocused() const;
    /// Fill of the sign-in fields.
    QColor signInField() const;
    /// Track of a segmented control.
    QColor segmentTrack() const;
    /// The selected segment.
    QColor segmentOn() const;
    /// Edge of the selected segment.
    QColor segmentOnEdge() const;
    /// Text of the selected segment.
    QColor segmentOnText() const;
    /// Text of the other segments.
    QColor segmentText() const;
    /// A selected weekday.
    QColor dayOn() const;
    /// Secondary button fill.
    QColor button() const;
    /// Secondary button under the pointer.
    QColor buttonHover() const;
    /// Primary button fill, other accent fills.
    QColor primary() const;
    /// Primary button under the pointer.
    QColor primaryHover() const;
    /// Destructive button fill.
    QColor destructive() const;
    /// Destructive button under the pointer.
    QColor destructiveHover() const;
    /// Text and glyphs on accent fills.
    QColor onAccent() const;
    /// Separators between sections and rows.
    QColor divider() const;
    /// Icons of inspector rows and list headers.
    QColor icon() const;
    /// Switch track when on; slider fill.
    QColor switchOn() const;
    /// Switch knob when on.
    QColor switchOnKnob() const;
    /// Switch track when off.
    QColor switchOff() const;
    /// Switch knob when off.
    QColor switchOffKnob() const;
    /// Dimming behind a modal.
    QColor backdrop() const;
    /// Ink of headers, button titles and field values.
    QColor header1() const;
    /// Ink of section and modal titles.
    QColor header2() const;
    /// Ink of form labels.
    QColor label() const;
    /// Ink of labels that show a value.
    QColor valueLabel() const;
    /// Ink of captions.
    QColor caption() const;
    /// Ink of text typed into fields.
    QColor fieldText() const;
    /// Ink of placeholders.
    QColor placeholder() const;
    /// Ink of list items.
    QColor listItem() const;
    /// Ink of secondary text in lists.
    QColor listSecondary() const;
    /// The opacity applied to secondary list text.
    double listSecondaryOpacity() const { return m_dark ? 0.5 : 0.8; }
    /// Ink of stepper glyphs.
    QColor glyph() const;

private:
    QColor pick(const QColor& dark, const QColor& light) const;

    bool m_dark;
};
