#include "ui/fields/EditorTextArea.h"

#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

EditorTextArea::EditorTextArea(const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_edit(new QPlainTextEdit)
{
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setTabChangesFocus(true);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_edit->document()->setDocumentMargin(0);
    m_edit->setFont(TolvaFont::field());
    m_edit->setPlainText(value);
    m_edit->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 7, 10, 7);
    layout->addWidget(m_edit, 0, Qt::AlignTop);
    setMinimumHeight(minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        fit();
        if (!m_focused || m_writing)
            return;
        m_edited = true;
        if (SettingsEditor::seLive(this))
            save();
    });
    fit();
}

void EditorTextArea::show(const QString& text)
{
    if (m_edit->toPlainText() == text)
        return;
    m_writing = true;
    m_edit->setPlainText(text);
    m_writing = false;
}

void EditorTextArea::setValue(const QString& value)
{
    if (value != m_value)
        m_edited = false;
    m_value = value;
    if (!m_focused)
        show(value);
}

QString EditorTextArea::text() const
{
    return m_edit->toPlainText();
}

int EditorTextArea::shownLines() const
{
    int lines = 0;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::clamp(lines, minLines, maxLines);
}

void EditorTextArea::fit()
{
    const int line = m_edit->fontMetrics().lineSpacing();
    m_edit->setFixedHeight(shownLines() * line + 2);
    setFixedHeight(std::max(minHeight, m_edit->height() + 14));
}

void EditorTextArea::save()
{
    const QString trimmed = m_edit->toPlainText().trimmed();
    if (trimmed != m_value)
        Q_EMIT saved(trimmed);
}

bool EditorTextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn) {
            m_focused = true;
            m_edited = false;
        } else if (event->type() == QEvent::FocusOut && m_focused) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A context menu or another window taking over does not end the edit.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                m_focused = false;
                // Only what the user typed since the focus or the last outside
                // change goes back; an untouched text shows the value again.
                if (m_edited)
                    save();
                else
                    show(m_value);
            }
        } else if (event->type() == QEvent::Resize) {
            fit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorTextArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()), TolvaFieldBox::radius, TolvaFieldBox::radius);
    painter.fillPath(ground, palette.field());
    QPalette ink = m_edit->palette();
    if (ink.color(QPalette::Text) != palette.fieldText()) {
        ink.setColor(QPalette::Text, palette.fieldText());
        m_edit->setPalette(ink);
    }
}
