// RenameField: the inline name field of a sidebar row.
#include "app/sidebar/RenameField.h"

#include "ui/list/ListKit.h"
#include "ui/style/ColorScheme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

// Return and a loss of focus both commit; only Escape cancels.
RenameField::RenameField(
    const QString& text, double fontSize, std::function<void(bool)> finish, const QString& placeholder, QWidget* parent)
    : TolvaLineEdit(placeholder, parent)
    , m_finish(std::move(finish))
{
    setText(text);
    setFont(ListName::font(fontSize));
    setFrame(false);
    setTextMargins(6, 0, 6, 0);
    connect(this, &QLineEdit::returnPressed, this, [this] { end(true); });
    connect(this, &TolvaLineEdit::focusLost, this, [this] { end(true); });
    // The focus comes in the next turn, once the field is on screen.
    QPointer<RenameField> self(this);
    QTimer::singleShot(0, this, [self] {
        // The field may have been deleted or ended before this turn, and then must not take the
        // focus.
        if (self && !self->m_ended) {
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        }
    });
}

// Runs `m_finish` at most once. The flag is set before the call, because a callback that hides the
// field makes it lose focus, which would otherwise end it a second time.
void RenameField::end(bool commit)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_finish)
        m_finish(commit);
}

void RenameField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        end(false);
        // Escape isn't passed on to the base class, so the line edit never handles it.
        return;
    }
    TolvaLineEdit::keyPressEvent(event);
}

void RenameField::paintEvent(QPaintEvent* event)
{
    {
        // The block destroys this painter before the base class paints, as a widget can have only
        // one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = ColorScheme::isDark(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        painter.setBrush(dark ? QColor(0x19, 0x19, 0x19) : QColor(0xff, 0xff, 0xff));
        // The inset of 0.75 is half the 1.5 pen, so the whole stroke falls inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
    TolvaLineEdit::paintEvent(event);
}
