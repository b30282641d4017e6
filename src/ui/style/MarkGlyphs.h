#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>

/// The vote marks drawn as text ("✓" for yes, "〜" for if need be). Not every
/// desktop has a face with them: each falls back to the nearest mark that the
/// fonts Qt picks for a font (its fallbacks included) can show, so a mark is
/// never a missing-glyph box.
namespace markglyphs {

/// Whether the fonts Qt picks for `font`, its fallbacks included, have a glyph for `c`.
bool shows(const QFont& font, char32_t c);
/// The first of `choices` that can be shown in `font`; the last when none can.
QString firstShown(const QFont& font, std::initializer_list<char32_t> choices);

/// A yes: "✓", else "✔", else "v".
QString yes(const QFont& font);
/// An if-need-be: the wave dash "〜", else "～", "∼" or "~".
QString maybe(const QFont& font);

} // namespace markglyphs
