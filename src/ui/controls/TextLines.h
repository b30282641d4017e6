#pragma once

class QTextDocument;

/// How many lines a plain-text editor's text takes as laid out at its width,
/// for editors that size themselves to it.
namespace textlines {

/// The lines of every paragraph of `document` as laid out at its width, each
/// at least one (an empty paragraph, the one after a trailing line break),
/// kept within `least` to `most`; paragraphs not laid out yet are laid out.
int count(const QTextDocument& document, int least, int most);

} // namespace textlines
