#pragma once

#include <QString>

/// Which ends of a text lose their slashes.
enum class SlashEnds {
    Both, ///< an origin's text as browsers send it in "Origin"
    End, ///< a path that more is added to, or whose last part is read
};

/// `text` without every "/" at the chosen ends.
QString trimmedSlashes(const QString& text, SlashEnds ends = SlashEnds::Both);
