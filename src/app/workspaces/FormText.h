#pragma once

#include <QString>

namespace workspaces {

/// A typed name without the blanks at its ends: spaces, tabs and the other
/// Unicode space separators. Line breaks stay, as the server keeps them.
inline QString formTrimmed(const QString& text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace workspaces
