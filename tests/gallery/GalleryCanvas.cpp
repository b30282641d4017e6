/*
 * Lays sample canvas elements out on one root layer, with Placer handing out the frames and
 * recording each one in the scene's element list. Colours that depend on appearance come from the
 * dark flag, and dates are fixed, so a scene does not depend on the clock. The event text size is
 * shared state that is switched while a scene is built and put back at the end. The section stacks
 * one such scene per text size, each in a view as tall as its root layer.
 */
#include "GalleryCanvas.h"

#include "canvas/BoxLayer.h"
#include "canvas/DateLayer.h"
#include "canvas/LabelLayer.h"
#include "canvas/Layer.h"
#include "canvas/LayerView.h"
#include "canvas/OutlineLayer.h"
#include "grid/GridItem.h"
#include "grid/GridSnapshot.h"
#include "ui/icons/Icon.h"
#include "ui/style/Color.h"
#include "ui/style/Theme.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Boxes are cell - 8 = 104 wide and at most 64 high, which leaves a gap of 8 both across and down.
constexpr double cell = 112;
constexpr double row = 72;

// The time text is written out, not derived: 5400 seconds after 09:30 is 11:00, so start, end and
// text must change together. The title doubles as the key, so samples with equal titles share a
// key.
GridItem sample(GridItem::Role role, const QString& title, bool dark)
{
    GridItem it;
    it.key = title;
    it.role = role;
    it.title = title;
    it.start = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    it.end = it.start.addSecs(5400);
    it.time = u"09:30 – 11:00"_s;
    it.fill = dark ? RGB { 0.16, 0.25, 0.4 } : RGB { 0.85, 0.91, 1 };
    it.text = dark ? RGB { 0.85, 0.9, 1 } : RGB { 0.1, 0.2, 0.45 };
    it.bar = RGB { 0.25, 0.45, 0.95 };
    it.radius = 6;
    return it;
}

// Places elements left to right in cells, starting a new row when one is full.
class Placer {
public:
    Placer(GalleryCanvas::Scene& scene, double width)
        : m_scene(scene)
        , m_width(width)
    {
    }

    // Each call uses up a place, so call it once per element. Rows have a fixed height, and an
    // element taller than that would run into the next row. One wider than the whole width still
    // gets a frame, at the left of a fresh row.
    QRectF next(QSizeF size)
    {
        if (m_x + size.width() > m_width) {
            m_x = 4;
            m_y += row;
        }
        const QRectF frame(QPointF(m_x, m_y), size);
        m_scene.elements.append(frame);
        // A width of 104 moves on by one cell of 112, and the all-day box of 216 by 224, exactly
        // two cells, so the columns stay in line.
        m_x += std::max(cell, size.width() + 8);
        return frame;
    }

    double bottom() const { return m_y + row; }

private:
    GalleryCanvas::Scene& m_scene;
    double m_width;
    double m_x = 4;
    double m_y = 4;
};

} // namespace

