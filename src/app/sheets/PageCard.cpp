/*
 * Builds the card of one booking page and carries the user's actions on it to the model. The
 * constructor makes the frame and the switch once; build() fills in the rest, and runs again when
 * setValues() brings values that would look different. Turning the switch starts a coroutine that
 * sends the change, and if the change is not made the switch goes back to the state the model
 * holds. The menu and its delete question are static, so they work from a structure and a page
 * without needing a card.
 */
#include "app/sheets/PageCard.h"

#include "app/sheets/ChipButton.h"
#include "app/sheets/Detail.h"
#include "app/sheets/LinkCard.h"
#include "app/sheets/LinkChip.h"
#include "app/sheets/LinkTexts.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/reach/ReachSection.h"
#include "model/structures/StructureCommandsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {

bool pagecardSameCount(const std::optional<SlotCount>& a, const std::optional<SlotCount>& b)
{
    // Past this test both values are present or both are absent, so looking at one of them is
    // enough. The same holds for the lengths further down.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    if (a->count != b->count || a->lengths.has_value() != b->lengths.has_value())
        return false;
    return !a->lengths || (a->lengths->lo == b->lengths->lo && a->lengths->hi == b->lengths->hi);
}

/// Whether the card would show the two structures alike: what it reads of
/// them, not their settings or other pages.
bool pagecardSameStructure(const Structure& a, const Structure& b)
{
    // These are the fields that build() and the menu read. A structure field newly shown on the
    // card has to be compared here as well, or a change to it alone would not redraw the card.
    return a.id == b.id && a.status == b.status && a.name == b.name && a.eventName == b.eventName && a.color == b.color
        && a.mode == b.mode;
}

/// Deletes every item of `layout` but `keep`.
void pagecardClear(QHBoxLayout* layout, QWidget* keep = nullptr)
{
    // Walks from the end, because taking an item out moves the later ones down by one index.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout->itemAt(i);
        // An item that is no widget, such as a spacer, has a null widget, which would match a null
        // `keep`; the second test stops that, so with nothing to keep no item is spared.
        if (item->widget() == keep && keep)
            continue;
        delete layout->takeAt(i)->widget();
    }
}

// The arguments are taken by value because the coroutine outlives the call that starts it, and the
// card or menu they came from may be gone by the time the question is answered.
QCoro::Task<void> pagecardDelete(QPointer<CalendarModel> model, QString structureId, QString pageId, QString pageTitle)
{
    // Asked of the server shown now, and the page deleted there only.
    const ServerScope begun = ServerScope::of(model);
    Questions* questions = begun.questions();
    if (!questions)
        co_return;
    const QList<ModalButton> buttons { ModalButton(u"Cancel"_s, ModalButtonKind::secondary),
        ModalButton(u"Delete"_s, ModalButtonKind::destructive) };
    const QString title = u"Delete Link?"_s;
    const QString subtitle = u"\u201c"_s + pageTitle + u"\u201d"_s;
    const QString message = u"Links cannot be recovered once deleted"_s;
    QCoro::Task<std::optional<int>> asking = questions->ask(title, subtitle, message, true, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    // The answer is the index of the pressed button in `buttons`, so 1 is Delete; changing their
    // order means changing this number. An empty answer is not equal to 1 either and deletes
    // nothing. The scope is tested again because the server may have changed while the question
    // was open.
    if (answer != 1 || begun.ended())
        co_return;
    begun->structureCommands().deletePage(begun, structureId, pageId);
}

/// Turns the page's slots on or off; a change the server did not make has
/// the card show the page as the model holds it again, whatever the reload
/// after the refusal brings.
QCoro::Task<void> pagecardSwitch(
    QPointer<PageCard> card, QPointer<CalendarModel> model, QString structureId, QString pageId, bool on)
{
    // The record stores the opposite of what the switch shows: turning the switch on sends "off"
    // as false.
    const QString key = u"off"_s;
    const QString name = on ? u"Turn On Bookable Slots"_s : u"Turn Off Bookable Slots"_s;
    bool made = false;
    // With the model gone `made` stays false, and the card is set back just as after a refusal.
    if (model) {
        QCoro::Task<bool> setting = model->structureCommands().settingPage(structureId, pageId, key, !on, name);
        made = co_await std::move(setting);
    }
    // The card may have been deleted during the await, for example by a rebuild of the sheet, so
    // it is tested again here.
    if (!made && card)
        card->showStoredState();
}

/// The text of a length link's items: "whole slot", or the length's label.
QString pagecardLengthName(const Length& length)
{
    return length.isWhole() ? u"whole slot"_s : length.label();
}

} // namespace

