#pragma once

#include <QString>
#include <QStringView>

/// Outside text (a link's code, a name) as it may be quoted inside one of
/// our own sentences: control, format (bidi overrides and isolates, zero
/// width marks) and line or paragraph separator characters are dropped, so
/// the quote cannot break the sentence's lines or turn its reading order,
/// and a text longer than `maxLength` characters ends in "…".
QString quotedText(QStringView text, qsizetype maxLength = 80);
