/*
 * Shows a value as a box that becomes a line editor, with a drop-down below or beside it, while it
 * has the focus. A click layer covers the editor and moves the focus into it; the event filter
 * turns focus changes into focusGained() and finish(). m_focused tells whether the editor holds
 * the user's text or m_value, m_open whether the drop-down is due, and m_picked that the typed
 * text must not be read. Return, Escape, the anchor's outside callback and close() clear the
 * editor's focus, which leads to finish().
 */
#include "app/when/TypedField.h"

#include "ui/controls/ControlAccessibility.h"

#include "app/when/WhenLook.h"
#include "ui/controls/EditSpan.h"
#include "ui/style/TolvaPalette.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

FieldClick::FieldClick(std::function<void()> click, QWidget* parent)
    : QWidget(parent)
    , m_click(std::move(click))
{
    // A press on it starts typing in the field.
    controlaccessibility::setRole(this, QAccessible::Button);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    // With this policy a right click arrives as an ordinary mouse press, where only the left
    // button acts.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void FieldClick::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_click)
        m_click();
}

void FieldClick::mouseReleaseEvent(QMouseEvent* event)
{
    // Like the handlers below, it accepts the event without acting on it, so that the widgets
    // behind the field do not receive it.
    event->accept();
}

void FieldClick::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void FieldClick::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void FieldClick::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

QFont TypedField::font()
{
    return WhenLook::digits(13);
}

TypedField::TypedField(const QString& value, DropAnchor::Edge edge, Read read, Drop drop, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_read(std::move(read))
    , m_drop(std::move(drop))
    , m_editor(new QLineEdit(this))
    , m_click(new FieldClick({}, this))
    , m_anchor(new DropAnchor(this, edge))
{
    m_editor->setFrame(false);
    m_editor->setFont(font());
    m_editor->setTextMargins(0, 0, 0, 0);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = m_editor->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(colours);
    m_editor->setText(value);
    // The editor is emptied when it gains the focus, and the old value stays readable as its
    // prompt.
    m_editor->setPlaceholderText(value);
    m_editor->installEventFilter(this);
    // Focus given to the field itself goes to the editor, where the event filter sees it.
    setFocusProxy(m_editor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    m_click->setClick([this] {
        if (!m_editor->hasFocus())
            m_editor->setFocus(Qt::MouseFocusReason);
    });
    // The layer has to lie above the editor, or the line edit would take the press itself.
    m_click->raise();
    m_anchor->setOutside([this] { m_editor->clearFocus(); });

    // Also runs when showValue() sets a shortened text. That ends after one more pass, since
    // setting the same text again emits no signal.
    connect(m_editor, &QLineEdit::textChanged, this, [this] {
        updateGeometry();
        layoutParts();
        if (m_focused && m_open)
            refresh();
    });
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { m_editor->clearFocus(); });
}

TypedField::~TypedField()
{
    // The editor is a child and is deleted later, by the QWidget destructor. A focus event on the
    // way must not reach this half-destroyed field.
    m_editor->removeEventFilter(this);
}

void TypedField::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_editor->setPlaceholderText(value);
    // While the user types, a new value changes only the prompt and leaves the typed text alone.
    if (!m_focused)
        m_editor->setText(value);
    updateGeometry();
    layoutParts();
    if (m_focused && m_open)
        refresh();
}

void TypedField::showValue()
{
    if (m_focused)
        return;
    const QFontMetricsF metrics(m_editor->font());
    const int room = std::max(0, width() - 2 * margin);
    // Only the displayed text is shortened; m_value stays whole, and text() returns it while the
    // field has no focus.
    m_editor->setText(
        metrics.horizontalAdvance(m_value) <= room ? m_value : metrics.elidedText(m_value, Qt::ElideRight, room));
}

QString TypedField::text() const
{
    return m_focused ? m_editor->text() : m_value;
}

void TypedField::close()
{
    // Set before the focus is cleared, because finish() runs inside clearFocus() and reads this
    // flag to drop the typed text.
    m_picked = true;
    m_open = false;
    m_anchor->setShown(false);
    m_editor->clearFocus();
}

QSize TypedField::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    return { std::min(hint.width(), leastContent + 2 * margin), hint.height() };
}

