#include "ui/controls/TolvaSelectableLabel.h"

#include "ui/controls/ControlAccessibility.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QTextLayout>

TolvaSelectableLabel::TolvaSelectableLabel(
    const QString& text, const QFont& font, Ink ink, Lines lines, QWidget* parent)
    : TolvaLabel(text, font, std::move(ink), lines, parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    controlaccessibility::ensureInstalled();
    controlaccessibility::setRole(this, QAccessible::StaticText);
    setAccessibleName(text);
}

void TolvaSelectableLabel::textChanged()
{
    m_anchor = m_cursor = 0;
    setAccessibleName(text());
}

void TolvaSelectableLabel::resizeEvent(QResizeEvent* event)
{
    TolvaLabel::resizeEvent(event);
    // A new width cuts or wraps the text elsewhere: a selection made on the
    // old lines goes.
    if (event->oldSize().width() != event->size().width())
        clearSelection();
}

QString TolvaSelectableLabel::selectedText() const
{
    const int from = selectionStart();
    const int to = selectionEnd();
    if (to <= from)
        return {};
    const QString shown = shownText();
    // A cut line stands for its whole text from the ellipsis on.
    if (shown != text() && to >= shown.size())
        return text().mid(std::min(from, int(shown.size()) - 1));
    return shown.mid(from, to - from);
}

void TolvaSelectableLabel::selectAll()
{
    m_anchor = 0;
    m_cursor = int(shownText().size());
    update();
}

void TolvaSelectableLabel::copy() const
{
    const QString selected = selectedText();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected);
}

void TolvaSelectableLabel::clearSelection()
{
    if (m_anchor == m_cursor)
        return;
    m_anchor = m_cursor = 0;
    update();
}

void TolvaSelectableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TolvaLabel::mousePressEvent(event);
        return;
    }
    m_anchor = m_cursor = positionAt(event->position());
    m_dragging = true;
    update();
}

void TolvaSelectableLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        TolvaLabel::mouseMoveEvent(event);
        return;
    }
    m_cursor = positionAt(event->position());
    update();
}

void TolvaSelectableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        TolvaLabel::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_cursor = positionAt(event->position());
    update();
}

void TolvaSelectableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TolvaLabel::mouseDoubleClickEvent(event);
        return;
    }
    // A double click selects the word under the pointer.
    const QString shown = shownText();
    const int at = positionAt(event->position());
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, shown);
    words.setPosition(at);
    qsizetype start = at;
    if (!(words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)))
        start = words.toPreviousBoundary();
    words.setPosition(at);
    const qsizetype end = words.toNextBoundary();
    m_anchor = int(std::max<qsizetype>(start, 0));
    m_cursor = int(end < 0 ? shown.size() : end);
    m_dragging = false;
    update();
}

bool TolvaSelectableLabel::event(QEvent* event)
{
    // Copy and select-all are the label's own while it holds the focus, as
    // in a text field, ahead of the window's shortcuts for the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return TolvaLabel::event(event);
}

void TolvaSelectableLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    TolvaLabel::keyPressEvent(event);
}

void TolvaSelectableLabel::focusOutEvent(QFocusEvent* event)
{
    TolvaLabel::focusOutEvent(event);
    // Its own context menu keeps the selection it copies.
    if (event->reason() != Qt::PopupFocusReason)
        clearSelection();
}

void TolvaSelectableLabel::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QMenu menu(this);
    QAction* copying = menu.addAction(QStringLiteral("Copy"), this, [this] { copy(); });
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(!selectedText().isEmpty());
    menu.exec(event->globalPos());
}
