/*
 * Builds three pages of the settings kit: full sections of fields, an open option list beside
 * pills and switches, and rows of bubbles and chips. Each page is a new widget of fixed width that
 * the caller takes over, and its layout becomes the parent of whatever is added. The samples are
 * static and nothing is connected, so choices made in them reach no model.
 */
#include "GallerySettings.h"

#include "ui/controls/Chip.h"
#include "ui/controls/SettingsEditor.h"
#include "ui/controls/TooltipBubble.h"
#include "ui/settings/SECountSelect.h"
#include "ui/settings/SEMultiSelect.h"
#include "ui/settings/SENumberField.h"
#include "ui/settings/SEOptionList.h"
#include "ui/settings/SEPill.h"
#include "ui/settings/SESection.h"
#include "ui/settings/SESegmented.h"
#include "ui/settings/SESelect.h"
#include "ui/settings/SESwitch.h"
#include "ui/settings/SETagsInput.h"
#include "ui/settings/SEText.h"
#include "ui/settings/SETextField.h"
#include "ui/settings/SEToggle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int pageWidth = 560;

// The four entries cover a name with a colour, one without (Cid) and one long enough to strain a
// narrow field. Selections elsewhere refer to the keys, so renaming a key here means changing
// those too.
QList<SEOption> people()
{
    return { { u"ann"_s, u"Ann"_s, RGB { 0.9, 0.4, 0.3 } }, { u"bea"_s, u"Bea"_s, RGB { 0.3, 0.6, 0.9 } },
        { u"cid"_s, u"Cid"_s, std::nullopt }, { u"dan"_s, u"Dan with a long name"_s, RGB { 0.4, 0.7, 0.3 } } };
}

// The row is owned by the layout it is added to and stays at its natural width on the left.
QHBoxLayout* line(QVBoxLayout* into)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    into->addLayout(row);
    return row;
}

} // namespace