QSize TypedField::sizeHint() const
{
    QString sizing = m_focused ? m_editor->text() : m_value;
    // An emptied editor is measured by the old value, so the field does not shrink when typing
    // begins.
    if (sizing.isEmpty())
        sizing = m_value;
    if (sizing.isEmpty())
        sizing = QStringLiteral(" ");
    const QFontMetricsF metrics(font());
    // A text 40.3 wide is rounded up to 41 and gets 43; one 9 wide would get 11 and is raised to
    // 16.
    const int content = std::max(16, int(std::ceil(metrics.horizontalAdvance(sizing))) + 2);
    return { content + 2 * margin, height };
}

void TypedField::layoutParts()
{
    const int content = std::max(0, width() - 2 * margin);
    m_editor->setGeometry(margin, 0, content, height);
    m_click->setGeometry(rect());
    showValue();
}

void TypedField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TypedField::paintEvent(QPaintEvent*)
{
    // The editor's prompt reads on the box (the dark chips take a lighter one).
    const QColor prompt = TolvaPalette::of(this).placeholderOn(WhenLook::boxFill(this, m_focused));
    // Changing the editor's palette asks for another repaint, so this happens only when the
    // prompt's colour differs.
    if (m_editor->palette().color(QPalette::PlaceholderText) != prompt) {
        QPalette colours = m_editor->palette();
        colours.setColor(QPalette::PlaceholderText, prompt);
        m_editor->setPalette(colours);
    }
    QPainter painter(this);
    WhenLook::paintBox(painter, rect(), this, m_focused);
}

bool TypedField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_editor)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        // A focus loss that does not end the edit leaves m_focused set. When the focus returns,
        // typing goes on with its text instead of starting empty.
        if (!m_focused)
            focusGained();
        break;
    case QEvent::FocusOut:
        if (m_focused && EditSpan::endsEdit(static_cast<QFocusEvent*>(event)->reason()))
            finish();
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Makes finish() throw the typed text away and put the old value back.
            m_picked = true;
            m_editor->clearFocus();
            return true;
        }
        break;
    case QEvent::ShortcutOverride:
        // Escape belongs to the field while it types, not to a window shortcut.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Once the override is accepted, Qt sends Escape on as a key press, which the case
            // above handles.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void TypedField::focusGained()
{
    // Set before the editor is cleared: the text change leads to showValue(), which would put the
    // old value back into an unfocused field.
    m_focused = true;
    m_picked = false;
    m_editor->clear();
    update();
    // Opens a turn later, and only if the focus stayed.
    QTimer::singleShot(0, this, [this] {
        if (!m_focused || !m_editor->hasFocus())
            return;
        m_open = true;
        refresh();
    });
}

void TypedField::refresh()
{
    const bool shown = m_open && m_focused;
    if (shown && m_drop) {
        // An empty editor offers the choices for the current value.
        const QString text = m_editor->text().isEmpty() ? m_value : m_editor->text();
        QPointer<TypedField> self(this);
        // The content may keep this function longer than the field lives, so it holds a guarded
        // pointer.
        const std::function<void()> closing = [self] {
            if (self)
                self->close();
        };
        // The present content is handed in so that the callback can update and return it instead
        // of building a new one.
        m_anchor->setContent(m_drop(text, closing, m_anchor->content()));
    }
    m_anchor->setShown(shown);
}

void TypedField::finish()
{
    m_focused = false;
    m_open = false;
    m_anchor->setShown(false);
    // Taken before the editor gets the old value back, which would overwrite it.
    const QString typed = m_editor->text();
    // With the value 09:15, typing 10 is read; typing nothing, or 09:15 again, is not.
    const bool toRead = !m_picked && !typed.isEmpty() && typed != m_value;
    m_picked = false;
    m_editor->setText(m_value);
    showValue();
    update();
    if (toRead) {
        // Read one turn later, outside the focus event, as the reader may change or delete the
        // field. If the field is gone by then, the timer does not fire. The box shows the old
        // value until setValue() brings another.
        QTimer::singleShot(0, this, [this, typed] {
            if (m_read)
                m_read(typed);
        });
    }
}
