/*
 * Builds the design gallery as two side-by-side columns, dark then light, from one shared table of
 * titled section builders. Each builder in that table is a function taking the scheme flag and
 * returning a new widget, so the same table is run once per column and the layout takes ownership
 * of what comes back. Some sections turn the flag into fixed colours while building; the
 * custom-painted ones look the scheme up from their own widget when they paint, which depends on
 * the page having been marked with its scheme. Rendering to an image builds a whole gallery off
 * screen with animations switched off, and saving a screenshot goes through that render.
 */
#include "Gallery.h"

#include "GalleryCanvas.h"
#include "GalleryControls.h"
#include "GalleryEditor.h"
#include "GallerySettings.h"
#include "GalleryWhen.h"

#include "ui/controls/TolvaFloatingCard.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/icons/IconView.h"
#include "ui/style/Animator.h"
#include "ui/style/Color.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/Motion.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Width shared by the chip grids, icon grid, curve plots and card stage. Positions inside them are
// worked out by hand against it, so a narrower page would cut off the fifth curve (which ends at
// 544) or the second card (which ends at 520).
constexpr int pageWidth = 560;

// A named colour chip, painted on the page's ground.
struct Chip {
    QString name;
    QColor colour;
    // Empty means no check mark; only the swatch chips fill it in.
    std::optional<QColor> tick; // drawn as a check mark, for swatches
};

// Chips in rows of fixed-width cells with their names below.
class ChipGrid : public QWidget {
public:
    // The widget fixes its own size from the number of chips, so the list can't grow after
    // construction. An empty list gives zero rows and a height of 0.
    ChipGrid(QList<Chip> chips, int cell = 90)
        : m_chips(std::move(chips))
        , m_cell(cell)
    {
        // The default cell of 90 gives 560 / 90 = 6 columns, a cell of 56 gives 10. The lower
        // bound of 1 keeps a cell wider than the page from causing a division by zero below.
        const int columns = std::max(1, pageWidth / m_cell);
        // Rounds up so a partly filled last row still gets its height: 18 chips in 6 columns make
        // (18 + 5) / 6 = 3 rows, 156 pixels high.
        const int rows = int((m_chips.size() + columns - 1) / columns);
        setFixedSize(pageWidth, rows * 52);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        // Must be the same sum as in the constructor, or chips would land in rows the fixed height
        // has no room for.
        const int columns = std::max(1, pageWidth / m_cell);
        painter.setFont(TolvaFont::caption());
        for (int i = 0; i < m_chips.size(); ++i) {
            const Chip& chip = m_chips[i];
            // Chip 7 of a six-column grid sits in column 1, row 1, so its box starts at (94, 56)
            // and is 82 by 28. Of the 52 pixels of a row, 4 lie above the box, 28 are the box,
            // then come a gap of 2 and 14 for the name.
            const QRectF box((i % columns) * m_cell + 4, (i / columns) * 52 + 4, m_cell - 8, 28);
            painter.setPen(QPen(palette.divider(), 1));
            painter.setBrush(chip.colour);
            painter.drawRoundedRect(box, 6, 6);
            if (chip.tick)
                IconView::paint(
                    painter, Icon::checkBold(), QRectF(box.center() - QPointF(7, 7), QSizeF(14, 14)), *chip.tick);
            painter.setPen(palette.caption());
            // Names are cut with an ellipsis at the box width, since a cell of 56 leaves only 48
            // pixels and a longer name would run into its neighbour.
            painter.drawText(QRectF(box.left(), box.bottom() + 2, box.width(), 14), Qt::AlignLeft | Qt::AlignTop,
                painter.fontMetrics().elidedText(chip.name, Qt::ElideRight, int(box.width())));
        }
    }

private:
    QList<Chip> m_chips;
    int m_cell;
};

QColor rgb(const RGB& colour)
{
    return toColor(colour);
}

