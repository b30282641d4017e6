/*
 * Wraps a plain text view in a widget that grows with its text from one line to four. Edits in the
 * view are passed on as textEdited, while text set by the owner is flagged with a property on the
 * view for as long as it is being set and so stays silent. Each text change also reapplies the
 * marks and asks the layout for a new height.
 */
#include "app/when/PhraseField.h"

#include "app/when/PhraseTextView.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

// Built at the first call and kept, so the application object must exist by then. line() and
// heightFor() measure with this same font.
const QFont& PhraseField::font()
{
    static const QFont font = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(17);
        font.setWeight(QFont::DemiBold);
        return font;
    }();
    return font;
}

int PhraseField::line()
{
    static const int line = [] {
        const QFontMetricsF metrics(font());
        return int(std::ceil(metrics.ascent() + metrics.descent() + metrics.leading()));
    }();
    return line;
}

PhraseField::PhraseField(const QString& placeholder, QWidget* parent)
    : QWidget(parent)
    , m_view(new PhraseTextView(this))
{
    setFocusProxy(m_view);
    m_view->setPlaceholder(placeholder);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(m_view, &QPlainTextEdit::textChanged, this, [this] {
        // Marks stay on their ranges only while those still fit the text.
        m_view->mark(m_view->marks());
        updateGeometry();
    });
    connect(m_view->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed == 0 && added == 0)
            return;
        if (!signalsBlocked() && m_view->property("tolvaSettingText").toBool() == false)
            Q_EMIT textEdited(m_view->toPlainText());
    });
    connect(m_view, &PhraseTextView::submitted, this, &PhraseField::submitted);
    connect(m_view, &PhraseTextView::cancelled, this, &PhraseField::cancelled);
}

PhraseField::~PhraseField()
{
    m_view->document()->clearUndoRedoStacks();
}

QString PhraseField::text() const
{
    return m_view->toPlainText();
}

void PhraseField::setText(const QString& text)
{
    // Setting the text already there leaves the cursor and the undo history alone, so an owner can
    // echo an edit back without disturbing the typing.
    if (m_view->toPlainText() == text)
        return;
    m_view->setProperty("tolvaSettingText", true);
    m_view->setPlainText(text);
    m_view->setProperty("tolvaSettingText", false);
    // Undo must not bring back text from before the owner's change.
    m_view->document()->clearUndoRedoStacks();
    QTextCursor cursor = m_view->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_view->setTextCursor(cursor);
}

QString PhraseField::placeholder() const
{
    return m_view->placeholder();
}

void PhraseField::setPlaceholder(const QString& placeholder)
{
    m_view->setPlaceholder(placeholder);
}

void PhraseField::setMarks(const QList<TextRange>& marks)
{
    m_view->mark(marks);
}

// Lays the text out in a scratch document, so the view itself is not touched. With a line of 21
// pixels the result stays between 21 and 84; empty text still gets one line.
int PhraseField::heightFor(int width) const
{
    QTextDocument measure;
    measure.setDocumentMargin(0);
    measure.setDefaultFont(font());
    QTextOption option = measure.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(option);
    measure.setPlainText(m_view->toPlainText());
    // At least 1, because a negative text width would mean no wrapping at all.
    measure.setTextWidth(std::max(1, width));
    const int used = int(std::ceil(measure.size().height()));
    return std::clamp(used, line(), 4 * line());
}

QSize PhraseField::sizeHint() const
{
    // Until the widget has been given a size its width says nothing about the layout, so the
    // default width is used.
    const int width = this->width() > 0 && testAttribute(Qt::WA_Resized) ? this->width() : defaultWidth();
    return { width, heightFor(width) };
}

QSize PhraseField::minimumSizeHint() const
{
    return { 0, line() };
}

void PhraseField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the view, so it is fitted to the widget by hand here.
    m_view->setGeometry(rect());
}
