// BookableSlotsRow: a booking page's row and its commands.
#include "app/sidebar/BookableSlotsRow.h"

#include "app/modal/WindowModal.h"
#include "app/sidebar/PeekRow.h"
#include "model/core/CalendarModel.h"
#include "model/grid/EditStateSection.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/structures/StructureCommandsSection.h"

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// Asks before deleting the bookable slots of a page.
QCoro::Task<void> deletePageAfterAsking(
    QPointer<CalendarModel> model, QString title, QString structureId, QString pageId)
{
    // Asked of the server shown now; a change of server takes the question down.
    const ServerScope begun = ServerScope::of(model);
    // This can be null, and then nothing is asked and nothing is deleted.
    Questions* questions = begun.questionsOn(&WindowModal::shared());
    if (!questions)
        co_return;
    QCoro::Task<bool> asking = questions->askDelete(title, std::nullopt);
    // The coroutine is suspended here while the question is open. Its parameters are taken by
    // value, so they stay in its frame after the caller has returned.
    const bool confirmed = co_await std::move(asking);
    // The scope is tested again after the wait, so a yes that arrives once it has ended deletes
    // nothing.
    if (confirmed && !begun.ended())
        begun->structureCommands().deletePage(begun, structureId, pageId);
}

} // namespace

BookableSlotsRow::BookableSlotsRow(CalendarModel& model, const Structure& structure, const AdminPage& page,
    double fontSize, bool card, std::function<void()> done, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_structure(structure)
    , m_page(page)
    , m_done(std::move(done))
{
    // An absent off flag counts as on: off missing gives isOn true, off = true gives false. A card
    // passes no switch state and shows an off page by fading, below.
    std::optional<bool> isOn;
    if (!card)
        isOn = !page.off.value_or(false);
    m_row = new PeekRow(
        page.title, fontSize, offered(page), card, [this] { open(); }, [this](const Length& length) { pick(length); },
        isOn, [this](bool on) { setOn(on); }, this);
    m_row->contextMenu = [this](QPoint at) {
        auto* menu = new QMenu(this);
        // popup() returns at once, so the menu has to free itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        fillMenu(menu);
        menu->popup(at);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    if (card && page.off.value_or(false)) {
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(0.5);
        setGraphicsEffect(faded);
    }
}

QList<Length> BookableSlotsRow::offered(const AdminPage& page)
{
    // A single length leaves nothing to choose: a page with one length gives an empty list, a page
    // with two gives both.
    return page.lengths.size() >= 2 ? page.lengths : QList<Length> {};
}

QString BookableSlotsRow::lengthText(const Length& length)
{
    return length == Length::whole() ? u"whole slot"_s : length.label();
}

QString BookableSlotsRow::switchName(bool on)
{
    return on ? u"Turn On Bookable Slots"_s : u"Turn Off Bookable Slots"_s;
}

void BookableSlotsRow::open()
{
    // The callback runs before the navigation, and m_model is tested only after it, so a model
    // that went away meanwhile is not used.
    if (m_done)
        m_done();
    if (m_model)
        m_model->navigation().openPage(m_page.stableId(), m_structure.id);
}

void BookableSlotsRow::pick(const Length& length)
{
    // The page is opened first, which makes the length the last thing written to the model.
    open();
    if (m_model)
        m_model->editState().setEditLength(length);
}

void BookableSlotsRow::setOn(bool on)
{
    // The stored field is the negative of the switch: turning on sends off = false under the name
    // "Turn On Bookable Slots".
    if (m_model)
        m_model->structureCommands().setPage(m_structure.id, m_page.stableId(), u"off"_s, !on, switchName(on));
}

void BookableSlotsRow::fillMenu(QMenu* menu)
{
    // Only the edit action needs the row and so tests self; the others work from copies and a
    // guarded model.
    QPointer<BookableSlotsRow> self(this);
    QPointer<CalendarModel> model = m_model;
    const AdminPage page = m_page;
    const QString structureId = m_structure.id;
    const std::function<void()> done = m_done;
    menu->addAction(u"Edit bookable slots “"_s + page.title + u"”…"_s, menu, [self] {
        if (self)
            self->open();
    });
    menu->addSeparator();
    const QList<AdminPage::LengthURL> links = page.lengthUrls.value_or(QList<AdminPage::LengthURL> {});
    // Items per length appear from two links up. With one entry or none, the menu falls back to
    // the page's own url and a poll without a length.
    const bool perLength = links.size() >= 2;
    if (perLength) {
        for (const AdminPage::LengthURL& link : links)
            menu->addAction(u"Copy "_s + lengthText(link.length) + u" link"_s, menu, [model, url = link.url] {
                if (model)
                    model->copy(url);
            });
    } else {
        menu->addAction(u"Copy link"_s, menu, [model, url = page.url] {
            if (model)
                model->copy(url);
        });
    }
    menu->addSeparator();
    // Shared by all the poll items. The done callback runs first, as in open().
    const auto startPoll = [model, page, structureId, done](std::optional<Length> length) {
        if (done)
            done();
        if (model)
            model->polls().startPoll(std::nullopt, {}, {}, page, structureId, length, std::nullopt, std::nullopt);
    };
    if (perLength) {
        for (const AdminPage::LengthURL& link : links)
            menu->addAction(u"Create "_s + lengthText(link.length) + u" poll"_s, menu,
                [startPoll, length = link.length] { startPoll(length); });
    } else {
        menu->addAction(u"Create poll"_s, menu, [startPoll] { startPoll(std::nullopt); });
    }
    menu->addSeparator();
    // The returned task is not kept: a QCoro task starts at once and carries on by itself after it
    // is first suspended.
    QAction* remove = menu->addAction(u"Delete Bookable Slots…"_s, menu, [model, page, structureId] {
        deletePageAfterAsking(model, u"Delete “"_s + page.title + u"”?"_s, structureId, page.stableId());
    });
    remove->setData(u"destructive"_s);
}