// The chip colours are fixed here from the flag, while the grid's outlines and names follow the
// scheme found at paint time. Both agree only when the grid sits in a page of the same scheme.
QWidget* paletteSection(bool dark)
{
    const TolvaPalette p(dark);
    return new ChipGrid({
        { u"ground"_s, p.ground() },
        { u"card"_s, p.card() },
        { u"cardHover"_s, p.cardHover() },
        { u"field"_s, p.field() },
        { u"chip"_s, p.chip() },
        { u"chipFocused"_s, p.chipFocused() },
        { u"signInField"_s, p.signInField() },
        { u"segmentTrack"_s, p.segmentTrack() },
        { u"segmentOn"_s, p.segmentOn() },
        { u"segmentOnEdge"_s, p.segmentOnEdge() },
        { u"segmentOnText"_s, p.segmentOnText() },
        { u"segmentText"_s, p.segmentText() },
        { u"dayOn"_s, p.dayOn() },
        { u"button"_s, p.button() },
        { u"buttonHover"_s, p.buttonHover() },
        { u"primary"_s, p.primary() },
        { u"primaryHover"_s, p.primaryHover() },
        { u"destructive"_s, p.destructive() },
        { u"destructiveHover"_s, p.destructiveHover() },
        { u"onAccent"_s, p.onAccent() },
        { u"divider"_s, p.divider() },
        { u"icon"_s, p.icon() },
        { u"switchOn"_s, p.switchOn() },
        { u"switchOnKnob"_s, p.switchOnKnob() },
        { u"switchOff"_s, p.switchOff() },
        { u"switchOffKnob"_s, p.switchOffKnob() },
        { u"backdrop"_s, p.backdrop() },
        { u"header1"_s, p.header1() },
        { u"header2"_s, p.header2() },
        { u"label"_s, p.label() },
        { u"valueLabel"_s, p.valueLabel() },
        { u"caption"_s, p.caption() },
        { u"fieldText"_s, p.fieldText() },
        { u"placeholder"_s, p.placeholder() },
        { u"listItem"_s, p.listItem() },
        { u"listSecondary"_s, p.listSecondary() },
        { u"glyph"_s, p.glyph() },
    });
}

QWidget* themeSection(bool dark)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ChipGrid({
        { u"surface"_s, rgb(Theme::surface(dark)) },
        { u"window"_s, rgb(Theme::window(dark)) },
        { u"sidebarLine"_s, rgb(Theme::sidebarLine(dark)) },
        { u"columnLine"_s, rgb(Theme::columnLine(dark)) },
        { u"group"_s, Theme::group(dark) },
        { u"groupHover"_s, Theme::groupHover(dark) },
        { u"icon"_s, Theme::icon(dark) },
        { u"hairline"_s, Theme::hairline() },
        { u"red"_s, rgb(Theme::red()) },
        { u"tolva"_s, rgb(Theme::tolva()) },
        { u"editingYellow"_s, rgb(Theme::editingYellow()) },
        { u"ink"_s, rgb(dark ? Theme::inkDark() : Theme::ink()) },
        { u"green"_s, rgb(Theme::green()) },
        { u"danger"_s, rgb(Theme::danger()) },
        { u"structureDefault"_s, rgb(Theme::structureDefault()) },
        { u"slotDefault"_s, rgb(Theme::slotDefault()) },
        { u"now"_s, ovNow() },
        { u"fallback"_s, rgb(RGB::fallback()) },
    }));
    QList<Chip> scale;
    const auto& steps = dark ? Theme::darkScale() : Theme::gray();
    // The number in a chip's name is its index in the scale, counted from 0, so it can be used to
    // look the step up in code.
    for (size_t i = 0; i < steps.size(); ++i)
        scale.append({ (dark ? u"darkScale "_s : u"gray "_s) + QString::number(i), rgb(steps[i]) });
    layout->addWidget(new ChipGrid(scale, 56));
    QList<Chip> swatches;
    // The hex string serves as both name and source of the colour. The parsed value is used
    // directly, so this relies on each swatch string being one that RGB::fromHex accepts.
    for (const QString& hex : Theme::swatches())
        swatches.append({ hex, rgb(*RGB::fromHex(QStringView(hex))), Theme::swatchTick(hex) });
    layout->addWidget(new ChipGrid(swatches, 56));
    return box;
}

QWidget* typeSection(bool dark)
{
    const TolvaPalette p(dark);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(4);
    const QList<std::pair<QString, QFont>> styles {
        { u"heading1 — Tolva"_s, TolvaFont::heading1() },
        { u"header1 — Editor title"_s, TolvaFont::header1() },
        { u"header2 — Modal title"_s, TolvaFont::header2() },
        { u"sectionTitle — Section"_s, TolvaFont::sectionTitle() },
        { u"label — Form label"_s, TolvaFont::label() },
        { u"caption — Caption under a label"_s, TolvaFont::caption() },
        { u"field — Typed text"_s, TolvaFont::field() },
        { u"button — Button title"_s, TolvaFont::button() },
        { u"listItem — List item"_s, TolvaFont::listItem() },
    };
    for (const auto& [text, font] : styles) {
        auto* label = new QLabel(text);
        label->setFont(font);
        // Changes a copy of the label's palette and sets it back, so the other colour roles stay
        // as they were.
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, p.header1());
        label->setPalette(colours);
        layout->addWidget(label);
    }
    return box;
}

