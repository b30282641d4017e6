/*
 * Shows the booking pages, polls and private links of the model as cards in four groups inside one
 * scroll area. Model changes lead to rebuild(), which reads the lists afresh, reuses the cards it
 * already has for the same identities, lays them out in order and then deletes those no longer
 * listed. Showing the sheet starts a count of the bookable slots, and hiding or destroying it
 * cancels that count. A request to show one link waits in the model until the sheet is visible; it
 * is then taken, scrolled to and, for a private link, shaken.
 */
#include "app/sheets/LinksSheet.h"

#include "app/sheets/LinkGroup.h"
#include "app/sheets/LinkOrder.h"
#include "app/sheets/PageCard.h"
#include "app/sheets/PollCard.h"
#include "app/sheets/PrivateLinkCard.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "model/structures/SlotCountTask.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/Animation.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/Shake.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// Counts the slots of every structure in turn, until `task` is cancelled.
QCoro::Task<void> linkssheetCount(QPointer<CalendarModel> model, ModelTask task)
{
    if (!model)
        co_return;
    // The list is held here for the whole run, because the model can change or be destroyed while
    // a count is awaited.
    const QList<Structure> structures = model->structures().list();
    for (const Structure& structure : structures) {
        // Tested before each structure, since both the model and the task may have ended during
        // the await before it. One structure is counted at a time.
        if (!model || task.isCancelled())
            co_return;
        QCoro::Task<void> counting = countSlotsWhile(*model, structure, task);
        co_await std::move(counting);
    }
}

/// Lays `widgets` into `layout` in this order; a layout that holds them so
/// already is left alone, so a change that moves nothing lays nothing out.
void linkssheetPlace(QVBoxLayout* layout, const QList<QWidget*>& widgets)
{
    // The counts are compared first, so the loop below never asks the layout for an item it does
    // not have.
    bool same = layout->count() == widgets.size();
    for (int i = 0; same && i < widgets.size(); ++i)
        same = layout->itemAt(i)->widget() == widgets.at(i);
    if (same)
        return;
    // Deleting a layout item leaves its widget alive, so the cards can be added again in the new
    // order. A widget that is not in the new list stays a child of its parent until its owner
    // hides or deletes it.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
}

/// Drops the cards whose identity is no longer listed.
template <typename Card> void linkssheetDrop(QHash<QString, QPointer<Card>>& cards, const QSet<QString>& kept)
{
    for (auto at = cards.begin(); at != cards.end();) {
        // An entry whose card was already destroyed elsewhere is dropped too; deleting its null
        // pointer does nothing.
        if (!kept.contains(at.key()) || !at.value()) {
            delete at.value().data();
            // erase() returns the next entry, so the iterator is moved on by hand only when the
            // entry stays.
            at = cards.erase(at);
        } else {
            ++at;
        }
    }
}

} // namespace