GalleryCanvas::Scene GalleryCanvas::scene(bool dark, EventTextSize size, double width)
{
    // Nothing restores the size automatically: a return added before the last lines must put it
    // back too.
    const EventTextSize was = eventTextSize::current();
    eventTextSize::setCurrent(size);
    Scene scene;
    scene.root = Layer::make();
    Placer place(scene, width);
    const QSizeF box(cell - 8, 64);

    // Text is turned off for items with labelAbove, because a separate label layer draws it. The
    // layer is returned so that its frame can be read back.
    auto addBox = [&](const GridItem& item, QSizeF boxSize) {
        auto layer = BoxLayer::make();
        scene.root->addSublayer(layer);
        layer->configure(item, place.next(boxSize), { .scale = 2, .dark = dark, .showText = !item.labelAbove });
        return layer;
    };

    addBox(sample(GridItem::Role::Event, u"Quarterly planning review with the design group"_s, dark), box);
    GridItem voted = sample(GridItem::Role::Event, u"Poll option"_s, dark);
    voted.unconfirmed = GridItem::Votes { 2, 1 };
    addBox(voted, QSizeF(cell - 8, 48));
    addBox(sample(GridItem::Role::Event, u"Standup"_s, dark), QSizeF(cell - 8, 16));
    GridItem selected = sample(GridItem::Role::Event, u"Selected"_s, dark);
    selected.selected = true;
    selected.fill = RGB { 0.25, 0.45, 0.95 };
    selected.text = RGB::white();
    addBox(selected, QSizeF(cell - 8, 40));

    GridItem block = sample(GridItem::Role::Structure, u"Office hours"_s, dark);
    block.shadow = true;
    addBox(block, box);
    GridItem labelled = block;
    labelled.labelAbove = true;
    labelled.fill = RGB { 0.2, 0.55, 0.35 };
    // The label reuses the box's frame instead of asking for a new place, so the pair counts as
    // one element.
    const QRectF labelledFrame = addBox(labelled, box)->frame();
    auto over = LabelLayer::make();
    scene.root->addSublayer(over);
    over->configure(labelled, labelledFrame, 2, false, dark);
    GridItem chip = block;
    chip.emblem = Icon::clock();
    // This label has no box under it, so its place is taken here directly.
    const QRectF chipBox = place.next(box);
    auto chipLabel = LabelLayer::make();
    scene.root->addSublayer(chipLabel);
    chipLabel->configure(chip, chipBox, 2, true, dark);
    GridItem striped = block;
    striped.stripes = true;
    striped.title = u"Open"_s;
    addBox(striped, QSizeF(cell - 8, 30));

    addBox(sample(GridItem::Role::Mark, u"Option A"_s, dark), QSizeF(cell - 8, 40));
    GridItem card = sample(GridItem::Role::Mark, u"09:30 – 10:00"_s, dark);
    card.card = true;
    card.under = 1;
    card.radio = true;
    addBox(card, QSizeF(cell - 8, 22));
    GridItem styled = card;
    styled.radio = false;
    styled.cardStyle = CardStyle { RGB { 0.9, 0.3, 0.3 }, 1, RGB { 0.9, 0.3, 0.3 }, 0.8, true, card.text, 1,
        RGB { 0.5, 0.5, 0.5 }, 1 };
    addBox(styled, QSizeF(cell - 8, 22));
    GridItem edit = sample(GridItem::Role::Event, u"Edit"_s, dark);
    edit.stripEdit = true;
    edit.selected = true;
    addBox(edit, QSizeF(cell - 8, 34));

    AllDayItem allDay;
    allDay.event.title = u"Conference"_s;
    allDay.fill = sample(GridItem::Role::Event, {}, dark).fill;
    allDay.text = sample(GridItem::Role::Event, {}, dark).text;
    allDay.bar = RGB { 0.95, 0.55, 0.2 };
    auto allDayBox = BoxLayer::make();
    scene.root->addSublayer(allDayBox);
    // The height follows the text size through its step, while the width spans two cells less the
    // gap.
    allDayBox->configureAllDay(allDay, place.next(QSizeF(2 * cell - 8, 17 + eventTextSize::step(size))), 2);

    for (bool today : { true, false }) {
        auto date = DateLayer::make();
        scene.root->addSublayer(date);
        date->setFrame(place.next(QSizeF(cell - 8, 33)));
        date->configure(QDateTime(QDate(2026, 3, today ? 2 : 3), QTime(0, 0)), today, false, dark, 2, false);
    }

    for (bool filled : { false, true }) {
        auto outline = OutlineLayer::make();
        auto column = Layer::make();
        const QRectF frame = place.next(box);
        // The column starts at the root's top, so y values stay the same inside it and only x
        // restarts at 0. At width 560 the first outline's frame is (116, 220, 104, 64), giving a
        // column 288 high.
        column->setFrame(QRectF(frame.left(), 0, frame.width(), frame.bottom() + 4));
        scene.root->addSublayer(column);
        column->addSublayer(outline);
        outline->configure(QRectF(0, frame.top(), frame.width(), frame.height()), frame.bottom() + 4,
            RGB { 0.55, 0.35, 0.85 }, 1, RGB { 0.9, 0.6, 0.2 }, frame.width() * 0.6, filled, false, false, dark, 0.1);
    }

    // The height is known only once the last element is placed. At width 560 the 17 elements fill
    // four rows, so it is 4 + 3 * 72 + 72 = 292.
    scene.root->setFrame(QRectF(0, 0, width, place.bottom()));
    scene.root->setFillColor(toColor(Theme::surface(dark)));
    eventTextSize::setCurrent(was);
    return scene;
}

QWidget* GalleryCanvas::section(bool dark)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (EventTextSize size : allEventTextSizes()) {
        auto* view = new LayerView;
        const Scene scene = GalleryCanvas::scene(dark, size, 560);
        view->rootLayer()->addSublayer(scene.root);
        view->setFixedSize(560, int(scene.root->frame().height()));
        layout->addWidget(view);
    }
    return holder;
}
