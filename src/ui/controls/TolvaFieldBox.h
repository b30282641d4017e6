#pragma once

#include "ui/style/TolvaPalette.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QPlainTextEdit;

/// The chrome of every single-line input: a rounded box of fixed height (28,
/// or 26 for the tall variant) as wide as it is offered, that sets the font
/// and ink of what it holds (unless a child sets its own). No border, shadow,
/// hover or focus look.
class TolvaFieldBox : public QWidget {
    Q_OBJECT

public:
    static constexpr double radius = 8;

    explicit TolvaFieldBox(QWidget* content = nullptr, double leading = 10, double trailing = 10, bool tall = false,
        std::optional<PaletteColour> fill = std::nullopt, QWidget* parent = nullptr);

    bool tall() const { return m_tall; }
    std::optional<PaletteColour> fill() const { return m_fill; }
    void setFill(std::optional<PaletteColour> fill);
    QHBoxLayout* row() const { return m_row; }

    /// The ground and ink for the scheme the box draws in.
    QColor ground() const;
    QColor ink() const;
    static int heightFor(bool tall) { return tall ? 26 : 28; }
    /// The font of the variant.
    static QFont fontFor(bool tall);
    /// Gives a text editor that sits on a field's ground the two roles of its
    /// own, a clear ground and the prompt ink of `host`'s scheme, leaving every
    /// other role to what it sits in. No style sheet and no copy of the whole
    /// palette: either would cut it off from the box's ink (a widget with a
    /// sheet inherits no palette; a copy freezes every role at the scheme it
    /// was made in). Called again when the scheme changes.
    static void inkEditor(QPlainTextEdit* editor, const QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyInk();

    bool m_tall;
    std::optional<PaletteColour> m_fill;
    QHBoxLayout* m_row;
    std::optional<bool> m_inkedDark;
};

/// Puts `content` into a field box.
TolvaFieldBox* tolvaField(QWidget* content, double leading = 10, double trailing = 10, bool tall = false,
    std::optional<PaletteColour> fill = std::nullopt);
