/*
 * Shows the server's reachability trouble as small capsule tags. StatusTag measures, caches and
 * paints the face, while its two subclasses choose icon, text and tooltip. Each subclass reads the
 * shared ServerReach once on construction and again on its change signal, then hands the result to
 * setText(), which asks for a new layout and repaint only if the text differs. The textFor() and
 * tipFor() functions work from their arguments, with the present time passed in.
 */
#include "app/chrome/StatusTag.h"

#include "app/chrome/MomentLabel.h"
#include "base/Clock.h"
#include "net/ServerReach.h"
#include "ui/icons/IconView.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/PaintScale.h"
#include "ui/style/Theme.h"

#include <QHashFunctions>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// sizeHint() and paintFace() both lay the face out from these three, so the text's room matches
// its measured width.
constexpr double iconSize = 13;
constexpr double tagSpacing = 5;
constexpr double padding = 10;

} // namespace

StatusTag::StatusTag(const Icon& icon, QWidget* parent)
    : QWidget(parent)
    , m_icon(icon)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont StatusTag::tagFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

void StatusTag::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The size policy is fixed, so the tag gets wider or narrower only if the layout is told that
    // the hint has changed.
    updateGeometry();
    update();
}

QSize StatusTag::sizeHint() const
{
    const double text = QFontMetricsF(tagFont()).horizontalAdvance(m_text);
    // Everything but the text takes 2 × 10 + 13 + 5 = 38, and the sum is rounded up so the text
    // still fits: a text of 60.3 gives 99.
    return { int(std::ceil(2 * padding + iconSize + tagSpacing + text)), int(height) };
}

void StatusTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor ink = Theme::icon(ColorScheme::isDark(this));
    // The key has to cover whatever paintFace() depends on besides the size and scale passed next
    // to it: ink, text and font. The icon is left out because it is set only in the constructor. A
    // new input to the face belongs in here too.
    const std::size_t key = qHashMulti(0, ink.rgba(), m_text, tagFont().key());
    painter.drawImage(
        QPointF(0, 0), m_face.face(size(), paintScale(painter), key, [&](QPainter& face) { paintFace(face, ink); }));
}

void StatusTag::paintFace(QPainter& painter, const QColor& ink) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QColor capsule = ink;
    capsule.setAlphaF(0.1f);
    // A tag taller than its hint keeps a capsule of the fixed height, centred vertically.
    const QRectF frame(0, (rect().height() - height) / 2, rect().width(), height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(capsule);
    painter.drawRoundedRect(frame, height / 2, height / 2);
    IconView::paint(
        painter, m_icon, QRectF(frame.left() + padding, frame.center().y() - iconSize / 2, iconSize, iconSize), ink);
    painter.setFont(tagFont());
    painter.setPen(ink);
    const QRectF text(frame.left() + padding + iconSize + tagSpacing, frame.top(),
        frame.width() - 2 * padding - iconSize - tagSpacing, frame.height());
    // At the hinted width the text fits whole, and the extra 1 keeps a rounding difference from
    // eliding it. The ellipsis appears only when the tag is squeezed narrower.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
        QFontMetricsF(tagFont()).elidedText(m_text, Qt::ElideRight, text.width() + 1));
}

OfflineTag::OfflineTag(QWidget* parent)
    : StatusTag(Icon::cloudBold(), parent)
{
    setToolTip(tip());
    connect(&ServerReach::shared(), &ServerReach::syncedAtChanged, this, &OfflineTag::refresh);
    refresh();
}

QString OfflineTag::textFor(const std::optional<QDateTime>& syncedAt, const QDateTime& now)
{
    if (!syncedAt)
        return u"Offline"_s;
    return u"Offline · synced "_s + MomentLabel::text(*syncedAt, now);
}

QString OfflineTag::tip()
{
    return u"The server can’t be reached: this is the calendar as it was last read, and changes are off until it’s back."_s;
}

void OfflineTag::refresh()
{
    setText(textFor(ServerReach::shared().syncedAt(), Clock::shared().now()));
}

GoogleLapseTag::GoogleLapseTag(QWidget* parent)
    : StatusTag(Icon::warningFill(), parent)
{
    connect(&ServerReach::shared(), &ServerReach::googleLapseChanged, this, &GoogleLapseTag::refresh);
    refresh();
}

QString GoogleLapseTag::textFor(const std::optional<GoogleLapse>& lapse, const QDateTime& now)
{
    // A lapse may be known without its start; it then reads the same as no lapse at all.
    if (lapse && lapse->since)
        return u"Out of step with Google since "_s + MomentLabel::text(*lapse->since, now);
    return u"Out of step with Google"_s;
}

QString GoogleLapseTag::tipFor(const std::optional<GoogleLapse>& lapse)
{
    return (lapse ? lapse->message : u"Out of step with Google"_s) + u". Changes are off until it’s re-synced."_s;
}

void GoogleLapseTag::refresh()
{
    // Read once, so that text and tooltip describe the same lapse.
    const auto lapse = ServerReach::shared().googleLapse();
    setText(textFor(lapse, Clock::shared().now()));
    setToolTip(tipFor(lapse));
}
