/*
 * Builds sample pages of controls, each a new widget without a parent that the caller takes over.
 * A page starts from a fixed-width column, fills it with rows or single widgets, and leaves
 * parenting to the layouts. The samples mostly stand still; a few connections let the segmented
 * control, the swatches and the shake button respond. Only the icon page uses its dark argument,
 * while the painted surface asks the palette.
 */
#include "GalleryControls.h"

#include "ui/controls/EditorCaption.h"
#include "ui/controls/EditorCard.h"
#include "ui/controls/EditorHeader.h"
#include "ui/controls/EditorLabel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/EditorSection.h"
#include "ui/controls/IconPicker.h"
#include "ui/controls/TolvaBackPill.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaListItemCard.h"
#include "ui/controls/TolvaMinutesSlider.h"
#include "ui/controls/TolvaSegmented.h"
#include "ui/controls/TolvaStepper.h"
#include "ui/controls/TolvaSwatches.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/controls/TolvaValueField.h"
#include "ui/icons/IconView.h"
#include "ui/icons/SystemSymbol.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/modal/TolvaModalBody.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/style/Color.h"
#include "ui/style/Shake.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int pageWidth = 560;

// The new line belongs to the layout it was added to, so callers only fill it. Its alignment keeps
// it at its natural width on the left instead of stretching over the column.
QHBoxLayout* row(QVBoxLayout* into, int spacing = 8)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(spacing);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    into->addLayout(line);
    return line;
}

// Installs the box's layout, so the box must not have one already. The left margin of 4 leaves 556
// of the 560 for content.
QVBoxLayout* column(QWidget* box, int spacing = 10)
{
    box->setFixedWidth(pageWidth);
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(4, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

// The colour is passed as a function of the palette, so no light or dark value is fixed here.
TolvaLabel* note(const QString& text)
{
    return new TolvaLabel(
        text, TolvaFont::caption(), [](const TolvaPalette& p) { return p.caption(); }, TolvaLabel::Lines::OneWhole);
}

// A square of the calendar surface, so dims and cards show against something.
class Surface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Asked at each paint, so the surface needs no appearance argument and follows the palette
        // it finds itself under.
        const bool dark = TolvaPalette::of(this).dark();
        painter.fillRect(rect(), dark ? QColor(u"#242424"_s) : QColor(Qt::white));
        painter.setPen(TolvaPalette::of(this).divider());
        // At the height of 200 used below, this draws eight lines, from y = 20 to y = 188.
        for (int y = 20; y < height(); y += 24)
            painter.drawLine(0, y, width(), y);
    }
};

} // namespace