LinksSheet::LinksSheet(CalendarModel& model, QWidget* parent)
    : QScrollArea(parent)
    , m_model(&model)
{
    setObjectName(u"linksSheet"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(16, 0, 16, 24);
    stack->setSpacing(24);
    stack->setAlignment(Qt::AlignTop);

    // The button's function can be called after the model is gone, so it holds a guarded pointer
    // and then does nothing.
    QPointer<CalendarModel> guarded = &model;
    const auto newPoll = [guarded] {
        if (guarded)
            guarded->polls().askPoll(std::nullopt, {}, {}, std::nullopt, {});
    };
    m_divided = new LinkGroup(u"Divided"_s);
    m_whole = new LinkGroup(u"Whole"_s);
    m_polls = new LinkGroup(u"Polls"_s, newPoll);
    m_private = new LinkGroup(u"Private links"_s);
    // The empty polls group's text only says so: polls are made with the
    // group's add button.
    m_noPolls = new TolvaLabel(
        u"There are currently no open polls, click to create one."_s, TolvaFont::label(),
        [](const TolvaPalette& palette) { return palette.label(); }, TolvaLabel::Lines::Wrapped);
    for (LinkGroup* group : { m_divided, m_whole, m_polls, m_private })
        stack->addWidget(group);
    setWidget(m_content);
    // The page's own ground shows through (the scroll area fills its widget otherwise).
    m_content->setAutoFillBackground(false);

    using F = CalendarModel::Field;
    model.observe(this,
        { F::Overview, F::Order, F::RawStructures, F::LinksOrder, F::Polls, F::PrivateLinks, F::SlotCounts },
        [this] { rebuild(); });
    // While the sheet is hidden the request stays in the model, and showEvent() picks it up later.
    model.observe(this, F::LinkToShow, [this] {
        if (isVisible())
            takeLinkToShow();
    });
    rebuild();
}

LinksSheet::~LinksSheet()
{
    // The counting coroutine runs on its own with a copy of this task, so it has to be told to
    // stop.
    m_loads.cancel();
}

QWidget* LinksSheet::cardFor(const QString& identity) const
{
    // Private links are looked up first, then pages, then polls; an identity found in one kind is
    // not searched for in the next.
    if (PrivateLinkCard* card = m_linkCards.value(identity))
        return card;
    if (PageCard* card = pageCard(identity))
        return card;
    return m_pollCards.value(identity).data();
}

PollCard* LinksSheet::pollCard(const QString& id) const
{
    return m_pollCards.value(id);
}

PrivateLinkCard* LinksSheet::privateLinkCard(const QString& token) const
{
    return m_linkCards.value(token);
}

PageCard* LinksSheet::pageCard(const QString& stableId) const
{
    // The hash is keyed by structure and page together, so a stable id alone needs a walk over the
    // cards.
    for (const QPointer<PageCard>& card : m_pageCards)
        if (card && card->page().stableId() == stableId)
            return card;
    return nullptr;
}

void LinksSheet::rebuild()
{
    if (!m_model)
        return;
    CalendarModel& model = *m_model;
    const QHash<QString, int> numbers = links::orderNumbers(model.structures().linksOrder());
    const QList<Structure> structures = model.structures().list();
    const QHash<QString, SlotCount> counts = model.structures().slotCounts();

    QSet<QString> pagesKept;
    for (LinkGroup* group : { m_divided, m_whole }) {
        const QList<links::PageRow> rows
            = links::pageRows(structures, group == m_divided ? u"auto"_s : u"manual"_s, numbers);
        QList<QWidget*> placed;
        for (const links::PageRow& row : rows) {
            // Pages are told apart within their structure.
            const QString id = row.structure.id + u'\n' + row.page.stableId();
            // Counts are stored by the page's slug, not its id. A page not counted yet gets no
            // value, which differs from a count of 0.
            const auto found = counts.constFind(row.page.slug);
            const std::optional<SlotCount> times
                = found == counts.cend() ? std::nullopt : std::optional<SlotCount>(*found);
            // Indexing adds a null pointer for a new identity, and a card destroyed elsewhere also
            // reads as null; in both cases a new card is made and stored through this reference.
            QPointer<PageCard>& card = m_pageCards[id];
            if (card)
                card->setValues(row.structure, row.page, times);
            else if (!card)
                card = new PageCard(model, row.structure, row.page, times);
            pagesKept.insert(id);
            placed.append(card);
        }
        linkssheetPlace(group->content(), placed);
        group->setVisible(!rows.isEmpty());
    }
    // Done after both groups are filled, because they share one hash: dropping inside the loop
    // would delete the cards of the group not yet visited.
    linkssheetDrop(m_pageCards, pagesKept);

    const QList<Poll> polls = links::shownPolls(model.polls().list(), numbers);
    QSet<QString> pollsKept;
    QList<QWidget*> pollsPlaced;
    for (const Poll& poll : polls) {
        QPointer<PollCard>& card = m_pollCards[poll.id];
        if (card)
            card->setPoll(poll);
        else
            card = new PollCard(model, poll);
        pollsKept.insert(poll.id);
        pollsPlaced.append(card);
    }
    // The text takes the place of the cards, so the group keeps something to show when there are
    // no polls.
    if (polls.isEmpty())
        pollsPlaced.append(m_noPolls);
    linkssheetPlace(m_polls->content(), pollsPlaced);
    linkssheetDrop(m_pollCards, pollsKept);
    // Set after the label has been placed, since showing a widget that has no parent would open it
    // as a window of its own.
    m_noPolls->setVisible(polls.isEmpty());

    const QList<PrivateLink> privateLinks
        = links::shownPrivateLinks(model.structures().privateLinks(), Clock::shared().now());
    QSet<QString> linksKept;
    QList<QWidget*> linksPlaced;
    for (const PrivateLink& link : privateLinks) {
        QPointer<PrivateLinkCard>& card = m_linkCards[link.token];
        if (card)
            card->setLink(link);
        else
            card = new PrivateLinkCard(model, link);
        linksKept.insert(link.token);
        linksPlaced.append(card);
    }
    linkssheetPlace(m_private->content(), linksPlaced);
    linkssheetDrop(m_linkCards, linksKept);
    m_private->setVisible(!privateLinks.isEmpty());
}

void LinksSheet::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (!m_model)
        return;
    // A showing starts with a fresh task: the old one is cancelled first, so two counts do not go
    // on side by side, and a cancelled task would stop the new count at once.
    m_loads.cancel();
    m_loads = ModelTask();
    // Not awaited: the count goes on in the background, and its results come back through the
    // observed slot counts.
    linkssheetCount(m_model, m_loads);
    m_model->structures().loadPrivateLinks();
    takeLinkToShow();
}

