#include "ui/controls/TolvaLineEdit.h"

#include "ui/controls/EditSpan.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFocusEvent>

TolvaLineEdit::TolvaLineEdit(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setPlaceholderText(placeholder);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setTextMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyColours();
}

void TolvaLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT focusGained();
}

void TolvaLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (EditSpan::endsEdit(event->reason()))
        Q_EMIT focusLost();
}

void TolvaLineEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // Placed in its box, it takes its own two roles anew.
    if (event->type() == QEvent::ParentChange) {
        m_colouredDark.reset();
        applyColours();
    }
}

void TolvaLineEdit::applyColours()
{
    // Without a parent it is a window, whose palette the style holds to the
    // window's own (its ground the card's, white in the light scheme): its
    // roles are set once it sits in its box.
    if (isWindow())
        return;
    const bool dark = ColorScheme::isDark(this);
    if (m_colouredDark == dark)
        return;
    m_colouredDark = dark;
    // Only the two roles the editor owns are set: the ink comes from the box
    // it sits in. (A copy of its whole palette would also set every other
    // role, each frozen at the colour it had when the copy was made: for an
    // editor not yet in its window, the application's palette, which is of
    // the desktop's scheme, not of the window's.)
    QPalette colours;
    colours.setResolveMask(0);
    colours.setColor(QPalette::Base, Qt::transparent);
    // Its prompt reads on the box it sits in (a tall box's chip is lighter in the dark).
    const TolvaPalette palette(dark);
    const auto* box = qobject_cast<const TolvaFieldBox*>(parentWidget());
    colours.setColor(QPalette::PlaceholderText, box ? palette.placeholderOn(box->ground()) : palette.placeholder());
    setPalette(colours);
}

void TolvaLineEdit::paintEvent(QPaintEvent* event)
{
    applyColours();
    QLineEdit::paintEvent(event);
}
