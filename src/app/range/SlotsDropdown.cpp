/*
 * Shows the range panel's picked page and length on a drop-down face and lets the user change them
 * in a popover list. The pick itself lives in the model's range panel section: a click on a page's
 * title or on a length capsule writes it there and closes the popover, and the face repaints
 * because it observes that field. The list is built afresh at each opening and observes nothing,
 * so it shows the groups and the pick as they were when it opened. Apart from these stands a small
 * box that paints a blinking caret, timed by the shared clock.
 */
#include "app/range/SlotsDropdown.h"

#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/range/RangePanelSection.h"
#include "ui/controls/TolvaPopover.h"
#include "ui/style/TextFit.h"
#include "ui/style/TextInk.h"
#include "ui/style/TolvaPalette.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The components are fractions from 0 to 1, as `fromRgbF` takes them, and so is `opacity`.
QColor slotsColour(const RGB& rgb, double opacity)
{
    QColor colour = QColor::fromRgbF(float(rgb.r), float(rgb.g), float(rgb.b));
    colour.setAlphaF(float(opacity));
    return colour;
}

// A plain text button: no chrome, the whole rectangle takes clicks.
class SlotsPlainButton : public QWidget {
public:
    SlotsPlainButton(QString text, std::function<void()> click, QWidget* parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_click(std::move(click))
    {
    }
    /// The ground and the ink, read in the scheme drawn in.
    std::function<void(QPainter&, const QRect&, const TolvaPalette&)> paintBack;
    // Left unset, the text takes the palette's field text colour; an unset `paintBack` leaves the
    // ground bare.
    std::function<QColor(const TolvaPalette&)> ink;
    // Given to `setPixelSize`, so it counts pixels. `sizeHint` and `paintEvent` must both apply
    // it, or the text would be measured in one size and drawn in another.
    int pointSize = 13;
    QMargins pad { 0, 2, 0, 2 };
    // When true, the text stands at the left and is shortened to the room there is; otherwise it
    // is centred and the button asks for its whole width as its minimum.
    bool elide = false;

    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(pointSize);
        // The text's fractional width, rounded up: its whole text fits.
        const QFontMetricsF m(f);
        // For example, a text 41.2 wide with 6 px of padding on either side asks for 42 + 12 = 54
        // px.
        return { int(std::ceil(m.horizontalAdvance(m_text))) + pad.left() + pad.right(),
            int(std::ceil(m.height())) + pad.top() + pad.bottom() };
    }
    // An eliding button may shrink to 20 px, which lets its row give the room to the buttons
    // beside it.
    QSize minimumSizeHint() const override { return elide ? QSize(20, sizeHint().height()) : sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        if (paintBack)
            paintBack(p, rect(), palette);
        QFont f = font();
        f.setPixelSize(pointSize);
        p.setFont(f);
        p.setPen(ink ? ink(palette) : palette.fieldText());
        const QRect inner = rect().marginsRemoved(pad);
        const Qt::Alignment align = elide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        if (!elide)
            TextFit::checkLine(this, m_text, f, inner);
        p.drawText(inner, align, elide ? QFontMetrics(f).elidedText(m_text, Qt::ElideRight, inner.width()) : m_text);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the rectangle does nothing, so a press can be taken back by dragging
        // off the button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_click) {
            // The copy keeps the callable alive through the call, even if what it does destroys
            // this button and `m_click` with it.
            const std::function<void()> click = m_click;
            click();
        }
    }

private:
    QString m_text;
    std::function<void()> m_click;
};

