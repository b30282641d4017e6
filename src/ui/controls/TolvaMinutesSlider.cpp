/*
 * Draws a small stepped slider with a caption, and pairs two such sliders in a row. The track
 * turns a pointer x into a stop index and passes it to moveTo(), which updates the position,
 * caption and track together. Ending a drag or calling pick() goes on to endEdit(), which emits
 * saved() if the minutes shown differ from the caller's value. The slider never stores those
 * minutes as its value itself: only setValue() does, and it emits nothing, so an owner can call it
 * from a saved() handler without a loop.
 */
#include "ui/controls/TolvaMinutesSlider.h"

#include "ui/controls/ControlAccessibility.h"
#include "ui/controls/EditorCaption.h"
#include "ui/style/TolvaPalette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double knob = 11;
constexpr double groove = 3;
constexpr int trackHeight = 14;

} // namespace

// The slider itself: drawn small, snapping to whole stops under the pointer.
class MinuteTrack : public QWidget {
public:
    explicit MinuteTrack(TolvaMinutesSlider* slider)
        : m_slider(slider)
    {
        setFixedHeight(trackHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(60);
    }

    QPointF centre(int index) const
    {
        // The knob's centre travels from half a knob inside the left edge to half a knob inside
        // the right one. At width 211 the span is 200 and the stops lie 20 apart, so index 3 is
        // centred at 5.5 + 60 = 65.5. indexAt() inverts this and must use the same span.
        const double span = std::max(1.0, width() - knob);
        return { knob / 2 + span * index / double(TolvaMinutesSlider::stops.size() - 1), height() / 2.0 };
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_dragging = true;
        m_slider->moveTo(indexAt(event->position().x()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_dragging)
            m_slider->moveTo(indexAt(event->position().x()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragging || event->button() != Qt::LeftButton)
            return;
        // Cleared before endEdit(), so a saved() handler already finds the drag over.
        m_dragging = false;
        m_slider->moveTo(indexAt(event->position().x()));
        m_slider->endEdit();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.5);
        const TolvaPalette palette = TolvaPalette::of(this);
        const double y = height() / 2.0;
        const QPointF at = centre(m_slider->position());
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.switchOff());
        painter.drawRoundedRect(QRectF(knob / 2, y - groove / 2, width() - knob, groove), groove / 2, groove / 2);
        painter.setBrush(palette.switchOn());
        // The filled part ends under the knob's centre; at stop 0 its width is zero.
        painter.drawRoundedRect(QRectF(knob / 2, y - groove / 2, at.x() - knob / 2, groove), groove / 2, groove / 2);
        painter.setBrush(palette.switchOnKnob());
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25f), 0.5));
        painter.drawEllipse(at, knob / 2, knob / 2);
    }

private:
    int indexAt(double x) const
    {
        // The floor of 1 keeps the division below valid when the widget is no wider than the knob.
        const double span = std::max(1.0, width() - knob);
        const double share = (x - knob / 2) / span;
        const int last = int(TolvaMinutesSlider::stops.size()) - 1;
        // During a drag Qt keeps sending moves from outside the widget, so the index is clamped to
        // the end stops. At width 211, x = 76 gives 0.3525 * 10 = 3.525, which rounds to stop 4,
        // 20 minutes.
        return std::clamp(int(std::lround(share * last)), 0, last);
    }

    TolvaMinutesSlider* m_slider;
    bool m_dragging = false;
};

// The initialisers run in the order the header declares the members. captionText() reads m_at and
// m_label, so both must stay declared before m_caption. The track and caption get their parent
// when the layout takes them.
TolvaMinutesSlider::TolvaMinutesSlider(int value, const QString& label, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
    , m_label(label)
    , m_at(nearest(value))
    , m_track(new MinuteTrack(this))
    , m_caption(new EditorCaption(captionText()))
{
    controlaccessibility::ensureInstalled();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(m_track);
    stack->addWidget(m_caption);
}

int TolvaMinutesSlider::nearest(int minutes)
{
    // Values outside the stops land on the first or last one. For 37 the distances to 30 and 45
    // are 7 and 8, so the result is index 6, 30 minutes.
    int best = 0;
    for (int i = 1; i < int(stops.size()); ++i)
        if (std::abs(stops[size_t(i)] - minutes) < std::abs(stops[size_t(best)] - minutes))
            best = i;
    return best;
}

void TolvaMinutesSlider::setValue(int value)
{
    // Keeps the exact value, even one that is not a stop: after setValue(37) the slider shows 30
    // while value() stays 37.
    m_value = value;
    moveTo(nearest(value));
}

QString TolvaMinutesSlider::captionText() const
{
    // The label goes in last, so a percent marker inside it is not taken for a placeholder.
    return QCoreApplication::translate("TolvaMinutesSlider", "%1 minutes %2").arg(shownMinutes()).arg(m_label);
}

QPointF TolvaMinutesSlider::stopCentre(int index) const
{
    return static_cast<MinuteTrack*>(m_track)->centre(index);
}

void TolvaMinutesSlider::moveTo(int at)
{
    // Drag moves within the same stop end here, without a new caption or repaint.
    if (at == m_at)
        return;
    m_at = at;
    m_caption->setText(captionText());
    m_track->update();
}

void TolvaMinutesSlider::pick(int index)
{
    moveTo(std::clamp(index, 0, int(stops.size()) - 1));
    endEdit();
}

void TolvaMinutesSlider::endEdit()
{
    // Compares minutes, not positions: with a value of 37 shown as 30, a click on the 30 stop
    // still reports 30.
    if (shownMinutes() != m_value)
        Q_EMIT saved(shownMinutes());
}

TolvaSliderPair::TolvaSliderPair(int before, int after, QWidget* parent)
    : QWidget(parent)
    , m_before(new TolvaMinutesSlider(before, QCoreApplication::translate("TolvaSliderPair", "before")))
    , m_after(new TolvaMinutesSlider(after, QCoreApplication::translate("TolvaSliderPair", "after")))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Equal stretch gives both sliders the same share of the row.
    row->addWidget(m_before, 1, Qt::AlignTop);
    row->addWidget(m_after, 1, Qt::AlignTop);
    connect(m_before, &TolvaMinutesSlider::saved, this, &TolvaSliderPair::beforeSaved);
    connect(m_after, &TolvaMinutesSlider::saved, this, &TolvaSliderPair::afterSaved);
}

void TolvaSliderPair::setBefore(int minutes)
{
    m_before->setValue(minutes);
}

void TolvaSliderPair::setAfter(int minutes)
{
    m_after->setValue(minutes);
}
