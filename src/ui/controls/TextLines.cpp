#include "ui/controls/TextLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

int textlines::count(const QTextDocument& document, int least, int most)
{
    // A plain text editor lays its paragraphs out lazily: asking for a
    // paragraph's bounds lays it out at the editor's width if it is not yet.
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid() && lines <= most; block = block.next()) {
        layout->blockBoundingRect(block);
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    return std::clamp(lines, least, most);
}
