/*
 * Lays out, paints and handles clicks on a row of segments with an indicator that slides to the
 * selected one. Painting and hit testing both take their geometry from segmentRect(), which builds
 * on segmentWidths() and the label size that fits the current width. A click passes through
 * choose(), which emits chosen() but leaves the selection alone. The owner answers with
 * setSelection(), and m_clicked, set just before the signal, tells that call to animate the
 * indicator instead of jumping.
 */
#include "ui/controls/TolvaSegmented.h"
#include "ui/style/TextFit.h"
#include "ui/style/TextInk.h"

#include "ui/controls/ControlAccessibility.h"

#include "ui/style/Color.h"
#include "ui/style/TolvaPalette.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

TolvaSegmented::Look TolvaSegmented::look()
{
    Look look;
    // A function rather than fixed colours, so paintEvent() can ask for the scheme in force at
    // each paint.
    look.colours = [](bool dark) {
        const TolvaPalette palette(dark);
        return Colours { palette.segmentTrack(), Qt::transparent, palette.segmentOn(), palette.segmentOnEdge(),
            palette.segmentText(), palette.segmentOnText() };
    };
    return look;
}

// Picks the size that fits now. Code that labelSize() itself relies on must call the overload with
// an explicit size, or the two would recurse without end.
QFont TolvaSegmented::labelFont(bool selected) const
{
    return labelFont(selected, labelSize());
}

QFont TolvaSegmented::labelFont(bool selected, int pixelSize) const
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(selected && m_look.boldSelected ? QFont::DemiBold : QFont::Medium);
    return font;
}

QList<double> TolvaSegmented::labelNeeds(int pixelSize) const
{
    // The selected weight, whichever segment is selected: a segment keeps its
    // width when the selection moves.
    const QFontMetricsF metrics(labelFont(true, pixelSize));
    QList<double> needs;
    needs.reserve(m_options.size());
    // Each width is rounded up to a whole pixel, then padded on both sides.
    for (const Option& option : m_options)
        needs.append(std::ceil(metrics.horizontalAdvance(option.label)) + 2 * labelPadding);
    return needs;
}

int TolvaSegmented::labelSize() const
{
    // The look's size while the labels keep their room side by side; in a
    // narrower control they step down a pixel at a time, no further than a
    // size that still reads (this desktop's type may be wider than the
    // labels were drawn for).
    const double track = width() - 2 * m_look.inset;
    // With a labelSize of 13 and a smallestLabel of 10, say, sizes 13, 12 and 11 are measured and
    // 10 is returned unmeasured if none fits. A look already at or below smallestLabel keeps its
    // size.
    int size = m_look.labelSize;
    for (; size > std::min(smallestLabel, m_look.labelSize); --size) {
        const QList<double> needs = labelNeeds(size);
        if (std::accumulate(needs.cbegin(), needs.cend(), 0.0) <= track)
            break;
    }
    return size;
}

// For a track of 300 and needs of 150, 60 and 50, the even share is 100. The first segment takes
// its 150, leaving 150 for two; 60 fits in 75, so both others get 75 and the widths add up to the
// track.
QList<double> TolvaSegmented::segmentWidths() const
{
    const qsizetype count = m_options.size();
    // Leaves early, since the even share below divides by the count.
    if (count == 0)
        return {};
    // A control narrower than its two insets gets a track of zero, not a negative one.
    const double track = std::max(0.0, width() - 2 * m_look.inset);
    const QList<double> needs = labelNeeds(labelSize());
    const double needed = std::accumulate(needs.cbegin(), needs.cend(), 0.0);
    QList<double> widths(count, track / double(count));
    if (needed > track) {
        // Too narrow for its labels at the least size: they share the track
        // in proportion and are cut (TextFit reports it).
        for (qsizetype i = 0; i < count; ++i)
            widths[i] = needed > 0 ? track * needs[i] / needed : track / double(count);
        return widths;
    }
    // The widest needs first: a segment whose label needs more than an even
    // share of what is left takes what it needs; the rest share the remainder.
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&needs](qsizetype a, qsizetype b) { return needs[a] > needs[b]; });
    double left = track;
    qsizetype even = count;
    QList<bool> taken(count, false);
    for (const qsizetype i : std::as_const(order)) {
        // The order is descending, so once one label fits the even share, all later ones do too.
        if (needs[i] <= left / double(even))
            break;
        widths[i] = needs[i];
        taken[i] = true;
        left -= needs[i];
        --even;
    }
    // Reached with even at least 1 for every segment not taken, as even counts exactly those.
    for (qsizetype i = 0; i < count; ++i)
        if (!taken[i])
            widths[i] = left / double(even);
    return widths;
}

