/*
 * Sets a rich text into lines once, in the constructor, and keeps the finished layouts for
 * drawing. The plain text is cut at newlines, and each paragraph gets its own QTextLayout, with
 * fonts and colours from the runs and wrapping and alignment from the style. One running y is
 * carried across the paragraphs, so all line positions share one coordinate space and draw can
 * pass the same offset to every layout.
 */
#include "canvas/TextSetter.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace {

// The line width used when nothing wraps: wide enough for any text.
constexpr double unbounded = 1.0e6;

// The run covering `position`, else the last run.
const TextRun* runAt(const RichText& text, qsizetype position)
{
    qsizetype at = 0;
    for (const TextRun& run : text.runs) {
        // Strictly less, so a boundary belongs to the next run: with runs of 2 and 3 characters,
        // position 2 gives the second.
        if (position < at + run.text.size())
            return &run;
        at += run.text.size();
    }
    return text.runs.empty() ? nullptr : &text.runs.back();
}

} // namespace

TextSetter::TextSetter(const RichText& text, const TextStyle& style, double width)
{
    const QString plain = text.plain();
    if (plain.isEmpty())
        return;
    if (text.runs.size() == 1 && text.runs.front().colour.isValid())
        m_pen = text.runs.front().colour;
    double y = 0;
    double widest = 0;
    qsizetype start = 0;
    bool first = true;
    // The bound is inclusive so that a trailing newline still gives an empty last paragraph: for
    // one letter and a newline, start goes 0, 2, and 3 ends the loop.
    while (start <= plain.size()) {
        qsizetype end = plain.indexOf(u'\n', start);
        if (end < 0)
            end = plain.size();
        const TextRun* lead = runAt(text, start);

        TextParagraph paragraph;
        if (!style.keepsParagraphs)
            paragraph.lineHeight = style.lineHeight;
        else if (lead && lead->paragraph)
            paragraph = *lead->paragraph;
        else
            paragraph.lineHeight = 14;
        if (!first)
            y += paragraph.spacingBefore;

        auto layout = std::make_unique<QTextLayout>(plain.mid(start, end - start));
        if (lead)
            layout->setFont(lead->font);
        // Text of one run needs no formats: the layout's font is the run's, and
        // `draw` takes the run's colour as its pen.
        if (!m_pen) {
            QList<QTextLayout::FormatRange> formats;
            qsizetype at = 0;
            for (const TextRun& run : text.runs) {
                // The overlap is found in whole-text positions and stored relative to the
                // paragraph: run 5 to 10 in paragraph 3 to 8 gives start 2, length 3.
                const qsizetype a = std::max(at, start);
                const qsizetype b = std::min(at + run.text.size(), end);
                if (a < b) {
                    QTextCharFormat format;
                    format.setFont(run.font);
                    format.setForeground(run.colour);
                    formats.append({ int(a - start), int(b - a), format });
                }
                at += run.text.size();
            }
            layout->setFormats(formats);
        }
        QTextOption option;
        option.setWrapMode(style.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        // Left for every style, since x is shifted by hand below; an unwrapped line is so wide
        // that the layout would push text to its far edge.
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);

        layout->beginLayout();
        bool firstLine = true;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            const double indent = firstLine ? paragraph.firstLineIndent : 0;
            const double room = std::max(0.0, width - indent);
            line.setLineWidth(style.wrap ? room : unbounded);
            const double natural = line.naturalTextWidth();
            double x = indent;
            // Text wider than the room stays at the indent. With room 100 and natural width 60,
            // right adds 40 and centre 20.
            if (style.align == TextStyle::Align::Right)
                x += std::max(0.0, room - natural);
            else if (style.align == TextStyle::Align::Center)
                x += std::max(0.0, (room - natural) / 2);
            const double height = paragraph.lineHeight.value_or(line.height());
            // Glyphs stand on the bottom of a fixed-height line, as the font's descent leaves them.
            const double baseline = y + height - line.descent();
            // A line is placed by its top, so the ascent comes off: height 20, ascent 10 and
            // descent 3 put it 7 below y.
            line.setPosition(QPointF(x, baseline - line.ascent()));
            m_lineStarts.push_back(start + line.textStart());
            widest = std::max(widest, indent + natural);
            y += height;
            firstLine = false;
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
        first = false;
        start = end + 1;
    }
    m_size = QSizeF(widest, y);
}

// Defaulted here because the header only forward-declares QTextLayout, and unique_ptr needs the
// full type to destroy it.
TextSetter::~TextSetter() = default;
TextSetter::TextSetter(TextSetter&&) noexcept = default;
TextSetter& TextSetter::operator=(TextSetter&&) noexcept = default;

void TextSetter::draw(QPainter& painter, QPointF at) const
{
    if (m_pen) {
        const QPen before = painter.pen();
        painter.setPen(*m_pen);
        for (const auto& layout : m_layouts)
            layout->draw(&painter, at);
        painter.setPen(before);
        return;
    }
    for (const auto& layout : m_layouts)
        layout->draw(&painter, at);
}