void LinksSheet::hideEvent(QHideEvent* event)
{
    m_loads.cancel();
    QScrollArea::hideEvent(event);
}

void LinksSheet::takeLinkToShow()
{
    if (!m_model)
        return;
    const std::optional<QString> identity = m_model->linkToShow();
    // Clearing the request below can lead back here through the observer; that inner call finds
    // nothing and ends at this check.
    if (!identity)
        return;
    // Taken at once, so the request is handled only once.
    m_model->setLinkToShow(std::nullopt);
    reveal(*identity);
}

void LinksSheet::reveal(const QString& identity)
{
    const QPointer<LinksSheet> self = this;
    // Both steps carry the identity, not the card, and look the card up when they run, so a
    // rebuild in between cannot leave them with a deleted widget.
    FrameClock::shared().schedule(0.3, [self, identity] {
        if (self)
            self->scrollToCard(identity);
        FrameClock::shared().schedule(0.15, [self, identity] {
            if (self)
                self->shake(identity);
        });
    });
}

void LinksSheet::scrollToCard(const QString& identity)
{
    QWidget* card = cardFor(identity);
    if (!card)
        return;
    // Cards added or moved just before may not have their final geometry yet, so the layout is
    // brought up to date before positions are read.
    m_content->layout()->activate();
    const int middle = card->mapTo(m_content, card->rect().center()).y();
    QScrollBar* bar = verticalScrollBar();
    // Puts the card's middle at the viewport's middle, within the bar's range: a middle at 900 in
    // a viewport 600 high gives 600, while a middle at 100 gives -200 and is held at the minimum.
    const double target = std::clamp(middle - viewport()->height() / 2, bar->minimum(), bar->maximum());
    const QPointer<QScrollBar> guarded = bar;
    m_scroll.start(bar->value(), target, Animation::easeInOut(Motion::t(0.3)), [this, guarded] {
        if (guarded)
            guarded->setValue(int(std::lround(m_scroll.value())));
    });
}

void LinksSheet::shake(const QString& identity)
{
    // Only a private link's card shakes.
    if (PrivateLinkCard* card = m_linkCards.value(identity))
        Shake::of(card)->trigger();
}
