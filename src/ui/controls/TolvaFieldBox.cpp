/*
 * Paints the rounded ground of an input and passes font and ink down to the content laid out
 * inside it. Construction fixes font, height and margins, while the ground is looked up from the
 * scheme at each paint. applyInk is called on construction, on a change of parent and on painting;
 * the scheme remembered in m_inkedDark tells it when there is nothing to do. inkEditor serves a
 * text editor instead, deriving its prompt colour from the box's ground.
 */
#include "ui/controls/TolvaFieldBox.h"

#include "ui/style/ColorScheme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>

TolvaFieldBox::TolvaFieldBox(
    QWidget* content, double leading, double trailing, bool tall, std::optional<PaletteColour> fill, QWidget* parent)
    : QWidget(parent)
    , m_tall(tall)
    , m_fill(fill)
    , m_row(new QHBoxLayout(this))
{
    setFont(fontFor(tall));
    setFixedHeight(heightFor(tall));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The margins are cut to whole pixels, so a leading of 10.5 becomes 10.
    m_row->setContentsMargins(int(leading), 0, int(trailing), 0);
    m_row->setSpacing(0);
    if (content)
        m_row->addWidget(content, 1, Qt::AlignVCenter);
    applyInk();
}

QFont TolvaFieldBox::fontFor(bool tall)
{
    if (!tall)
        return TolvaFont::field();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

void TolvaFieldBox::setFill(std::optional<PaletteColour> fill)
{
    m_fill = fill;
    update();
}

QColor TolvaFieldBox::ground() const
{
    const TolvaPalette palette = TolvaPalette::of(this);
    if (m_fill)
        return m_fill->in(palette);
    return m_tall ? palette.chip() : palette.field();
}

QColor TolvaFieldBox::ink() const
{
    const TolvaPalette palette = TolvaPalette::of(this);
    return m_tall ? palette.header1() : palette.fieldText();
}

void TolvaFieldBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange) {
        // Under a new parent of the same scheme applyInk would return early, so the remembered
        // scheme is dropped first.
        m_inkedDark.reset();
        applyInk();
    }
}

void TolvaFieldBox::applyInk()
{
    // Children inherit the ink through the palette; refreshed when the scheme
    // changes. Without a parent it is a window, whose palette the style holds
    // to the window's own: it is inked once it has one.
    if (isWindow())
        return;
    const bool dark = ColorScheme::isDark(this);
    // An empty optional equals neither true nor false, so the first call goes through. Later calls
    // set the palette only when the scheme has flipped, which keeps paintEvent from setting it on
    // each paint.
    if (m_inkedDark == dark)
        return;
    m_inkedDark = dark;
    // The ink roles alone: the others stay those of the window it sits in.
    QPalette colours;
    // With an empty mask, only the roles set below count as the box's own.
    colours.setResolveMask(0);
    const QColor colour = ink();
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        colours.setColor(role, colour);
    setPalette(colours);
}

void TolvaFieldBox::inkEditor(QPlainTextEdit* editor, const QWidget* host)
{
    QPalette colours;
    colours.setResolveMask(0);
    colours.setColor(QPalette::Base, Qt::transparent);
    // The prompt reads on the box the editor sits in, whichever fill it has.
    const TolvaPalette palette = TolvaPalette::of(host);
    // Only the direct parent is tested: an editor nested deeper gets the general placeholder
    // colour.
    const auto* box = qobject_cast<const TolvaFieldBox*>(editor->parentWidget());
    colours.setColor(QPalette::PlaceholderText, box ? palette.placeholderOn(box->ground()) : palette.placeholder());
    // Repeated calls with unchanged colours leave the palette alone and so cause no needless
    // palette change.
    if (colours.color(QPalette::PlaceholderText) != editor->palette().color(QPalette::PlaceholderText)
        || editor->palette().color(QPalette::Base) != QColor(Qt::transparent))
        editor->setPalette(colours);
}

void TolvaFieldBox::paintEvent(QPaintEvent*)
{
    // Picks up a changed scheme at the next paint.
    applyInk();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground());
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

TolvaFieldBox* tolvaField(
    QWidget* content, double leading, double trailing, bool tall, std::optional<PaletteColour> fill)
{
    return new TolvaFieldBox(content, leading, trailing, tall, fill);
}
