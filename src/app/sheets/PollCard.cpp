/*
 * Builds the card of one poll and carries the user's actions on it to the model. The frame and the
 * switch are made once, while build() refills the texts and the leading button whenever setPoll()
 * brings a poll that differs. The poll's availability is not part of the poll record: it is looked
 * up in the model by the booking type's id, and it may be missing. Switching and deleting run as
 * coroutines that keep their own copies and test after each wait that what they need is still
 * there.
 */
#include "app/sheets/PollCard.h"

#include "app/sheets/ChipButton.h"
#include "app/sheets/Detail.h"
#include "app/sheets/LinkCard.h"
#include "app/sheets/LinkChip.h"
#include "app/sheets/LinkTexts.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/navigation/NavigationSection.h"
#include "model/polls/PollsSection.h"
#include "model/structures/StructuresSection.h"
#include "ui/controls/TolvaIconButton.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaSwitch.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Empties the row from the end, so that taking an item out does not shift those still to be
// visited. `keep` stays in the layout; when it is null nothing is spared, not even items without a
// widget.
void pollcardClear(QHBoxLayout* layout, QWidget* keep = nullptr)
{
    for (int i = layout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout->itemAt(i);
        if (keep && item->widget() == keep)
            continue;
        delete layout->takeAt(i)->widget();
    }
}

/// Closes or reopens the poll; a change that was not made (turned down, or
/// refused by the server) has the card show the poll as the model holds it
/// again, whatever the reload after the refusal brings.
QCoro::Task<void> pollcardSwitch(QPointer<PollCard> card, QPointer<CalendarModel> model, QString pollId, bool on)
{
    bool made = false;
    // Without a model nothing is sent and `made` stays false, which leads to the same step back as
    // a refusal.
    if (model) {
        QCoro::Task<bool> setting = model->polls().settingPollOpen(pollId, on);
        made = co_await std::move(setting);
    }
    // Tested after the await, because the card can be deleted while the answer is on its way.
    if (!made && card)
        card->showStoredState();
}

QCoro::Task<void> pollcardDelete(QPointer<CalendarModel> model, QString pollId, QString pollTitle)
{
    // Asked of the server shown now, and the poll deleted there only.
    const ServerScope begun = ServerScope::of(model);
    Questions* questions = begun.questions();
    // With nobody to put the question to, the poll is left alone instead of being deleted unasked.
    if (!questions)
        co_return;
    const QString title = u"Delete Poll?"_s;
    const QString subtitle = u"\u201c"_s + pollTitle + u"\u201d"_s;
    QCoro::Task<bool> asking = questions->askDelete(title, subtitle);
    const bool confirmed = co_await std::move(asking);
    // The scope is tested after the answer, since the server can change while the question is
    // open; a late yes then deletes nothing.
    if (!confirmed || begun.ended())
        co_return;
    begun->polls().deletePoll(begun, pollId);
}

} // namespace

