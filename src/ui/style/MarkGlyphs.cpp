/*
 * Tests whether a character can be drawn by laying it out and looking at the glyphs Qt chose, then
 * picks the first drawable mark from a list in order of preference. Results are cached under a
 * mutex.
 */
#include "ui/style/MarkGlyphs.h"

#include <QGlyphRun>
#include <QMutex>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <utility>

bool markglyphs::shows(const QFont& font, char32_t c)
{
    // Laying a glyph out is dear next to a look-up, and the answer holds for
    // the font's key as long as the program runs.
    static QMutex guard;
    static std::map<std::pair<QString, char32_t>, bool> known;
    const auto key = std::make_pair(font.key(), c);
    {
        // The lock is released during the layout. Two threads may then work out the same answer,
        // and emplace() keeps the first.
        const QMutexLocker lock(&guard);
        if (auto it = known.find(key); it != known.end())
            return it->second;
    }
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool found = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        // Glyph index 0 is a font's missing-glyph box, and a run without glyphs shows nothing
        // either.
        found = !glyphs.isEmpty() && std::none_of(glyphs.begin(), glyphs.end(), [](quint32 g) { return g == 0; });
    }
    const QMutexLocker lock(&guard);
    known.emplace(key, found);
    return found;
}

QString markglyphs::firstShown(const QFont& font, std::initializer_list<char32_t> choices)
{
    for (char32_t c : choices) {
        if (shows(font, c))
            return QString::fromUcs4(&c, 1);
    }
    // Reads the last element, so the list must not be empty.
    const char32_t last = *(choices.end() - 1);
    return QString::fromUcs4(&last, 1);
}

QString markglyphs::yes(const QFont& font)
{
    return firstShown(font, { U'\u2713', U'\u2714', U'v' });
}

QString markglyphs::maybe(const QFont& font)
{
    return firstShown(font, { U'\u301C', U'\uFF5E', U'\u223C', U'~' });
}