QWidget* iconSection(bool dark)
{
    const TolvaPalette p(dark);
    auto* box = new QWidget;
    box->setFixedWidth(pageWidth);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setSpacing(6);
    int index = 0;
    for (const Icon::Entry& entry : Icon::catalogue()) {
        const QString name = QString::fromLatin1(entry.name);
        // The name's ending alone decides which view draws the icon, so a stroked icon has to be
        // catalogued under a name ending in "Line".
        const bool line = name.endsWith(u"Line"_s);
        // The cast gives both branches of the conditional a common type; two unrelated pointer
        // types would not compile. The stroked view's last argument scales with the icon's own
        // box, at a tenth of it.
        QWidget* view = line ? static_cast<QWidget*>(new LineIconView(entry.icon(), 24, entry.icon().box / 10))
                             : new IconView(entry.icon(), 24);
        if (auto* filled = qobject_cast<IconView*>(view))
            filled->setColor(p.icon());
        if (auto* stroked = qobject_cast<LineIconView*>(view))
            stroked->setColor(p.icon());
        view->setToolTip(name);
        // Fourteen icons to a row: index 15 goes to row 1, column 1. A row takes 14 × 24 + 13 × 6
        // = 414 pixels plus the margin of 4, which fits the page.
        grid->addWidget(view, index / 14, index % 14);
        ++index;
    }
    return box;
}

// Curves of the motion presets, drawn over one second.
class CurvePlot : public QWidget {
public:
    CurvePlot() { setFixedSize(pageWidth, 110); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const TolvaPalette palette = TolvaPalette::of(this);
        // Each function takes x from 0 to 1. The slide curve is evaluated on that fraction
        // directly; the others want a time, so x is multiplied by the preset's own duration. Each
        // plot therefore spans its preset's full run, and the widths say nothing about which one
        // is longer.
        const QList<std::pair<QString, std::function<double(double)>>> curves {
            { u"slide"_s, [](double x) { return Motion::slide(x); } },
            { u"modalIn"_s, [](double x) { return Motion::modalIn().progress(x * Motion::modalIn().duration()); } },
            { u"release"_s, [](double x) { return Motion::release().progress(x * Motion::release().duration()); } },
            { u"listRelease"_s,
                [](double x) { return Motion::listRelease().progress(x * Motion::listRelease().duration()); } },
            { u"dim"_s, [](double x) { return Motion::dim().progress(x * Motion::dim().duration()); } },
        };
        const double w = 100;
        painter.setFont(TolvaFont::caption());
        for (int i = 0; i < curves.size(); ++i) {
            // Frames are 110 apart, so the fifth starts at 444 and ends at 544.
            const QRectF frame(4 + i * (w + 10), 14, w, 70);
            painter.setPen(QPen(palette.divider(), 1));
            // With a brush set, drawPath below would also fill the area under the curve.
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(frame);
            QPainterPath path;
            for (int step = 0; step <= 100; ++step) {
                const double x = step / 100.0;
                // Widget y grows downwards, hence the subtraction from the bottom. The factor 0.8
                // leaves headroom for overshoot: a value of 1 is drawn 56 pixels up the 70 pixel
                // frame, and 1.25 just touches the top.
                const QPointF point(frame.left() + x * w, frame.bottom() - curves[i].second(x) * frame.height() * 0.8);
                // The first point only moves the pen; a line there would start from the path's
                // default origin at (0, 0).
                step == 0 ? path.moveTo(point) : path.lineTo(point);
            }
            painter.setPen(QPen(palette.switchOn(), 1.5));
            painter.drawPath(path);
            painter.setPen(palette.caption());
            painter.drawText(QPointF(frame.left(), frame.bottom() + 14), curves[i].first);
        }
    }
};

// The flag isn't needed, as the plot asks for its palette while painting.
QWidget* motionSection(bool)
{
    return new CurvePlot;
}

// A floating card over a striped ground, to show its shadow and edge.
class CardStage : public QWidget {
public:
    CardStage()
    {
        setFixedSize(pageWidth, 140);
        auto* content = cardText(u"Floating card"_s);
        content->setGeometry(40, 24, 220, 90);
        tolvaFloatingCard(content, std::nullopt);
        auto* tinted = cardText(u"With a fill"_s);
        tinted->setGeometry(300, 24, 220, 90);
        // Passes the palette's accessor instead of a colour, because the stage isn't told its
        // scheme and has no page yet while it is being constructed.
        tolvaFloatingCard(tinted, &TolvaPalette::dayOn);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), toColor(Theme::surface(ColorScheme::isDark(this))));
    }