namespace GallerySettings {

QWidget* kit(bool)
{
    auto* page = new QWidget;
    page->setFixedWidth(pageWidth);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(0);

    auto* card = new SESection(u"Sharing"_s, 3);
    card->addWidget(new SEToggle(u"Show busy times"_s, true, false, std::nullopt));
    card->addWidget(new SEToggle(u"Show titles"_s, false, false, QColor(0x3b, 0x82, 0xf6)));
    card->addWidget(new SEToggle(u"Locked"_s, true, true, std::nullopt));
    // The last number is a value from the list, so 2 selects Titles.
    card->addWidget(new SESegmented({ { 1, u"Busy"_s }, { 2, u"Titles"_s }, { 3, u"Details"_s } }, 2));
    card->addWidget(new SESegmented({ { 1, u"Off"_s }, { 2, u"On"_s } }, 1, true));
    card->addWidget(new SELabel(u"Calendars"_s));
    // The keys are given in another order than the options, which shows whose order the field
    // follows.
    card->addWidget(new SEMultiSelect(people(), { u"bea"_s, u"ann"_s, u"dan"_s }));
    // Nothing is selected, so the field has only its placeholder text to show.
    card->addWidget(new SEMultiSelect(people(), {}, false, u"Nobody yet"_s));
    // Singular and plural nouns are both passed, so the text can agree with the number of
    // calendars.
    card->addWidget(new SECountSelect(people(), {}, { u"ann"_s, u"cid"_s }, { u"calendar"_s, u"calendars"_s }));
    column->addWidget(card);

    auto* fields = new SESection(u"Fields"_s, std::nullopt, false, true);
    fields->addWidget(
        new SESelect({ { u"15"_s, u"15 minutes"_s }, { u"30"_s, u"30 minutes"_s } }, std::nullopt, u"30"_s));
    fields->addWidget(new SENumberField(14, u"days"_s));
    // An empty optional is not zero: the field then has No limit to show in place of a number.
    fields->addWidget(new SENumberField(std::nullopt, u"days"_s, u"No limit"_s));
    fields->addWidget(new SETextField(u"Name"_s, u"Front desk"_s, std::nullopt));
    // Same field as above, but with fixed text in front of the value, where nullopt left it out.
    fields->addWidget(new SETextField(u"handle"_s, u"ann"_s, u"tolva.app/"_s));
    fields->addWidget(new SETextArea(u"A note over\ntwo lines"_s));
    // The tag design also appears among the suggestions as Design, differing only in case, next to
    // two that are not taken yet.
    fields->addWidget(
        new SETagsInput({ u"design"_s, u"oncall"_s }, u"Add tags"_s, false, { u"Design"_s, u"Sales"_s, u"Support"_s }));
    column->addWidget(fields);

    // The inline form, as the per-person panel draws it.
    auto* flatHost = new QWidget;
    // The inline flag is set on the host, not on the section or on the fields inside it.
    SettingsEditor::setSeInline(flatHost, true);
    auto* flat = new QVBoxLayout(flatHost);
    flat->setContentsMargins(12, 0, 12, 0);
    auto* inlineSection = new SESection(u"Tags"_s, 2);
    inlineSection->addWidget(new SEToggle(u"Inline toggle"_s, true, false, std::nullopt));
    inlineSection->addWidget(new SESubheading(u"Subheading"_s));
    // The section is filled first and comes under the flagged host only with this call.
    flat->addWidget(inlineSection);
    column->addWidget(flatHost);

    auto* plain = new SESection(u"Plain"_s, 0, true);
    plain->addWidget(new SELabel(u"A label"_s));
    plain->addWidget(new SELabel(u"An off label"_s, true));
    column->addWidget(plain);
    return page;
}

QWidget* lists(bool)
{
    auto* page = new QWidget;
    page->setFixedWidth(pageWidth);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 0, 0, 0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The extra group holds Eve, who is not among the people above, so the list shows an entry
    // outside its main options.
    auto* list = new SEOptionList(people(), { u"ann"_s, u"cid"_s }, nullptr,
        SEOptionList::More { u"Hidden"_s, { { u"eve"_s, u"Eve"_s, std::nullopt } } });
    // Top alignment keeps the list at its own height beside the column of pills.
    row->addWidget(list, 0, Qt::AlignTop);
    auto* pills = new QVBoxLayout;
    pills->setAlignment(Qt::AlignTop);
    // Of the three pills only this one has false as its third argument, and only the last one sets
    // the fourth.
    pills->addWidget(new SEPill(u"Read only"_s, std::nullopt, false));
    pills->addWidget(new SEPill(u"Ann"_s, RGB { 0.9, 0.4, 0.3 }, true));
    pills->addWidget(new SEPill(u"Disabled"_s, std::nullopt, true, true));
    pills->addWidget(new SESwitch(true, std::nullopt));
    pills->addWidget(new SESwitch(false, std::nullopt));
    row->addLayout(pills);
    return page;
}

QWidget* bubblesAndChips(bool)
{
    auto* page = new QWidget;
    page->setFixedWidth(pageWidth);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 0, 0, 0);
    QHBoxLayout* bubbles = line(column);
    bubbles->addWidget(new TooltipBubble(u"Today"_s));
    bubbles->addWidget(new TooltipBubble(u"Show the sidebar"_s, false));
    QHBoxLayout* chips = line(column);
    // The chips go from plain to fully specified: no colour, then a flag, then a colour, then
    // further arguments on top.
    chips->addWidget(new Chip(u"Booked"_s, std::nullopt));
    chips->addWidget(new Chip(u"Pending"_s, std::nullopt, true));
    chips->addWidget(new Chip(u"Clash"_s, RGB { 1, 0.37, 0.34 }));
    chips->addWidget(new Chip(u"Moved"_s, RGB { 0.2, 0.5, 0.9 }, true, 8));
    chips->addWidget(new Chip(u"Hover fills"_s, RGB { 0.3, 0.6, 0.3 }, false, 9, true));
    return page;
}

} // namespace GallerySettings