PollCard::PollCard(CalendarModel& model, const Poll& poll, bool inEditor, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_poll(poll)
    , m_inEditor(inEditor)
{
    // When the availability is not found the card is made without a colour.
    const std::optional<Structure> availability = model.structures().structure(poll.bookingType.id);
    m_card = new LinkCard(availability ? availability->rgb() : std::nullopt, poll.status != u"open"_s, {});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    m_switch = new TolvaSwitch(poll.status == u"open"_s, TolvaSwitch::Size::standard, false);
    // The function reads the poll's id when the switch is turned, so after setPoll() it acts on
    // the poll now shown.
    connect(
        m_switch, &TolvaSwitch::toggledByUser, this, [this](bool on) { pollcardSwitch(this, m_model, m_poll.id, on); });
    m_card->end()->addWidget(m_switch, 0, Qt::AlignVCenter);
    build();
}

void PollCard::setPoll(const Poll& poll)
{
    // Comes before the comparison so that a switch the user has moved returns to the given status
    // even when the poll itself is unchanged.
    m_switch->setOn(poll.status == u"open"_s);
    if (poll == m_poll)
        return;
    m_poll = poll;
    build();
}

void PollCard::showStoredState()
{
    // The model's own copy of the poll, which may be newer than the card's.
    Poll stored = m_poll;
    // A poll that has left the model's list keeps the card's own copy as its state. Just the
    // switch is set here; `m_poll` stays, so the next setPoll() can still tell that something
    // changed.
    if (m_model)
        for (const Poll& poll : m_model->polls().list())
            if (poll.id == m_poll.id)
                stored = poll;
    m_switch->setOn(stored.status == u"open"_s);
}

void PollCard::build()
{
    const QPointer<CalendarModel> model = m_model;
    // A copy for the menu and button functions, which may run after `m_poll` has been replaced.
    const Poll poll = m_poll;
    const std::optional<Structure> availability
        = model ? model->structures().structure(poll.bookingType.id) : std::nullopt;
    m_card->setColor(availability ? availability->rgb() : std::nullopt);
    m_card->setOff(poll.status != u"open"_s);
    m_card->setMenu([model, poll] { return model ? PollCard::menu(*model, poll) : LinkMenu(); });

    QHBoxLayout* text = m_card->text();
    pollcardClear(text);
    text->addWidget(Detail::title(poll.title));
    m_switch->setAccessibleName(u"Open for votes: "_s + poll.title);
    // A length without minutes, such as a whole slot, adds no text. Both tests are needed, as the
    // length and its minutes can each be absent.
    if (poll.length && poll.length->minutes())
        text->addWidget(new Detail(minutesText(*poll.length->minutes())));
    // The chip shows the last part of the link's path but carries the full link: a share link
    // ending in "/poll/abc" reads "/abc".
    if (poll.shareUrl && model)
        text->addWidget(new LinkChip(*model, u"/"_s + links::linkName(poll.shareUrl), *poll.shareUrl, 70));
    text->addWidget(new Detail(QString::number(links::possibleCount(poll)) + u" possible"_s));
    text->addWidget(new Detail(links::votersText(links::voterCount(poll))));
    // A poll without a deadline shows no days at all, whereas one whose deadline has passed shows
    // "0 days left".
    if (poll.deadline) {
        const QDateTime now = Clock::shared().now();
        // Days are counted in the calendar's own zone, since the same two moments can fall on
        // different dates in another; the system's zone stands in when the model is gone.
        const QTimeZone zone = model ? model->calendar().zone : QTimeZone::systemTimeZone();
        text->addWidget(new Detail(links::daysLeftText(links::daysLeft(*poll.deadline, now, zone))));
    }

    QHBoxLayout* end = m_card->end();
    // The switch stays in the row, and the button made below goes in at index 0 to stand before
    // it.
    pollcardClear(end, m_switch);
    if (m_inEditor) {
        auto* gear = new TolvaIconButton(u"gearshape"_s, u"Setup"_s);
        connect(gear, &QAbstractButton::clicked, this, [model, poll] {
            if (model)
                model->polls().openPollEditor(poll);
        });
        end->insertWidget(0, gear, 0, Qt::AlignVCenter);
    } else if (availability) {
        end->insertWidget(0,
            new ChipButton(availability->eventName, availability->rgb(), std::nullopt,
                u"Setup \u201c"_s + availability->name + u"\u201d"_s,
                [model, id = availability->id] {
                    if (model)
                        model->navigation().openStructure(id);
                }),
            0, Qt::AlignVCenter);
    }
}

LinkMenu PollCard::menu(CalendarModel& model, const Poll& poll)
{
    const QPointer<CalendarModel> guarded = &model;
    const std::optional<Structure> availability = model.structures().structure(poll.bookingType.id);
    LinkMenu items;
    items.append({ u"Setup"_s, true, std::nullopt, true, [guarded, poll] {
                      if (guarded)
                          guarded->polls().openPollEditor(poll);
                  } });
    // The item is appended in both cases and hidden when there is no availability, so it then
    // needs neither a name nor an action.
    LinkMenuItem goTo { availability ? u"Go to availability \u201c"_s + availability->name + u"\u201d"_s : QString() };
    goTo.shown = availability.has_value();
    if (availability)
        goTo.action = [guarded, id = availability->id] {
            if (guarded)
                guarded->navigation().openStructure(id);
        };
    items.append(goTo);
    items.append(LinkMenuItem::separator());
    LinkMenuItem open = linkmenu::openItem(model, u"Open poll link"_s, poll.shareUrl.value_or(QString()));
    // Without a share link this item is hidden, while the copy item below stays in the list and
    // gets the same test as its second value. The empty text is there just to build the item.
    open.shown = poll.shareUrl.has_value();
    items.append(open);
    const QString url = poll.shareUrl.value_or(QString());
    items.append({ u"Copy link"_s, poll.shareUrl.has_value(), std::nullopt, true, [guarded, url] {
                      if (guarded)
                          guarded->copy(url);
                  } });
    items.append(LinkMenuItem::separator());
    // The item asks first; the poll is deleted by the coroutine after a yes.
    items.append({ u"Delete Poll"_s, true, std::nullopt, true, [guarded, poll] {
                      if (guarded)
                          PollCard::askDelete(*guarded, poll);
                  } });
    return items;
}

void PollCard::askDelete(CalendarModel& model, const Poll& poll)
{
    // Returns at once, with the question still open; the id and title are copied into the
    // coroutine, so the caller's poll need not outlive this call.
    pollcardDelete(&model, poll.id, poll.title);
}
