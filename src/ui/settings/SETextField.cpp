#include "ui/settings/SETextField.h"

#include "ui/controls/DraftCommit.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/settings/SEBox.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>

#include <cmath>

SETextField::SETextField(
    const QString& placeholder, const QString& value, std::optional<QString> prefix, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_edit(new TolvaLineEdit(placeholder))
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    if (prefix) {
        auto* label = new QLabel(*prefix);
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
    setFocusProxy(m_edit);
    m_edit->setText(value);
    m_commit = new DraftCommit(
        m_edit, [this] { save(); }, [this] { m_edit->setText(m_value); });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        if (m_commit->focused() && SettingsEditor::seLive(this))
            save();
    });
}

void SETextField::setValue(const QString& value)
{
    if (value != m_value)
        m_commit->valueChanged();
    m_value = value;
    if (!m_commit->focused() && m_edit->text() != value)
        m_edit->setText(value);
}

QString SETextField::text() const
{
    return m_edit->text();
}

bool SETextField::isFocused() const
{
    return m_commit->focused();
}

void SETextField::save()
{
    const QString trimmed = m_edit->text().trimmed();
    if (trimmed != m_value)
        Q_EMIT saved(trimmed);
}

SETextArea::SETextArea(const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_edit(new QPlainTextEdit)
{
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_edit->document()->setDocumentMargin(0);
    m_edit->setPlainText(value);
    m_edit->installEventFilter(this);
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
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        fit();
        if (m_focused && SettingsEditor::seLive(this))
            save();
    });
    fit();
}

void SETextArea::setValue(const QString& value)
{
    m_value = value;
    if (!m_focused && m_edit->toPlainText() != value)
        m_edit->setPlainText(value);
}

QString SETextArea::text() const
{
    return m_edit->toPlainText();
}

int SETextArea::shownLines() const
{
    int lines = 0;
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::clamp(lines, minLines, maxLines);
}

void SETextArea::fit()
{
    const int line = m_edit->fontMetrics().lineSpacing();
    m_edit->setFixedHeight(shownLines() * line + 2);
}

void SETextArea::save()
{
    const QString trimmed = m_edit->toPlainText().trimmed();
    if (trimmed != m_value)
        Q_EMIT saved(trimmed);
}

bool SETextArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn) {
            m_focused = true;
        } else if (event->type() == QEvent::FocusOut && m_focused) {
            m_focused = false;
            save();
        } else if (event->type() == QEvent::Resize) {
            fit();
        }
    }
    return QWidget::eventFilter(watched, event);
}
