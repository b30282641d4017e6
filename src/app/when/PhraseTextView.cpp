/*
 * Runs the plain text edit in which a phrase is typed. Marks are laid over the text as extra
 * selections, so colouring them adds nothing to the document or its undo history. Return and
 * Escape become signals and Tab moves the focus, before the base class sees the key. When the view
 * is shown, or given a new parent while visible, it waits one turn of the event loop, takes the
 * focus and passes itself to a flush callback that the views share.
 */
#include "app/when/PhraseTextView.h"

#include "app/when/PhraseField.h"
#include "app/when/WhenLook.h"
#include "ui/style/Color.h"
#include "ui/style/RGBColor.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaPalette.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTimer>

#include <utility>

namespace {

// Built on the first call and shared by the views of the process. It stays empty until
// setHeldTypingFlush() fills it, so settle() tests it before calling.
std::function<void(QWidget*)>& heldTypingFlush()
{
    static std::function<void(QWidget*)> flush;
    return flush;
}

} // namespace

void PhraseTextView::setHeldTypingFlush(std::function<void(QWidget*)> flush)
{
    heldTypingFlush() = std::move(flush);
}

PhraseTextView::PhraseTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(true);
    setTabChangesFocus(true);
    setFont(PhraseField::font());
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, 0, 0, 0);
    // A document has a margin by default, which would inset the text from the viewport's edge and
    // add to the height of each field.
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    // The placeholder comes and goes with the first character and spans more than the edited spot,
    // so a change of text repaints the whole viewport.
    connect(this, &QPlainTextEdit::textChanged, viewport(), qOverload<>(&QWidget::update));
}

void PhraseTextView::setPlaceholder(const QString& placeholder)
{
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    viewport()->update();
}

namespace {

QColor markWash()
{
    return toColor(Theme::red(), 0.14);
}

} // namespace

QColor PhraseTextView::markColour(const QColor& ground)
{
    // The wash is translucent. It is flattened onto the ground first, since the ink has to read
    // against the mixed colour.
    return readableOn(toColor(Theme::red()), TextInk::over(ground, markWash()));
}

QColor PhraseTextView::ground() const
{
    // As drawn: the box's opacity and the channels laid in whole 8-bit steps.
    const TolvaPalette palette = TolvaPalette::of(this);
    // The trip through QRgb does the 8-bit rounding, and rgb() gives full alpha, so the result is
    // the opaque ground that markColour() expects.
    return QColor(TextInk::over(palette.card(), QColor::fromRgba(WhenLook::boxFill(this, true).rgba())).rgb());
}

void PhraseTextView::mark(const QList<TextRange>& ranges)
{
    m_marks = ranges;
    const qsizetype length = toPlainText().size();
    const QColor ink = markColour(ground());
    const QColor wash = markWash();
    QList<QTextEdit::ExtraSelection> selections;
    for (const TextRange& range : ranges) {
        // With five characters of text, a range whose end() is 5 is kept and one whose end() is 6
        // is skipped, as a cursor refuses positions outside the document. m_marks still holds the
        // skipped range.
        if (range.location < 0 || range.length < 0 || range.end() > length)
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(int(range.location));
        selection.cursor.setPosition(int(range.end()), QTextCursor::KeepAnchor);
        selection.format.setForeground(ink);
        selection.format.setBackground(wash);
        selections.append(selection);
    }
    setExtraSelections(selections);
}

void PhraseTextView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // Modifiers are not looked at, so Shift+Return submits too instead of breaking the line.
    case Qt::Key_Enter:
        event->accept();
        Q_EMIT submitted();
        return;
    case Qt::Key_Escape:
        event->accept();
        Q_EMIT cancelled();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Handled here even without a window: never a tab character.
        event->accept();
        // Shift-Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier; both move
        // backwards.
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    default:
        QPlainTextEdit::keyPressEvent(event);
    }
}

// Goes past QPlainTextEdit's own version, which can refuse to move the focus when Tab is set to
// type a character.
bool PhraseTextView::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void PhraseTextView::paintEvent(QPaintEvent* event)
{
    // The ink of the scheme the view draws in (set once per change of scheme).
    const QColor ink = TolvaPalette::of(this).header1();
    // Setting a palette sends a change event and asks for another repaint, so it is done only when
    // the ink differs.
    if (palette().color(QPalette::Text) != ink) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, ink);
        setPalette(colours);
    }
    // The base opens its own painter on the viewport. The placeholder's painter must wait until
    // that one has ended, as a widget takes one active painter at a time.
    QPlainTextEdit::paintEvent(event);
    if (!document()->isEmpty() || m_placeholder.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setFont(PhraseField::font());
    // The prompt lies on the field's chip, where the dark prompt ink is
    // lightened to read; it is dimmed on purpose.
    const QColor prompt = TolvaPalette::of(this).placeholderOn(WhenLook::boxFill(this, true));
    const TextInk::Dim dimmed(prompt);
    painter.setPen(prompt);
    // Block geometry is in document coordinates; contentOffset() moves it into the viewport, so
    // the prompt starts where the first typed character will.
    const QRectF first = blockBoundingGeometry(document()->firstBlock()).translated(contentOffset());
    painter.drawText(QRectF(first.topLeft(), QSizeF(viewport()->width(), PhraseField::line())),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_placeholder);
}

void PhraseTextView::showEvent(QShowEvent* event)
{
    QPlainTextEdit::showEvent(event);
    settle();
}

void PhraseTextView::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    // A view that is hidden while it changes parent is settled by its next show event instead.
    if (event->type() == QEvent::ParentChange && isVisible())
        settle();
}

// Entering a window: one turn later the view takes the focus, puts the caret
// at the end and receives the keystrokes held while it was not on screen.
void PhraseTextView::settle()
{
    // A show and a parent change in the same turn share one timer, so the focus is taken and the
    // flush called once.
    if (m_settling)
        return;
    m_settling = true;
    QTimer::singleShot(0, this, [this] {
        m_settling = false;
        // The view may have been hidden again during the turn. It then leaves the focus and the
        // held keystrokes alone until it is next shown.
        if (!window() || !isVisible())
            return;
        setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::End);
        setTextCursor(cursor);
        // Comes after the focus and the caret are set, so that text inserted by the flush lands
        // behind what is already there.
        if (const auto& flush = heldTypingFlush())
            flush(this);
    });
}
