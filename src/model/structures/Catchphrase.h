#pragma once

// The texts made from what the user types when an availability or a booking
// page is created: a catchphrase and a page's address.

#include <QSet>
#include <QString>

/// The catchphrase of typed text: accents and other marks folded away (no
/// locale), lower case, split at every character that is not a letter, mark
/// or digit of any script, the pieces joined with "-". May be empty.
QString catchphrase(const QString& text);

/// Text without its accents: decomposed, the combining marks dropped.
QString foldedDiacritics(const QString& text);

/// The address made from a new page's title: lower case, accents folded,
/// every run outside "a" to "z" and "0" to "9" one "-", "-" trimmed from both
/// ends. May be empty.
QString pageSlug(const QString& title);

/// The longest address a new page gets.
inline constexpr qsizetype pageSlugLength = 40;

/// An address for a new page that no other page of its structure has: `slug`
/// cut to 40 characters and trimmed of "-" at its end, "book" when nothing is
/// left, then "-2", "-3"… while it is taken, always within 40 characters.
QString freePageSlug(const QString& slug, const QSet<QString>& taken);