TolvaSegmented::TolvaSegmented(
    QList<Option> options, QVariant selection, bool disabled, double segment, QVariantList unavailable, QWidget* parent)
    : TolvaSegmented(std::move(options), std::move(selection), disabled, segment, look(), parent)
{
    m_unavailable = std::move(unavailable);
}

TolvaSegmented::TolvaSegmented(
    QList<Option> options, QVariant selection, bool disabled, double segment, Look look, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selection(std::move(selection))
    , m_disabled(disabled)
    , m_segment(segment)
    , m_look(std::move(look))
{
    controlaccessibility::ensureInstalled();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The first selection is placed without animation; with no matching option the indicator stays
    // unset and unpainted.
    if (const std::optional<int> index = selectedIndex())
        m_indicator.jumpTo(*index);
}

std::optional<int> TolvaSegmented::selectedIndex() const
{
    // The first option with the selected value wins; a selection that matches none gives nullopt.
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options[i].value == m_selection)
            return i;
    return std::nullopt;
}

void TolvaSegmented::setSelection(const QVariant& selection)
{
    // Read before m_selection is overwritten: an animation needs a segment to start from, so going
    // from no selection to one jumps.
    const std::optional<int> before = selectedIndex();
    m_selection = selection;
    const std::optional<int> after = selectedIndex();
    if (after) {
        if (m_clicked && before)
            m_indicator.animateTo(*after, Animation::easeOut(0.2), [this] { update(); });
        else
            m_indicator.jumpTo(*after);
    }
    // Cleared even when nothing matched, so one click animates at most one change.
    m_clicked = false;
    update();
}

void TolvaSegmented::setDisabled(bool disabled)
{
    m_disabled = disabled;
    update();
}

void TolvaSegmented::setUnavailable(const QVariantList& unavailable)
{
    m_unavailable = unavailable;
    update();
}

bool TolvaSegmented::isUnavailable(int index) const
{
    // The index is not checked here; callers must pass one within the options.
    return m_unavailable.contains(m_options[index].value);
}

QRectF TolvaSegmented::segmentRect(int index) const
{
    const QList<double> widths = segmentWidths();
    // An index out of range gives an empty rectangle.
    if (index < 0 || index >= widths.size())
        return {};
    // With an inset of 2 and widths of 150, 75 and 75, segment 2 starts at 2 + 225 = 227.
    const double left = m_look.inset + std::accumulate(widths.cbegin(), widths.cbegin() + index, 0.0);
    return { left, m_look.inset, widths[index], height() - 2 * m_look.inset };
}

QSize TolvaSegmented::sizeHint() const
{
    // Measured at the look's full size, not labelSize(), which depends on the current width;
    // otherwise a control once squeezed would go on asking for less.
    const QFontMetricsF metrics(labelFont(true, m_look.labelSize));
    double widest = 0;
    for (const Option& option : m_options)
        widest = std::max(widest, metrics.horizontalAdvance(option.label));
    // Every segment is given room for the widest label: three options whose widest is 41.3 ask for
    // 3 * (42 + 20) = 186 plus the insets.
    const double width = m_options.size() * (std::ceil(widest) + 20) + 2 * m_look.inset;
    return { int(width), int(std::ceil(m_segment + 2 * m_look.inset)) };
}

std::optional<int> TolvaSegmented::segmentAt(const QPointF& point) const
{
    // Neighbours share an edge and QRectF counts edges as inside, so a point on the border belongs
    // to the left segment. Points in the inset belong to none.
    for (int i = 0; i < m_options.size(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return std::nullopt;
}

void TolvaSegmented::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button forgets a left press still waiting for its release.
    m_pressed = event->button() == Qt::LeftButton ? segmentAt(event->position()) : std::nullopt;
    event->accept();
}

void TolvaSegmented::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is a press and a release on the same segment.
    const std::optional<int> index = segmentAt(event->position());
    // Two empty optionals compare equal, so the test on index keeps a press and release outside
    // all segments from counting.
    const bool same = index && index == m_pressed;
    m_pressed.reset();
    if (!same || event->button() != Qt::LeftButton)
        return;
    choose(*index);
}

