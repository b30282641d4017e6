#pragma once

// The editors that grow with their text up to a few lines and then scroll
// show whole lines only: what a suite checks of such an editor's viewport.

#include <QPlainTextEdit>
#include <QTest>

namespace wholelines {

/// Scrolled to its end, `editor` shows whole lines: no slice of the line
/// above at the top, nor of one below at the bottom; at its start, nothing of
/// the line after the last shown. The editor scrolls to its line's fractional
/// height, so a part of a pixel stays, which the whole pixel of the cursor's
/// rects takes in. Leaves the cursor at the end.
inline void verifyShown(QPlainTextEdit* editor)
{
    editor->moveCursor(QTextCursor::End);
    const QRect topLine = editor->cursorRect(editor->cursorForPosition(QPoint(2, 0)));
    QVERIFY2(topLine.top() >= 0 || topLine.bottom() <= 0, qPrintable(QString::number(topLine.bottom())));
    QVERIFY(editor->cursorRect().bottom() <= editor->viewport()->height());
    editor->moveCursor(QTextCursor::Start);
    const QRect bottomLine = editor->cursorRect(editor->cursorForPosition(QPoint(2, editor->viewport()->height() - 1)));
    QVERIFY2(bottomLine.bottom() <= editor->viewport()->height(), qPrintable(QString::number(bottomLine.top())));
    editor->moveCursor(QTextCursor::End);
}

} // namespace wholelines
