/*
 * Edits a plain text in a field that sets its own height from the wrapped text. Each text change
 * runs measure(), then reports to m_edited unless setBoundText() made the change. EditSpan decides
 * when an edit is over: its ended signal leads to left(), which saves, and the destructor saves if
 * the span is still open. applyScrolling() has to follow a change of height or focus, since the
 * scroll bar depends on both.
 */
#include "app/panel/DescriptionField.h"

#include "ui/controls/EditSpan.h"
#include "ui/style/TolvaPalette.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

using namespace Qt::StringLiterals;

DescriptionField::DescriptionField(
    const QString& text, std::function<void(const QString&)> edited, std::function<void()> onSave, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_edited(std::move(edited))
    , m_onSave(std::move(onSave))
    , m_span(new EditSpan(this))
{
    // Everything down to the first setPlainText() runs before textChanged is connected, so the
    // initial text is not reported as an edit.
    setObjectName(u"description"_s);
    setPlaceholderText(u"Description"_s);
    setAccessibleName(u"Description"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    // Plain: the card shows through.
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setPlainText(text);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        measure();
        if (!m_settingText && m_edited)
            m_edited(toPlainText());
    });
    connect(m_span, &EditSpan::ended, this, &DescriptionField::left);
    measure();
    applyScrolling();
}

DescriptionField::~DescriptionField()
{
    // Open also while the window is in the background, when `hasFocus()` is false.
    if (m_span->open() && m_onSave)
        m_onSave();
}

bool DescriptionField::editing() const
{
    return m_span->open();
}

void DescriptionField::setBoundText(const QString& text)
{
    // setPlainText() resets the cursor and the undo history, so a text that comes back unchanged
    // must not reach it.
    if (text == toPlainText())
        return;
    // textChanged is emitted inside setPlainText(), so the flag covers exactly this change. The
    // height is still measured; only the report is held back.
    m_settingText = true;
    setPlainText(text);
    m_settingText = false;
}

void DescriptionField::measure()
{
    double lines = 0;
    // The layout of a plain text edit gives its document size in lines, not pixels, so the block
    // heights are added up instead.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += document()->documentLayout()->blockBoundingRect(block).height();
    const QMargins margins = contentsMargins();
    const double height = std::ceil(lines + 2 * document()->documentMargin() + margins.top() + margins.bottom());
    // setFixedHeight() can bring another resizeEvent() and with it another measure(); the
    // unchanged height ends that round. A text 120 high is stored as 120 while the field stays at
    // 96.
    if (height != m_textHeight) {
        m_textHeight = height;
        setFixedHeight(int(std::min(m_textHeight, maxHeight)));
        applyScrolling();
    }
}

void DescriptionField::applyScrolling()
{
    // Indicators only while focused; unfocused, the field cannot be scrolled at all.
    setVerticalScrollBarPolicy(hasFocus() && overflowing() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    viewport()->update();
}

void DescriptionField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the text anew.
    measure();
}

void DescriptionField::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    applyScrolling();
}

void DescriptionField::left()
{
    if (m_onSave)
        m_onSave();
    // The cursor goes to the start as well as the scroll bar, so the view does not return to the
    // old cursor place.
    QTextCursor top = textCursor();
    top.movePosition(QTextCursor::Start);
    setTextCursor(top);
    verticalScrollBar()->setValue(0);
    applyScrolling();
}

void DescriptionField::wheelEvent(QWheelEvent* event)
{
    // Unfocused, the wheel scrolls whatever holds the card.
    if (!hasFocus() || !overflowing()) {
        // An ignored wheel event goes on to the parent widget.
        event->ignore();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}

void DescriptionField::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!fading())
        return;
    // The lowest 30 % fades into the card behind it.
    QPainter painter(viewport());
    const QRectF area(viewport()->rect());
    QColor ground = TolvaPalette::of(this).card();
    QColor clear = ground;
    clear.setAlphaF(0);
    // At the full height of 96 the fade starts 67.2 from the top.
    QLinearGradient fade(area.topLeft(), area.bottomLeft());
    fade.setColorAt(0, clear);
    fade.setColorAt(fadeFrom, clear);
    fade.setColorAt(1, ground);
    painter.fillRect(area, fade);
}