void TolvaSegmented::choose(int index)
{
    // The range test comes first because the next check indexes the options.
    if (m_disabled || index < 0 || index >= m_options.size())
        return;
    if (m_options[index].value == m_selection || isUnavailable(index))
        return;
    // Set before the signal, since the owner may call setSelection() from inside its handler.
    m_clicked = true;
    Q_EMIT chosen(m_options[index].value);
}

void TolvaSegmented::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_disabled)
        painter.setOpacity(0.5);
    const Colours c = m_look.colours(TolvaPalette::of(this).dark());
    const double trackRadius = m_look.trackRadius;
    const double indicatorRadius = m_look.indicatorRadius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.track);
    painter.drawRoundedRect(QRectF(rect()), trackRadius, trackRadius);
    if (c.trackLine.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(c.trackLine, 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), trackRadius - 0.5, trackRadius - 0.5);
        painter.setPen(Qt::NoPen);
    }

    const std::optional<int> selected = selectedIndex();
    if (selected) {
        // Between the two segments it travels from, in proportion.
        const double position = std::clamp(m_indicator.value(), 0.0, double(m_options.size() - 1));
        const int from = int(std::floor(position));
        const int to = std::min<int>(from + 1, int(m_options.size()) - 1);
        const double t = position - from;
        const QRectF a = segmentRect(from);
        const QRectF b = segmentRect(to);
        const QRectF indicator(a.x() + (b.x() - a.x()) * t, a.y(), a.width() + (b.width() - a.width()) * t, a.height());
        painter.setBrush(c.indicator);
        painter.drawRoundedRect(indicator, indicatorRadius, indicatorRadius);
        if (c.indicatorEdge.alpha() > 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(c.indicatorEdge, 0.5));
            // Inset by half the 0.5 pen, so the edge stays within the indicator.
            painter.drawRoundedRect(indicator.adjusted(0.25, 0.25, -0.25, -0.25), indicatorRadius, indicatorRadius);
        }
    }
    for (int i = 0; i < m_options.size(); ++i) {
        // While the indicator travels, a label takes the selected look as it arrives.
        const double on = selected ? std::max(0.0, 1 - std::abs(m_indicator.value() - i)) : 0.0;
        // Paired with restore() below, so the dimming of one label does not carry over to the
        // next.
        painter.save();
        // An unavailable segment is dimmed on purpose, yet no fainter than
        // 2:1 on the track: the light track is pale, so it dims less there.
        std::optional<TextInk::Dim> dimmed;
        if (isUnavailable(i)) {
            // Multiplies the opacity already set: on a dark track, an unavailable segment of a
            // disabled control is drawn at 0.5 * 0.45 = 0.225.
            painter.setOpacity(painter.opacity() * (c.track.lightness() > 128 ? 0.75 : 0.45));
            QColor ink = mix(c.text, c.selectedText, on);
            ink.setAlphaF(float(ink.alphaF() * painter.opacity()));
            // Held in the optional outside this block so that it lives on through the checks and
            // the drawing below.
            dimmed.emplace(ink);
        }
        // Colour blends gradually but weight cannot, so the font switches once the indicator is
        // more than halfway there. At 1.25, label 1 has 0.75 and the selected weight, label 2 has
        // 0.25 and the plain one.
        painter.setFont(labelFont(on > 0.5));
        painter.setPen(mix(c.text, c.selectedText, on));
        TextFit::checkLine(this, m_options[i].label, painter.font(),
            segmentRect(i).intersected(QRectF(rect()).adjusted(m_look.inset, 0, -m_look.inset, 0)));
        TextFit::checkUncovered(this, m_options[i].label, segmentRect(i));
        painter.drawText(segmentRect(i), Qt::AlignCenter | Qt::TextSingleLine, m_options[i].label);
        painter.restore();
    }
}
