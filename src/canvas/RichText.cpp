/*
 * Builds, measures and slices text kept as a list of styled runs. A position counts through the
 * run texts laid end to end, so plain(), length() and mid() walk the runs in the same order.
 */
#include "canvas/RichText.h"

#include <algorithm>
#include <utility>

RichText::RichText(QString text, const QFont& font, const QColor& colour, std::optional<TextParagraph> paragraph)
{
    append(std::move(text), font, colour, paragraph);
}

RichText& RichText::append(
    QString text, const QFont& font, const QColor& colour, std::optional<TextParagraph> paragraph)
{
    // An empty text adds no run, so the font, colour and paragraph passed with it are dropped.
    if (!text.isEmpty())
        runs.push_back(TextRun { std::move(text), font, colour, paragraph });
    return *this;
}

RichText& RichText::append(const RichText& other)
{
    runs.insert(runs.end(), other.runs.begin(), other.runs.end());
    return *this;
}

QString RichText::plain() const
{
    QString text;
    for (const TextRun& run : runs)
        text += run.text;
    return text;
}

qsizetype RichText::length() const
{
    qsizetype total = 0;
    for (const TextRun& run : runs)
        total += run.text.size();
    return total;
}

RichText RichText::mid(qsizetype from, qsizetype count) const
{
    RichText out;
    const qsizetype end = count < 0 ? length() : from + count;
    qsizetype at = 0;
    for (const TextRun& run : runs) {
        const qsizetype runEnd = at + run.text.size();
        // Each run is cut to its overlap with [from, end). For runs "abc" and "defg", mid(2, 3)
        // has end 5: the first gives a=2, b=3 ("c"), the second a=3, b=5 ("de").
        const qsizetype a = std::max(at, from);
        const qsizetype b = std::min(runEnd, end);
        if (a < b) {
            TextRun part = run;
            part.text = run.text.mid(a - at, b - a);
            out.runs.push_back(std::move(part));
        }
        at = runEnd;
    }
    return out;
}