// A group's header in the list: the availability's colour dot (7 px, when
// it has a colour) and its name, 11 px semibold in the palette's label ink.
class SlotsGroupHeader : public QWidget {
public:
    SlotsGroupHeader(QString name, std::optional<QColor> dot, QWidget* parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_dot(dot)
    {
        // The font is set on the widget itself, so measuring and painting both read the same one
        // from `font()`.
        QFont f = font();
        f.setPixelSize(11);
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    std::optional<QColor> dot() const { return m_dot; }
    QString name() const { return m_name; }

    QSize sizeHint() const override
    {
        const QFontMetrics m(font());
        // Left inset, dot with its gap, name, right inset: with a dot the name starts at 6 + 13 =
        // 19 px, without one at 6. The height never falls below the dot's 7 px.
        return { 6 + textStart() + m.horizontalAdvance(m_name) + 6, std::max(m.height(), 7) };
    }
    // Leaves at least 20 px for the name, which `paintEvent` elides when it doesn't fit.
    QSize minimumSizeHint() const override { return { 6 + textStart() + 20 + 6, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(*m_dot);
            p.drawEllipse(QRectF(6, (height() - 7) / 2.0, 7, 7));
        }
        p.setPen(TolvaPalette::of(this).label());
        const QRect text = rect().adjusted(6 + textStart(), 0, -6, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(font()).elidedText(m_name, Qt::ElideRight, text.width()));
    }

private:
    // The dot and the 6 px after it.
    int textStart() const { return m_dot ? 13 : 0; }

    QString m_name;
    std::optional<QColor> m_dot;
};

} // namespace

// The header class is local to this source, so callers can pass only a plain widget. The result is
// none for null, for a widget of another kind, and for a header without a colour alike.
std::optional<QColor> slotsGroupDot(const QWidget* header)
{
    const auto* group = dynamic_cast<const SlotsGroupHeader*>(header);
    return group ? group->dot() : std::nullopt;
}

// ---- Face ----

SlotsDropdown::SlotsDropdown(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    setObjectName(u"slotsDropdown"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    model.observe(
        this, { CalendarModel::Field::RangePanel, CalendarModel::Field::RawStructures }, [this] { update(); });
}

SlotsDropdown::~SlotsDropdown()
{
    // A popover still held is deleted here at once, without waiting for its `closed` signal.
    if (m_popover)
        delete m_popover.data();
}

// The same text as `paintEvent` draws, but whole: the title is not elided here. "None" stands for
// a missing model, page or pick.
QString SlotsDropdown::faceText() const
{
    if (!m_model)
        return u"None"_s;
    const auto page = m_model->rangePanel().rangeSlotsPage();
    const std::optional<RangeSlotsPick> pick = m_model->rangePanel().rangeSlotsPick();
    if (!page || !pick)
        return u"None"_s;
    return page->second.title + u' ' + pick->length.label();
}

QSize SlotsDropdown::sizeHint() const
{
    QFont f = font();
    f.setPixelSize(13);
    // The 12 px are the 6 px above and below the text in `paintEvent`; the two must change
    // together.
    return { 160, QFontMetrics(f).height() + 12 };
}

void SlotsDropdown::paintEvent(QPaintEvent*)
{
    if (!m_model)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    const bool dark = palette.dark();
    const auto page = m_model->rangePanel().rangeSlotsPage();
    const std::optional<RangeSlotsPick> pick = m_model->rangePanel().rangeSlotsPick();
    QColor fill = palette.field();
    // The tint needs only the page, while the text below needs the pick too. A structure without a
    // colour keeps the plain field ground.
    if (page)
        if (const std::optional<RGB> rgb = page->first.rgb())
            fill = slotsColour(*rgb, dark ? 0.78 : 0.12);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, fill);

    QFont f = font();
    f.setPixelSize(13);
    p.setFont(f);
    const QFontMetrics metrics(f);
    // The right inset of 24 px keeps the text clear of the chevron, which reaches from 17 to 9 px
    // off the right edge.
    const QRect text = rect().adjusted(10, 6, -8 - 16, -6);
    if (page && pick) {
        const QString title = page->second.title + u' ';
        const QString length = pick->length.label();
        const int lengthWidth = metrics.horizontalAdvance(length);
        // The length's width is set aside first, so a long title is shortened and the length stays
        // whole. On a face 160 px wide the text has 126 px; a length of 40 px leaves 86 for the
        // title.
        const QString shown = metrics.elidedText(title, Qt::ElideRight, std::max(0, text.width() - lengthWidth));
        p.setPen(palette.fieldText());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
        // The length is dimmed on purpose, though no fainter than 2:1 on the page's tint.
        QColor faint = dark ? QColor(255, 255, 255) : QColor(0x2e, 0x2e, 0x2e);
        faint.setAlphaF(0.4f);
        p.setPen(faint);
        const TextInk::Dim dimmed(faint);
        // Starts where the shown title ends, measured after eliding, so the length follows it
        // directly.
        p.drawText(text.adjusted(metrics.horizontalAdvance(shown), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, length);
    } else {
        p.setPen(palette.placeholder());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, u"None"_s);
    }
    // The chevron.
    p.setPen(QPen(palette.fieldText(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(width() - 8 - 5, height() / 2.0);
    p.drawPolyline(QPolygonF(QList<QPointF> { c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2) }));
}

void SlotsDropdown::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

void SlotsDropdown::toggle()
{
    // The pointer is cleared only by the `closed` handler below, so until that signal comes
    // another click lands here again and no second popover is made.
    if (m_popover) {
        m_popover->dismiss();
        return;
    }
    if (!m_model)
        return;
    QPointer<SlotsDropdown> self(this);
    auto* list = new SlotsList(*m_model, [self] {
        if (self && self->m_popover)
            self->m_popover->dismiss();
    });
    m_popover = new TolvaPopover(list, this, TolvaPopover::Edge::bottom);
    m_popover->setObjectName(u"slotsPopover"_s);
    connect(m_popover, &TolvaPopover::closed, this, [self] {
        if (!self || !self->m_popover)
            return;
        // The popover is the sender of the signal being handled, so its deletion waits for the
        // event loop.
        self->m_popover->deleteLater();
        self->m_popover = nullptr;
    });
    m_popover->open();
}

// ---- List ----

SlotsList::SlotsList(CalendarModel& model, std::function<void()> close, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"slotsList"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the viewport's width, so with no horizontal scroll bar long names have to
    // elide.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget(scroll);
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(10);
    const std::optional<RangeSlotsPick> pick = model.rangePanel().rangeSlotsPick();
    // The buttons' callbacks keep this pointer, and check it before writing the pick.
    QPointer<CalendarModel> weak(&model);
    for (const RangePanelSection::StructurePages& group : model.rangePanel().slotsByAvailability()) {
        auto* block = new QWidget(body);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(2);
        std::optional<QColor> dot;
        if (const std::optional<RGB> rgb = group.structure.rgb())
            dot = slotsColour(*rgb, 1);
        auto* header = new SlotsGroupHeader(group.structure.name, dot, block);
        header->setObjectName(u"slotsGroup:"_s + group.structure.id);
        blockColumn->addWidget(header);
        for (const AdminPage& page : group.pages) {
            // Copies, because the callbacks run long after the loop's `group` and `page` are gone.
            const Structure structure = group.structure;
            const QString pageId = page.stableId();
            auto choose = [weak, structure, pageId, close](const Length& length) {
                if (!weak)
                    return;
                weak->rangePanel().setRangeSlotsPick(RangeSlotsPick { structure.id, pageId, length });
                if (close)
                    close();
            };
            blockColumn->addWidget(new PageLine(group.structure, page, pick, choose, block));
        }
        column->addWidget(block);
    }
    // Takes up spare height, so the groups stay packed at the top.
    column->addStretch(1);
    scroll->setWidget(body);
    // Taking the widget turns its background filling on: the popover's card is the ground.
    body->setAutoFillBackground(false);
    outer->addWidget(scroll);
    setFixedWidth(listWidth);
    // The list is as tall as its content up to the limit; past that it scrolls.
    setFixedHeight(std::min(listMaxHeight, body->sizeHint().height()));
}

// ---- Page line ----

QList<Length> PageLine::offered(const AdminPage& page)
{
    // Never empty: a page that lists no lengths offers its default one, so each line has at least
    // one capsule.
    return page.lengths.isEmpty() ? QList<Length> { page.defaultLength } : page.lengths;
}

PageLine::PageLine(const Structure& structure, const AdminPage& page, const std::optional<RangeSlotsPick>& pick,
    std::function<void(const Length&)> choose, QWidget* parent)
    : QWidget(parent)
    , m_chosen(pick && pick->structureId == structure.id && pick->pageId == page.stableId())
{
    setObjectName(u"pageLine:"_s + page.stableId());
    setAttribute(Qt::WA_Hover);
    const std::optional<RGB> rgb = structure.rgb();
    // The row's tint, in the scheme the capsule draws in.
    const auto tint = [rgb](const TolvaPalette& palette) {
        // A structure without a colour marks its selected capsule with the button hover colour.
        return rgb ? slotsColour(*rgb, palette.dark() ? 0.78 : 0.18) : palette.buttonHover();
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(4);
    const Length fallback = page.defaultLength;
    auto* title = new SlotsPlainButton(
        page.title, [choose, fallback] { choose(fallback); }, this);
    title->setObjectName(u"pageTitle"_s);
    title->ink = [](const TolvaPalette& palette) { return palette.fieldText(); };
    title->elide = true;
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(title, 1);
    for (const Length& length : offered(page)) {
        // `m_chosen` is true only when there is a pick, so it guards the dereference after it.
        const bool selected = m_chosen && pick->length == length;
        auto* capsule = new SlotsPlainButton(
            length.label(), [choose, length] { choose(length); }, this);
        capsule->setObjectName(u"length:"_s + length.label());
        capsule->setProperty("selected", selected);
        capsule->pointSize = 11;
        capsule->pad = QMargins(6, 2, 6, 2);
        capsule->ink = [selected](const TolvaPalette& palette) {
            return selected ? palette.fieldText() : palette.listSecondary();
        };
        capsule->paintBack = [selected, tint](QPainter& p, const QRect& r, const TolvaPalette& palette) {
            QPainterPath path;
            // Half the height as radius gives fully round ends.
            path.addRoundedRect(QRectF(r), r.height() / 2.0, r.height() / 2.0);
            p.fillPath(path, selected ? tint(palette) : palette.field());
        };
        row->addWidget(capsule);
    }
}

void PageLine::paintEvent(QPaintEvent*)
{
    if (!m_hover)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor shade = TolvaPalette::of(this).fieldText();
    shade.setAlphaF(0.06f);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    p.fillPath(path, shade);
}

void PageLine::enterEvent(QEnterEvent*)
{
    // Moving on to the title or a capsule sends this row no leave event, so the shade stays while
    // the pointer is anywhere over the line.
    m_hover = true;
    update();
}

void PageLine::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

// ---- Caret box ----

CaretBox::CaretBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"caretBox"_s);
    // Clicks pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(28);
    // Sets the first state and starts the chain of timers; each tick then arms the next.
    tick();
}

CaretBox::~CaretBox() = default;

bool CaretBox::caretShown(const QDateTime& at)
{
    static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Counts half-seconds since the epoch; even ones show the caret. 1400 ms gives 2 and shows it,
    // 1600 ms gives 3 and hides it. Just before the epoch, -300 ms gives 0, which is shown.
    const qint64 halves = epoch.msecsTo(at) * 2 / 1000;
    // The integer part: a negative count rounds towards zero like the platform's.
    return halves % 2 == 0;
}

void CaretBox::tick()
{
    Clock& clock = Clock::shared();
    const QDateTime now = clock.now();
    const bool shown = caretShown(now);
    // Repaints only on a change, since a tick may find the caret in the same state.
    if (shown != m_shown) {
        m_shown = shown;
        update();
    }
    // Re-armed at the next half-second of the clock, so the blink keeps step with it.
    static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // C++'s `%` keeps the sign, so 500 is added and taken off again to bring the result into 0 to
    // 499. 1730 ms gives 230 and a wait of 270; -200 ms gives 300 and a wait of 200. The wait is
    // thus 1 to 500 ms, never zero.
    const qint64 into = ((epoch.msecsTo(now) % 500) + 500) % 500;
    QPointer<CaretBox> self(this);
    m_timer = clock.schedule(std::chrono::milliseconds(500 - into), [self] {
        // The clock may outlive the box, so the callback checks that the box still exists.
        if (self)
            self->tick();
    });
}

void CaretBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TolvaPalette palette = TolvaPalette::of(this);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(box, palette.field());
    if (!m_shown)
        return;
    QPainterPath caret;
    // A bar 2 px wide and 16 high, 8 px from the left; in the fixed height of 28 it starts 6 px
    // down.
    caret.addRoundedRect(QRectF(8, (height() - 16) / 2.0, 2, 16), 1, 1);
    p.fillPath(caret, palette.primary());
}