private:
    // Centred text in the scheme's header ink, so it reads on the card and on the fill.
    TolvaLabel* cardText(const QString& text)
    {
        // The stage is the label's parent and so owns it; there is no layout, which is why the
        // caller sets the geometry. The text colour is given as a function of the palette for the
        // same reason as the fill.
        auto* label = new TolvaLabel(
            text, TolvaFont::header1(), [](const TolvaPalette& p) { return p.header1(); }, TolvaLabel::Lines::OneWhole,
            this);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
};

QWidget* cardSection(bool)
{
    return new CardStage;
}

// One scheme's column: every section under its title, on the palette's ground.
class Page : public QWidget {
public:
    explicit Page(bool dark)
    {
        // Comes before the sections are added, since those that paint themselves read the scheme
        // through their widget and not from a flag.
        ColorScheme::setDark(this, dark);
        setAutoFillBackground(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(8);
        auto* title = new QLabel(dark ? u"Dark"_s : u"Light"_s);
        title->setFont(TolvaFont::header2());
        title->setPalette(ink(TolvaPalette(dark).header2()));
        layout->addWidget(title);
        // Builders must return a new widget on each call: the dark and the light page both run
        // this loop, and a shared widget would be moved out of the first page by the second.
        for (const Gallery::Entry& entry : Gallery::sections()) {
            auto* heading = new QLabel(entry.title);
            heading->setFont(TolvaFont::sectionTitle());
            heading->setPalette(ink(TolvaPalette(dark).label()));
            layout->addWidget(heading);
            layout->addWidget(entry.build(dark));
        }
        // Takes up spare height at the bottom, so sections keep their spacing when the other
        // column is taller.
        layout->addStretch();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), TolvaPalette::of(this).ground());
    }

private:
    // Sets only the text role; roles left unset in a fresh palette are still inherited by the
    // label.
    static QPalette ink(const QColor& colour)
    {
        QPalette palette;
        palette.setColor(QPalette::WindowText, colour);
        return palette;
    }
};

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order on the page.
const QList<Gallery::Entry>& Gallery::sections()
{
    static const QList<Entry> entries {
        { u"Palette tokens"_s, paletteSection },
        { u"Theme colours, scales and swatches"_s, themeSection },
        { u"Type scale"_s, typeSection },
        { u"Icons"_s, iconSection },
        { u"Motion curves"_s, motionSection },
        { u"Floating card"_s, cardSection },
        { u"Buttons, icon buttons, back pill and editor header"_s, GalleryControls::buttons },
        { u"Switches, segmented controls and swatches"_s, GalleryControls::choices },
        { u"Editor cards, sections, rows and fields"_s, GalleryControls::forms },
        { u"List items and shake"_s, GalleryControls::lists },
        { u"Modal cards, backdrop and card frame"_s, GalleryControls::modals },
        { u"Named icons and symbols"_s, GalleryControls::namedIcons },
        // the settings kit
        { u"Settings sections, toggles, selects and fields"_s, GallerySettings::kit },
        { u"Option list, pills and settings switches"_s, GallerySettings::lists },
        { u"Tooltip bubbles and chips"_s, GallerySettings::bubblesAndChips },
        { u"Canvas looks at each event text size"_s, GalleryCanvas::section },
        // the typed fields of the event card
        { u"Phrase field, typed when fields, repeat menu and scope question"_s, GalleryWhen::section },
        // the availability editor's fields
        { u"Editor groups, switch rows, steppers, menus, times, weekdays and text fields"_s, GalleryEditor::fields },
        { u"Lengths checklist and date-and-time pickers, open"_s, GalleryEditor::pickers },
    };
    return entries;
}

Gallery::Gallery(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(u"Tolva design system"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new Page(true));
    layout->addWidget(new Page(false));
}

QImage Gallery::render()
{
    // A picture of the resting state: entry animations jump to their ends.
    const bool animated = Animator::animationsEnabled();
    // Has to precede the construction of the gallery, so that controls which start animating when
    // built or shown are already at rest when grabbed.
    Animator::setAnimationsEnabled(false);
    Gallery gallery;
    // Lets show() run the normal show and layout steps without a window appearing on the screen.
    gallery.setAttribute(Qt::WA_DontShowOnScreen);
    gallery.resize(gallery.sizeHint());
    gallery.show();
    const QImage image = gallery.grab().toImage();
    gallery.hide();
    // Puts back the earlier setting instead of simply turning animations on, so a caller that had
    // them off keeps them off.
    Animator::setAnimationsEnabled(animated);
    return image;
}

// Needs a running QApplication, as it creates widgets. A null image ends the check before any file
// is written.
bool Gallery::saveScreenshot(const QString& path)
{
    const QImage image = render();
    return !image.isNull() && image.save(path, "PNG");
}
