#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

/// Settings of a paragraph that a run of rich text can carry.
struct TextParagraph {
    /// Fixed height of every line; unset: the font's own line height.
    std::optional<double> lineHeight;
    /// Space above the paragraph (not above the text's first one).
    double spacingBefore = 0;
    /// Indent of the paragraph's first line.
    double firstLineIndent = 0;

    friend bool operator==(const TextParagraph&, const TextParagraph&) = default;
};

/// A stretch of text in one font and colour. Kerning travels in the font
/// (QFont::setLetterSpacing with absolute spacing).
struct TextRun {
    QString text;
    QFont font;
    QColor colour;
    /// The paragraph settings of the paragraphs that start inside this run.
    std::optional<TextParagraph> paragraph;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Text made of runs; "\n" separates paragraphs. Positions count UTF-16 units.
struct RichText {
    std::vector<TextRun> runs;

    RichText() = default;
    RichText(QString text, const QFont& font, const QColor& colour, std::optional<TextParagraph> paragraph = {});

    RichText& append(
        QString text, const QFont& font, const QColor& colour, std::optional<TextParagraph> paragraph = {});
    RichText& append(const RichText& other);

    QString plain() const;
    qsizetype length() const;
    bool isEmpty() const { return length() == 0; }
    /// The units [from, from + count) with their runs; count < 0: to the end.
    RichText mid(qsizetype from, qsizetype count = -1) const;

    friend bool operator==(const RichText&, const RichText&) = default;
};
