#pragma once

#include "canvas/RichText.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

/// How a text is set into lines.
struct TextStyle {
    enum class Align { Left, Right, Center };

    /// Break lines at word boundaries (anywhere when a word alone is too long)
    /// within the width; otherwise every paragraph is one line.
    bool wrap = false;
    Align align = Align::Left;
    /// Fixed height of every line (ignored when keepsParagraphs is set).
    std::optional<double> lineHeight;
    /// Keep the runs' paragraph settings; paragraphs without any get 14-point lines.
    bool keepsParagraphs = false;
};

/// A rich text set into lines with QTextLayout: the first line's top at y 0,
/// lines from x 0. Measures what it set and draws it.
class TextSetter {
public:
    TextSetter(const RichText& text, const TextStyle& style, double width);
    ~TextSetter();
    TextSetter(TextSetter&&) noexcept;
    TextSetter& operator=(TextSetter&&) noexcept;

    /// The width of the longest line (indents included) and the height of all lines.
    QSizeF size() const { return m_size; }
    int lineCount() const { return int(m_lineStarts.size()); }
    /// Where each line starts in the text (UTF-16 units).
    const std::vector<qsizetype>& lineStarts() const { return m_lineStarts; }
    void draw(QPainter& painter, QPointF at = {}) const;

private:
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    /// The colour of a text of one run, drawn as the pen rather than as a format.
    std::optional<QColor> m_pen;
    std::vector<qsizetype> m_lineStarts;
    QSizeF m_size;
};
