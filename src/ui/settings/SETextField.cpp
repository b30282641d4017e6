/*
 * Puts a line edit and a plain-text edit into the kit's box and leaves value, saving and focus
 * state to a TextDraft on each. The draft's saved signal is passed on unchanged. The multi-line
 * area also manages its own height: a text change or a resize of the editor leads to fit(), which
 * turns the line count into a fixed height.
 */
#include "ui/settings/SETextField.h"

#include "ui/controls/TextDraft.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/settings/SEBox.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

#include <cmath>

SETextField::SETextField(
    const QString& placeholder, const QString& value, std::optional<QString> prefix, QWidget* parent)
    : QWidget(parent)
    , m_edit(new TolvaLineEdit(placeholder))
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    if (prefix) {
        auto* label = new QLabel(*prefix);
        // Left to itself, QLabel guesses the format, and a prefix that looks like markup would be
        // rendered instead of shown.
        label->setTextFormat(Qt::PlainText);
        QPalette dim = label->palette();
        QColor secondary = dim.color(QPalette::WindowText);
        secondary.setAlphaF(0.5f);
        dim.setColor(QPalette::WindowText, secondary);
        label->setPalette(dim);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    row->addWidget(m_edit, 1, Qt::AlignVCenter);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_box = new SEBox(inner);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Focus given to the wrapper lands in the editor, so callers need not reach for it.
    setFocusProxy(m_edit);
    m_draft = new TextDraft(m_edit, value);
    connect(m_draft, &TextDraft::saved, this, &SETextField::saved);
}

QString SETextField::value() const
{
    return m_draft->value();
}

void SETextField::setValue(const QString& value)
{
    m_draft->setValue(value);
}

QString SETextField::text() const
{
    return m_draft->text();
}

bool SETextField::isFocused() const
{
    return m_draft->focused();
}

SETextArea::SETextArea(const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit)
{
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    // The default margin would take room that fit() does not count, and the last line would be
    // cut.
    m_edit->document()->setDocumentMargin(0);
    m_edit->installEventFilter(this);
    m_draft = new TextDraft(m_edit, value);
    connect(m_draft, &TextDraft::saved, this, &SETextArea::saved);
    auto* inner = new QWidget;
    auto* column = new QHBoxLayout(inner);
    column->setContentsMargins(0, 7, 0, 7);
    column->addWidget(m_edit);
    m_box = new SEBox(inner, 48);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { fit(); });
    // The draft received the value before textChanged was connected, so the first height has to be
    // set by hand.
    fit();
}

QString SETextArea::value() const
{
    return m_draft->value();
}

void SETextArea::setValue(const QString& value)
{
    m_draft->setValue(value);
}

QString SETextArea::text() const
{
    return m_draft->text();
}

bool SETextArea::isFocused() const
{
    return m_draft->focused();
}

int SETextArea::shownLines() const
{
    return textlines::count(*m_edit->document(), minLines, maxLines);
}

void SETextArea::fit()
{
    const int line = m_edit->fontMetrics().lineSpacing();
    // With a line spacing of 15, a single line still gets 2 * 15 + 2 = 32, and twenty lines get 8
    // * 15 + 2 = 122 and scroll.
    m_edit->setFixedHeight(shownLines() * line + 2);
}

bool SETextArea::eventFilter(QObject* watched, QEvent* event)
{
    // A narrower editor wraps the same text into more lines without any textChanged. The height
    // set by fit() can raise another resize, which settles once the line count stays the same.
    if (watched == m_edit && event->type() == QEvent::Resize)
        fit();
    return QWidget::eventFilter(watched, event);
}
