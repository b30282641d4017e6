#include "app/panel/CardTitleField.h"

#include "app/when/WhenLook.h"
#include "ui/controls/EditSpan.h"
#include "ui/controls/TextLines.h"
#include "ui/controls/TolvaFieldBox.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Qt's plain text editor scrolls a wrapped paragraph by its lines' natural
// heights, which fall short of the whole pixels it lays each line out in
// when the font's height is fractional: scrolled, the lines stand a pixel
// low, the last row of the line above showing at the top (a descender's
// feet) and the last line cut by a row. Scrolled, its viewport starts a
// pixel above the editor, where the editor's bounds hide that row, and
// reaches its bottom, so that Qt, which counts the lines that fit in a pixel
// less than the viewport, counts all four.
class TitleEditor : public QPlainTextEdit {
public:
    explicit TitleEditor(QWidget* parent)
        : QPlainTextEdit(parent)
    {
        connect(this, &QPlainTextEdit::updateRequest, this, [this] { placeViewport(); });
    }

private:
    void placeViewport()
    {
        const int above = verticalScrollBar()->value() > 0 ? 1 : 0;
        if (viewportMargins().top() != -above)
            setViewportMargins(0, -above, 0, 0);
    }
};

} // namespace

CardTitleField::CardTitleField(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_edit(new TitleEditor(this))
    , m_span(new EditSpan(m_edit))
{
    auto* layout = new QVBoxLayout(this);
    // The padding, and a pixel above and below the lines: the editor is
    // whole lines high, so a scrolled text shows no slice of a line beyond.
    layout->setContentsMargins(10, 8 + 1, 10, 8 + 1);
    layout->addWidget(m_edit, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    QFont font = m_edit->font();
    font.setPixelSize(17);
    font.setBold(true);
    m_edit->setFont(font);
    m_edit->setObjectName(u"title"_s);
    m_edit->setAccessibleName(u"Title"_s);
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setTabChangesFocus(true);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_edit->document()->setDocumentMargin(0);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
    setFocusProxy(m_edit);
    applyInk();
    setText(text);
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { fit(); });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        fit();
        if (!m_writing)
            Q_EMIT textEdited(m_edit->toPlainText());
    });
    connect(m_span, &EditSpan::began, this, [this] { setFocused(true); });
    connect(m_span, &EditSpan::ended, this, [this] { setFocused(false); });
    fit();
}

CardTitleField::~CardTitleField()
{
    // A card taken down with the edit still open (its window in the
    // background) saves the title as leaving it would.
    m_span->end();
}

QString CardTitleField::text() const
{
    return m_edit->toPlainText();
}

void CardTitleField::setText(const QString& text)
{
    if (m_edit->toPlainText() == text)
        return;
    m_writing = true;
    m_edit->setPlainText(text);
    m_writing = false;
    fit();
}

int CardTitleField::shownLines() const
{
    return textlines::count(*m_edit->document(), 1, maxLines);
}

void CardTitleField::fit()
{
    // The text wraps at the editor's width: its lines, one to four, set the
    // editor's height and the box's around it.
    const int line = QFontMetrics(m_edit->font()).lineSpacing();
    const int high = shownLines() * line;
    if (m_edit->height() != high)
        m_edit->setFixedHeight(high);
    const int box = std::max(minHeight, high + 2 + 16);
    if (height() != box || minimumHeight() != box)
        setFixedHeight(box);
}

void CardTitleField::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    update();
    Q_EMIT focusChanged(focused);
}

bool CardTitleField::eventFilter(QObject* watched, QEvent* event)
{
    // A new width lays the text out again once the editor has taken it
    // (lazily, so its lines are counted after the editor's own handling).
    if (event->type() == QEvent::Resize && (watched == m_edit || watched == m_edit->viewport()))
        QMetaObject::invokeMethod(
            this, [this] { fit(); }, Qt::QueuedConnection);
    if (watched != m_edit)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT submitted();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CardTitleField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyInk();
}

void CardTitleField::applyInk()
{
    // Only the editor's own two roles: its ink is the card's.
    TolvaFieldBox::inkEditor(m_edit, this);
}

void CardTitleField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    WhenLook::paintBox(painter, QRectF(rect()), this, m_focused, radius);
}
