/*
 * Wraps a plain text editor and reports the user's trimmed text through m_onSave, measured against
 * the owner's m_value. Text leaves by three paths: textChanged() while typing in a live host,
 * left() when the edit span ends, and saveIfChanged() on hiding and destruction. Each records the
 * text in m_handedOver, which saveIfChanged() checks so as not to report it twice. After
 * construction m_value changes only in setValue(), so a reported text counts as the value only
 * once the owner passes it back.
 */
#include "ui/controls/TolvaArea.h"

#include "ui/controls/EditSpan.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TextLines.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kAreaSide = 10;
constexpr int kAreaTopBottom = 7;
constexpr int kAreaMinHeight = 48;
constexpr double kAreaRadius = 8;

} // namespace

TolvaArea::TolvaArea(const QString& value, Save onSave, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_onSave(std::move(onSave))
    , m_edit(new QPlainTextEdit)
    , m_span(new EditSpan(m_edit))
{
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setFont(TolvaFont::field());
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->viewport()->setAutoFillBackground(false);
    m_edit->setAutoFillBackground(false);
    // The document's own margin is removed because sizeHint() adds only the layout's margins to
    // the lines.
    m_edit->document()->setDocumentMargin(0);
    m_edit->setTabChangesFocus(true);
    m_settingText = true;
    m_edit->setPlainText(value);
    m_settingText = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kAreaSide, kAreaTopBottom, kAreaSide, kAreaTopBottom);
    layout->addWidget(m_edit);
    // With a fixed vertical policy the height is the one from sizeHint(), so the area grows only
    // because textChanged() calls updateGeometry().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TolvaArea::textChanged);
    connect(m_span, &EditSpan::ended, this, &TolvaArea::left);
    applyInk();
}

TolvaArea::~TolvaArea()
{
    // The editor is still there: children go after this body.
    m_span->end();
    // Ending the edit may already have handed this text over; m_handedOver then keeps it from
    // going out again.
    saveIfChanged();
}

QString TolvaArea::text() const
{
    return m_edit->toPlainText();
}

bool TolvaArea::focused() const
{
    return m_span->open();
}

QString TolvaArea::trimmed(const QString& text)
{
    return text.trimmed();
}

void TolvaArea::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    // The record holds for one value only. If "b" was handed over and the owner then sets "c"
    // during the edit, a field still showing "b" has to report it again.
    m_handedOver.reset();
    // The user's typing is not overwritten.
    if (focused())
        return;
    // setPlainText() emits textChanged() before it returns; the flag marks the change as the
    // owner's, so the height is updated and nothing is handed over.
    m_settingText = true;
    m_edit->setPlainText(value);
    m_settingText = false;
}

void TolvaArea::saveIfChanged()
{
    const QString text = trimmed(this->text());
    if (text == m_value || text == m_handedOver)
        return;
    // Recorded before the call: an owner that answers with setValue() clears the record, and
    // writing it afterwards would bring the old one back.
    m_handedOver = text;
    if (m_onSave)
        m_onSave(text);
}

void TolvaArea::textChanged()
{
    updateGeometry();
    if (m_settingText || !focused() || !SettingsEditor::seLive(this))
        return;
    const QString text = trimmed(this->text());
    if (text == m_value)
        return;
    m_handedOver = text;
    if (m_onSave)
        m_onSave(text);
}

void TolvaArea::left()
{
    const QString text = trimmed(this->text());
    // Leaving saves whenever the text differs from the owner's value.
    if (text != m_value) {
        // The record is written here but not checked: a text already saved live goes out once more
        // if the owner has not taken it up as its value.
        m_handedOver = text;
        if (m_onSave)
            m_onSave(text);
    }
}

void TolvaArea::hideEvent(QHideEvent* event)
{
    // The edit ends here rather than with the editor's own hiding just
    // after: what it hands over is not handed over again below.
    if (!event->spontaneous())
        m_span->end();
    // Also runs for a spontaneous hide, where the window system hid the window and the edit is not
    // ended here, so typed text is saved then too.
    saveIfChanged();
    QWidget::hideEvent(event);
}

void TolvaArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyInk();
    QWidget::changeEvent(event);
}

// The palette is set on the editor alone, so this does not come back through the area's
// changeEvent(). Base and window are transparent to let the rounded fill from paintEvent() show
// through.
void TolvaArea::applyInk()
{
    const TolvaPalette palette = TolvaPalette::of(this);
    QPalette colours = m_edit->palette();
    colours.setColor(QPalette::Text, palette.fieldText());
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    m_edit->setPalette(colours);
}

int TolvaArea::lineCount() const
{
    return textlines::count(*m_edit->document(), minLines, maxLines);
}

QSize TolvaArea::sizeHint() const
{
    const double line = QFontMetricsF(TolvaFont::field()).lineSpacing();
    // Rounded up so that the last line is not cut. Three lines at a spacing of 16.5 take 50, plus
    // 14 for the margins and 4 more: 68. Two lines at 14 give 46, which is raised to 48.
    const int height = int(std::ceil(line * lineCount())) + 2 * kAreaTopBottom + 4;
    return { 200, std::max(kAreaMinHeight, height) };
}

void TolvaArea::paintEvent(QPaintEvent*)
{
    // A change of scheme can reach the editor after this area: its ink follows here.
    if (m_edit->palette().color(QPalette::Text) != TolvaPalette::of(this).fieldText())
        applyInk();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kAreaRadius, kAreaRadius);
    painter.fillPath(shape, TolvaPalette::of(this).field());
}
