/*
 * Tests for blanks and trims them; both trimming forms and the all-blank test rest on one
 * character test.
 */
#include "base/BlankText.h"

#include <algorithm>

bool isBlank(QChar c, Blanks blanks)
{
    if (c == u'\t' || c == u' ')
        return true;
    // A tab is a control character, not a space separator, so only the test above catches it.
    return blanks == Blanks::Unicode && c.category() == QChar::Separator_Space;
}

QStringView trimmedBlanks(QStringView text, Blanks blanks)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin], blanks))
        ++begin;
    while (end > begin && isBlank(text[end - 1], blanks))
        --end;
    return text.sliced(begin, end - begin);
}

QString trimmedBlanks(const QString& text, Blanks blanks)
{
    const QStringView kept = trimmedBlanks(QStringView(text), blanks);
    // Uncut text is returned as it is, sharing its data instead of copying.
    return kept.size() == text.size() ? text : kept.toString();
}

bool isAllBlanks(QStringView text, Blanks blanks)
{
    return std::all_of(text.begin(), text.end(), [blanks](QChar c) { return isBlank(c, blanks); });
}