namespace GalleryControls {

QWidget* buttons(bool)
{
    auto* box = new QWidget;
    QVBoxLayout* stack = column(box);
    QHBoxLayout* kinds = row(stack, 7);
    kinds->addWidget(new TolvaButton(u"Cancel"_s));
    kinds->addWidget(new TolvaButton(u"Save"_s, TolvaButtonKind::primary));
    kinds->addWidget(new TolvaButton(u"Delete"_s, TolvaButtonKind::destructive));
    kinds->addWidget(new TolvaButton(u"Compact"_s, TolvaButtonKind::secondary, true));
    auto* disabled = new TolvaButton(u"Disabled"_s, TolvaButtonKind::primary);
    disabled->setEnabled(false);
    kinds->addWidget(disabled);
    // Added to the column itself, since a row would hold it at its natural width and there would
    // be nothing to fill.
    stack->addWidget(new TolvaButton(u"Fills its column"_s, TolvaButtonKind::secondary, false, true));
    QHBoxLayout* small = row(stack, 10);
    small->addWidget(new TolvaBackPill);
    // The symbol's name is also passed as the button's text, unlike the header's buttons below,
    // which have proper words.
    for (const QString& name : { u"xmark"_s, u"trash"_s, u"plus"_s, u"doc.on.doc"_s, u"gearshape"_s, u"ellipsis"_s,
             u"arrow.left"_s, u"magnifyingglass"_s })
        small->addWidget(new TolvaIconButton(name, name));
    // The lambda is called on the spot, so the header receives the finished widget with its three
    // buttons, not a function.
    stack->addWidget(new EditorHeader(u"Editor header with a title cut off when it is far too long to fit"_s, [] {
        auto* trailing = new QWidget;
        auto* line = new QHBoxLayout(trailing);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(new TolvaIconButton(u"doc.on.doc"_s, u"Copy"_s));
        line->addWidget(new TolvaIconButton(u"trash"_s, u"Delete"_s));
        line->addWidget(new TolvaIconButton(u"xmark"_s, u"Close"_s));
        return trailing;
    }()));
    return box;
}

QWidget* choices(bool)
{
    auto* box = new QWidget;
    QVBoxLayout* stack = column(box);
    QHBoxLayout* switches = row(stack, 12);
    switches->addWidget(new TolvaSwitch(true));
    switches->addWidget(new TolvaSwitch(false));
    switches->addWidget(new TolvaSwitch(true, TolvaSwitch::Size::compact));
    switches->addWidget(new TolvaSwitch(false, TolvaSwitch::Size::compact));
    switches->addWidget(new TolvaSwitch(true, TolvaSwitch::Size::standard, true));
    switches->addWidget(note(u"on, off, compact, disabled"_s));
    auto* views = new TolvaSegmented(
        { { u"day"_s, u"Day"_s }, { u"week"_s, u"Week"_s }, { u"month"_s, u"Month"_s }, { u"year"_s, u"Year"_s } },
        u"week"_s, false, 26, { QVariant(u"year"_s) });
    // The chosen value goes back into the same control, as nothing else on the page holds it.
    // Sender and receiver are one object, so the connection ends with it.
    QObject::connect(views, &TolvaSegmented::chosen, views, &TolvaSegmented::setSelection);
    stack->addWidget(views);
    // The selection is a value, not a position: 2 picks Hours, the second entry, because the
    // values start at 1.
    auto* off = new TolvaSegmented({ { 1, u"Minutes"_s }, { 2, u"Hours"_s } }, 2, true, 22);
    off->setFixedWidth(240);
    stack->addWidget(off);
    auto* swatches = new TolvaSwatches(u"#238BE6"_s);
    // Wired back to itself like the segmented control above, so a picked colour becomes the
    // selected one.
    QObject::connect(swatches, &TolvaSwatches::picked, swatches, &TolvaSwatches::setSelected);
    stack->addWidget(swatches);
    return box;
}

QWidget* forms(bool)
{
    auto* box = new QWidget;
    QVBoxLayout* stack = column(box);
    auto* card = new EditorCard;
    // At 548 the card is 8 narrower than the column's content width.
    card->setFixedWidth(pageWidth - 12);

    auto* details = new EditorSection(u"Details"_s, true);
    details->addWidget(new EditorRow(u"Name"_s, new TolvaValueField(u"Untitled"_s, u"Consultation"_s)));
    details->addWidget(new EditorRow(u"Search"_s, u"A text field writes every keystroke through."_s, false,
        new TolvaTextField(u"Search bookings"_s)));
    // A row takes a single widget, so several controls side by side need a host. Its margins are
    // zeroed so that they line up with the rows holding one control.
    auto* pickers = new QWidget;
    auto* pickerRow = new QHBoxLayout(pickers);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    pickerRow->setSpacing(8);
    pickerRow->addWidget(new TolvaDropdown(u"30 minutes"_s));
    pickerRow->addWidget(new TolvaDropdown(u"Work calendar"_s, true));
    // A pointer to a palette member stands in for a colour here, so the label can look it up in
    // whichever palette applies.
    pickerRow->addWidget(new TolvaDropdownLabel(u"Filled"_s, false, &TolvaPalette::dayOn));
    details->addWidget(new EditorRow(u"Length"_s, std::nullopt, true, pickers));
    details->addWidget(new EditorRow(u"Colour"_s, new TolvaSwatches(u"#60cf3a"_s)));
    card->addWidget(details);

    auto* limits = new EditorSection(u"Limits"_s, false, true, note(u"accessory"_s));
    auto* steppers = new QWidget;
    auto* stepperRow = new QHBoxLayout(steppers);
    stepperRow->setContentsMargins(0, 0, 0, 0);
    stepperRow->setSpacing(8);
    // One stepper starts with a value and the other without, to show both states next to each
    // other.
    stepperRow->addWidget(new TolvaStepper(4));
    stepperRow->addWidget(new TolvaStepper());
    // Takes up the spare width, so the steppers stay together on the left.
    stepperRow->addStretch();
    limits->addWidget(new EditorRow(u"Bookings per day"_s, steppers));
    limits->addWidget(new TolvaMinutesSlider(15, u"between bookings"_s));
    limits->addWidget(new TolvaSliderPair(10, 45));
    card->addWidget(limits);

    // Built with false where Limits has true, yet it gets a row all the same, so both states of a
    // section can be compared with content in them.
    auto* off = new EditorSection(u"Reminders"_s, false, false);
    off->addWidget(new EditorRow(u"Before"_s, new TolvaValueField(QString(), u"1 day"_s)));
    card->addWidget(off);
    stack->addWidget(card);

    // No width is set, unlike the filled card, so the column decides it and the long caption has
    // an edge to wrap at.
    auto* plain = new EditorCard(false);
    plain->addWidget(new EditorLabel(u"An unfilled card only lays out"_s, u"Caption under a label"_s));
    plain->addWidget(new EditorCaption(u"A caption wraps within the width it is given and never cuts off a line."_s));
    stack->addWidget(plain);
    return box;
}

QWidget* lists(bool)
{
    auto* box = new QWidget;
    QVBoxLayout* stack = column(box, 4);
    // The card sets no ink of its own: rows choose theirs.
    const auto listText = [](const QString& text) {
        return new TolvaLabel(
            text, TolvaFont::listItem(), [](const TolvaPalette& p) { return p.listItem(); },
            TolvaLabel::Lines::OneWhole);
    };
    stack->addWidget(tolvaListItem(listText(u"List item"_s)));
    // The hovered look is asked for by the flag, so it shows without a pointer over the item.
    stack->addWidget(tolvaListItem(listText(u"Hovered list item"_s), true));
    auto* shaken = listText(u"Click the button to shake this line"_s);
    auto* shake = new TolvaButton(u"Shake"_s, TolvaButtonKind::secondary, true);
    // The label is the connection's context object: if it is destroyed the connection goes too,
    // and the captured pointer is never used afterwards.
    QObject::connect(shake, &QAbstractButton::clicked, shaken, [shaken] { Shake::of(shaken)->trigger(); });
    QHBoxLayout* line = row(stack);
    line->addWidget(shake);
    line->addWidget(shaken);
    return box;
}

QWidget* modals(bool)
{
    auto* box = new QWidget;
    QVBoxLayout* stack = column(box);
    QHBoxLayout* cards = row(stack, 12);
    // Replaces the vertical centring set by the helper, so that cards of different heights share a
    // top edge.
    cards->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* question = new TolvaModal(u"Delete the event?"_s, u"Weekly team meeting"_s, false, 300,
        new TolvaModalBody(u"It is removed for everyone invited."_s),
        { new TolvaButton(u"Cancel"_s), new TolvaButton(u"Delete"_s, TolvaButtonKind::destructive) });
    // The alignment also keeps the card at its own height; without it the layout would stretch the
    // shorter card to match the taller one.
    cards->addWidget(question, 0, Qt::AlignTop);
    cards->addWidget(
        new TolvaModal(u"Saved"_s, std::nullopt, true, 220, nullptr, { new TolvaButton(u"OK"_s) }), 0, Qt::AlignTop);

    // The in-window form: a dimmed surface with the card frame holding a card.
    auto* surface = new Surface;
    // The surface has no layout to derive a size from, so its size must be fixed for the backdrop
    // to have room.
    surface->setFixedSize(pageWidth - 12, 200);
    auto* morph = new TolvaModalMorph(
        new TolvaModal(u"New availability"_s, std::nullopt, false, std::nullopt, new TolvaTextField(u"Name"_s),
            { new TolvaButton(u"Cancel"_s), new TolvaButton(u"Create"_s, TolvaButtonKind::primary) }),
        0);
    // No variable is needed: the backdrop is created inside the surface, which is still hidden at
    // this point, so both appear together.
    new TolvaModalBackdrop(morph, true, surface);
    stack->addWidget(surface);
    return box;
}

QWidget* namedIcons(bool dark)
{
    auto* box = new QWidget;
    QVBoxLayout* stack = column(box);
    QHBoxLayout* line = row(stack, 12);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(new IconPicker(u"heart"_s, toColor(Theme::structureDefault())), 0, Qt::AlignTop);
    auto* symbols = new QWidget;
    auto* grid = new QGridLayout(symbols);
    grid->setContentsMargins(0, 12, 0, 0);
    grid->setSpacing(6);
    int index = 0;
    for (const QString& name : SystemSymbol::names()) {
        // A name without an icon still gets its text and still uses up a place, so the gap stands
        // out in the grid.
        if (const std::optional<Icon> icon = SystemSymbol::icon(name)) {
            auto* view = new IconView(*icon, 16);
            view->setColor(Theme::icon(dark));
            view->setToolTip(name);
            grid->addWidget(view, index / 2, (index % 2) * 2);
        }
        grid->addWidget(note(name), index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    line->addWidget(symbols, 0, Qt::AlignTop);
    return box;
}

} // namespace GalleryControls
