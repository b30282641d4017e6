#pragma once

#include <QString>
#include <QStringView>

/// Which characters count as blanks at the ends of a typed text. Line breaks
/// are never blanks: a name or a text keeps them as the server does.
enum class Blanks {
    SpaceAndTab, ///< U+0020 and U+0009 only
    Unicode, ///< U+0009 and every Unicode space separator (U+0020, U+00A0, U+3000, ...)
};

/// Whether `c` is one of `blanks`.
bool isBlank(QChar c, Blanks blanks = Blanks::SpaceAndTab);
/// `text` without the blanks at either end.
QString trimmedBlanks(const QString& text, Blanks blanks = Blanks::SpaceAndTab);
QStringView trimmedBlanks(QStringView text, Blanks blanks = Blanks::SpaceAndTab);
/// Whether `text` holds nothing but blanks (an empty text does).
bool isAllBlanks(QStringView text, Blanks blanks = Blanks::SpaceAndTab);