PageCard::PageCard(CalendarModel& model, const Structure& structure, const AdminPage& page,
    const std::optional<SlotCount>& times, bool inEditor, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_structure(structure)
    , m_page(page)
    , m_times(times)
    , m_inEditor(inEditor)
{
    m_card = new LinkCard(structure.rgb(), links::pageOff(structure, page), {});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // Made once and kept through every build(), so this connection and the place in the end row
    // last as long as the card. An absent `off` means the slots are on.
    m_switch = new TolvaSwitch(!page.off.value_or(false), TolvaSwitch::Size::standard, false);
    connect(m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) {
        // A change the model turns down (edits off, no server) leaves the
        // switch showing the page as the model holds it.
        if (!m_model || m_model->reach().editsRefused() || !m_model->connection()) {
            showStoredState();
            return;
        }
        // The ids are read from the members at the moment of the toggle, so they belong to the
        // page the card shows now, not to the one it was made with.
        pagecardSwitch(this, m_model, m_structure.id, m_page.stableId(), on);
    });
    m_card->end()->addWidget(m_switch, 0, Qt::AlignVCenter);
    build();
}

void PageCard::setValues(const Structure& structure, const AdminPage& page, const std::optional<SlotCount>& times)
{
    // Set before the comparison below: the user may have moved the switch while the record stayed
    // the same, and the early return would then leave it in the wrong position.
    m_switch->setOn(!page.off.value_or(false));
    if (pagecardSameStructure(structure, m_structure) && page == m_page && pagecardSameCount(times, m_times))
        return;
    // The members have to be stored before build(), which reads nothing but them.
    m_structure = structure;
    m_page = page;
    m_times = times;
    build();
}

void PageCard::showStoredState()
{
    // The model's own copy of the page, which may be newer than the card's.
    AdminPage stored = m_page;
    // If the structure or the page is no longer in the model, `stored` keeps the card's own copy
    // and the switch follows that. The members are left as they are, so a later setValues() still
    // sees the difference and rebuilds.
    if (const std::optional<Structure> structure
        = m_model ? m_model->structures().structure(m_structure.id) : std::nullopt)
        for (const AdminPage& page : structure->pages)
            if (page.stableId() == m_page.stableId())
                stored = page;
    m_switch->setOn(!stored.off.value_or(false));
}

void PageCard::build()
{
    m_card->setColor(m_structure.rgb());
    m_card->setOff(links::pageOff(m_structure, m_page));
    // Local copies for the functions below to capture. They hold no pointer to the card, so they
    // stay valid after it is rebuilt or deleted.
    const QPointer<CalendarModel> model = m_model;
    const Structure structure = m_structure;
    const AdminPage page = m_page;
    // The menu is given as a function over the values of this build, so it has to be set again
    // each time they change. Without a model it is empty.
    m_card->setMenu([model, structure, page] { return model ? PageCard::menu(*model, structure, page) : LinkMenu(); });

    QHBoxLayout* text = m_card->text();
    pagecardClear(text);
    text->addWidget(Detail::title(page.title));
    m_switch->setAccessibleName(u"Bookable slots: "_s + page.title);
    const QString lengths = links::pageLengthsLabel(structure, page, m_times);
    if (!lengths.isEmpty())
        text->addWidget(new Detail(lengths));
    if (model)
        text->addWidget(new LinkChip(*model, u"/"_s + page.slug, page.url, std::nullopt));
    // Shared by the slot count chip and the gear, which both open the setup of this page.
    const auto openPage = [model, pageId = page.stableId(), structureId = structure.id] {
        if (model)
            model->navigation().openPage(pageId, structureId);
    };
    // Without a count the chip is left out; a counted 0 does show, as "0 slots".
    if (m_times)
        text->addWidget(
            new ChipButton(links::slotsText(m_times->count), std::nullopt, std::nullopt, u"Setup"_s, openPage));

    QHBoxLayout* end = m_card->end();
    // The switch is spared, as it belongs to the card for its whole life; the gear or chip before
    // it is made anew.
    pagecardClear(end, m_switch);
    QWidget* lead = nullptr;
    if (m_inEditor) {
        auto* gear = new TolvaIconButton(u"gearshape"_s, u"Setup"_s);
        connect(gear, &QAbstractButton::clicked, this, openPage);
        lead = gear;
    } else {
        lead = new ChipButton(structure.eventName, structure.rgb(), std::nullopt,
            u"Setup \u201c"_s + structure.name + u"\u201d"_s, [model, id = structure.id] {
                if (model)
                    model->navigation().openStructure(id);
            });
    }
    // Inserted at 0 to stand before the switch, which is still in the row; adding it at the end
    // would put it after.
    end->insertWidget(0, lead, 0, Qt::AlignVCenter);
}

