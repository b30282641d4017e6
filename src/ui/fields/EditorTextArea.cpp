/*
 * Shows a plain text edit on a rounded ground and fits the height of both to the number of lines.
 * A TextDraft on the edit holds the value and the draft. fit() runs at construction, on each text
 * change and when the edit is resized, since a new width can wrap the text differently.
 */
#include "ui/fields/EditorTextArea.h"

#include "ui/controls/TextDraft.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

EditorTextArea::EditorTextArea(const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_edit(new QPlainTextEdit)
{
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setTabChangesFocus(true);
    // The edit must leave its background unpainted, or it would cover the ground drawn by
    // paintEvent().
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_edit->document()->setDocumentMargin(0);
    m_edit->setFont(TolvaFont::field());
    m_edit->installEventFilter(this);
    m_draft = new TextDraft(m_edit, value);
    connect(m_draft, &TextDraft::saved, this, &EditorTextArea::saved);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 7, 10, 7);
    layout->addWidget(m_edit, 0, Qt::AlignTop);
    setMinimumHeight(minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { fit(); });
    fit();
}

QString EditorTextArea::value() const
{
    return m_draft->value();
}

void EditorTextArea::setValue(const QString& value)
{
    m_draft->setValue(value);
}

QString EditorTextArea::text() const
{
    return m_draft->text();
}

bool EditorTextArea::isFocused() const
{
    return m_draft->focused();
}

int EditorTextArea::shownLines() const
{
    return textlines::count(*m_edit->document(), minLines, maxLines);
}

void EditorTextArea::fit()
{
    // The scroll bar test counts up to 9, because shownLines() stops at 8 and cannot tell a full
    // area from an overfull one.
    const int line = m_edit->fontMetrics().lineSpacing();
    // A scroll bar only once the text outgrows the 8 lines.
    m_edit->setVerticalScrollBarPolicy(textlines::count(*m_edit->document(), 1, maxLines + 1) > maxLines
            ? Qt::ScrollBarAsNeeded
            : Qt::ScrollBarAlwaysOff);
    m_edit->setFixedHeight(shownLines() * line + 4);
    // The 14 is the layout's margins, 7 above and 7 below. At a line spacing of 14, two lines make
    // the edit 2 * 14 + 4 = 32 high and the area 46, raised to 48; three lines make 46 and 60.
    setFixedHeight(std::max(minHeight, m_edit->height() + 14));
}

void EditorTextArea::save()
{
    m_draft->save();
}

bool EditorTextArea::eventFilter(QObject* watched, QEvent* event)
{
    // fit() may resize the edit and so lead back here; once the height no longer changes, no
    // further resize follows.
    if (watched == m_edit && event->type() == QEvent::Resize)
        fit();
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
    // Changing the palette asks for another repaint, so it is done only when the colour differs.
    if (ink.color(QPalette::Text) != palette.fieldText()) {
        ink.setColor(QPalette::Text, palette.fieldText());
        m_edit->setPalette(ink);
    }
}
