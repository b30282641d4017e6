/*
 * Moves two bounds inwards past the slashes: "/a/" gives "/a" with End, and a text of slashes
 * alone becomes empty.
 */
#include "base/SlashText.h"

QString trimmedSlashes(const QString& text, SlashEnds ends)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (ends == SlashEnds::Both)
        while (begin < end && text[begin] == u'/')
            ++begin;
    while (end > begin && text[end - 1] == u'/')
        --end;
    return end - begin == text.size() ? text : text.sliced(begin, end - begin);
}
