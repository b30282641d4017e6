/*
 * Paints a rounded ground and lets `QLineEdit` draw its text over it. The text colours live in the
 * palette, which is brought up to date in each paint, so a switch between light and dark is
 * followed without a separate notification.
 */
#include "app/signin/ConnectField.h"

#include "app/signin/SignInPalette.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaFont.h"

#include <QPainter>

namespace {
constexpr int kFieldHeight = 28;
constexpr int kFieldInset = 10;
constexpr double kFieldRadius = 8;
} // namespace

ConnectField::ConnectField(const QString& placeholder, bool secure, std::function<void()> submit, QWidget* parent)
    : TolvaLineEdit(placeholder, parent)
    , m_secure(secure)
    , m_submit(std::move(submit))
{
    setFont(TolvaFont::field());
    setFixedHeight(kFieldHeight);
    setTextMargins(kFieldInset, 0, kFieldInset, 0);
    if (secure) {
        setEchoMode(QLineEdit::Password);
        setInputMethodHints(
            Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhHiddenText);
    } else {
        setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    applyColours();
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (m_submit)
            m_submit();
    });
}

void ConnectField::setTextKeepingCursor(const QString& text)
{
    // `QLineEdit::setText()` moves the cursor to the end, which would disturb typing when the
    // state echoes the same text back.
    if (this->text() != text)
        setText(text);
}

void ConnectField::applyColours()
{
    const bool dark = ColorScheme::isDark(this);
    // Each paint comes through here, so the palette is rebuilt only when the scheme differs; the
    // empty initial value forces the first run.
    if (m_colouredDark == dark)
        return;
    m_colouredDark = dark;
    const SignInPalette colours = SignInPalette(dark);
    QPalette palette = this->palette();
    // An opaque base would cover the rounded ground.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, colours.fieldText());
    palette.setColor(QPalette::PlaceholderText, colours.placeholder());
    setPalette(palette);
}

void ConnectField::paintEvent(QPaintEvent* event)
{
    {
        // The enclosing block ends this painter before `QLineEdit` opens its own on the same
        // widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SignInPalette::of(this).field());
        painter.drawRoundedRect(QRectF(rect()), kFieldRadius, kFieldRadius);
    }
    // The sign-in colours, not the design system's field colours.
    applyColours();
    QLineEdit::paintEvent(event);
}