LinkMenu PageCard::menu(CalendarModel& model, const Structure& structure, const AdminPage& page)
{
    const QPointer<CalendarModel> guarded = &model;
    const QString structureId = structure.id;
    const QString pageId = page.stableId();
    LinkMenu items;
    items.append({ u"Edit bookable slots \u201c"_s + page.title + u"\u201d\u2026"_s, true, std::nullopt, true,
        [guarded, pageId, structureId] {
            if (guarded)
                guarded->navigation().openPage(pageId, structureId);
        } });
    items.append({ u"Go to availability \u201c"_s + structure.name + u"\u201d"_s, true, std::nullopt, true,
        [guarded, structureId] {
            if (guarded)
                guarded->navigation().openStructure(structureId);
        } });
    items.append(LinkMenuItem::separator());
    items.append(linkmenu::openItem(model, u"Open booking link"_s, page.url));
    const QList<AdminPage::LengthURL> lengthUrls = page.lengthUrls.value_or(QList<AdminPage::LengthURL>());
    // With two or more length links each gets its own copy and poll item. With one or none there
    // is a single item, and it uses the page's own link even when one length link exists.
    const bool perLength = lengthUrls.size() > 1;
    // A function that makes functions: each item gets its own copy of the URL, so the items made
    // in the loop do not share the last one.
    const auto copy = [guarded](const QString& url) {
        return [guarded, url] {
            if (guarded)
                guarded->copy(url);
        };
    };
    if (perLength) {
        for (const AdminPage::LengthURL& each : lengthUrls)
            items.append({ u"Copy "_s + pagecardLengthName(each.length) + u" link"_s, true, std::nullopt, true,
                copy(each.url) });
    } else {
        items.append({ u"Copy link"_s, true, std::nullopt, true, copy(page.url) });
    }
    items.append(LinkMenuItem::separator());
    // The length is absent when the poll is started for the page as a whole, and is the item's own
    // length otherwise.
    const auto poll = [guarded, page, structureId](std::optional<Length> length) {
        return [guarded, page, structureId, length] {
            if (guarded)
                guarded->polls().startPoll(std::nullopt, {}, {}, page, structureId, length, std::nullopt, std::nullopt);
        };
    };
    if (perLength) {
        for (const AdminPage::LengthURL& each : lengthUrls)
            items.append({ u"Create "_s + pagecardLengthName(each.length) + u" poll"_s, true, std::nullopt, true,
                poll(each.length) });
    } else {
        items.append({ u"Create poll"_s, true, std::nullopt, true, poll(std::nullopt) });
    }
    items.append({ u"Duplicate"_s, true, std::nullopt, true, [guarded, structureId, pageId] {
                      if (guarded)
                          guarded->structureCommands().duplicatePage(structureId, pageId);
                  } });
    items.append(LinkMenuItem::separator());
    // An absent value counts as listed. The item sends the opposite of the state found when the
    // menu was built, under a matching name: a listed page is sent false as "Hide Bookable Slots".
    const bool listed = page.listed.value_or(true);
    items.append({ u"Show on booking page"_s, true, listed, true, [guarded, structureId, pageId, listed] {
                      if (guarded)
                          guarded->structureCommands().setPage(structureId, pageId, u"listed"_s, !listed,
                              listed ? u"Hide Bookable Slots"_s : u"Show Bookable Slots"_s);
                  } });
    items.append(LinkMenuItem::separator());
    // Takes effect without a question, unlike the delete item below.
    items.append({ u"Archive"_s, true, std::nullopt, true, [guarded, structureId, pageId] {
                      if (guarded)
                          guarded->structureCommands().setPage(
                              structureId, pageId, u"archived"_s, true, u"Archive Bookable Slots"_s);
                  } });
    items.append({ u"Delete Link"_s, true, std::nullopt, true, [guarded, structure, page] {
                      if (guarded)
                          PageCard::askDelete(*guarded, structure, page);
                  } });
    return items;
}

void PageCard::askDelete(CalendarModel& model, const Structure& structure, const AdminPage& page)
{
    // Returns before the question is answered; the coroutine goes on with its own copies of the
    // ids and the title.
    pagecardDelete(&model, structure.id, page.stableId(), page.title);
}
