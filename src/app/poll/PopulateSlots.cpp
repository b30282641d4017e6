// Filling the drafted poll from a booking page's slots, and its window.
#include "app/editor/DateTimeField.h"
#include "app/poll/PollFields.h"
#include "app/poll/PollSettings.h"

#include "app/modal/WindowModal.h"
#include "app/sidebar/PeekAnchor.h"
#include "app/sidebar/PopulatePeek.h"
#include "base/Clock.h"
#include "model/core/CalendarModel.h"
#include "model/polls/PollsSection.h"
#include "ui/controls/TolvaDropdown.h"
#include "ui/fields/SwitchRow.h"

#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

/// The populate button's face: presses on it toggle the peek.
class PopulateFace : public TolvaDropdownLabel {
public:
    // The callback is kept as given and may be empty; the release handler checks it before
    // calling.
    PopulateFace(std::function<void()> pressed)
        : TolvaDropdownLabel(u"Populate bookable slots from\u2026"_s, false)
        , m_pressed(std::move(pressed))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Acts on release, and only for the left button with the pointer still inside, so dragging
        // off the button before letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_pressed)
            m_pressed();
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

// A start before the end moves alone. Otherwise the end moves too and the window keeps its length:
// with 9:00 to 12:00, picking 10:00 gives 10:00 to 12:00, and picking 14:00 gives 14:00 to 17:00.
// Picking the end itself also shifts, so the window does not shrink to nothing.
std::pair<QDateTime, QDateTime> PopulateSlots::startPicked(
    const QDateTime& lower, const QDateTime& upper, const QDateTime& d)
{
    return { d, d < upper ? upper : d.addMSecs(lower.msecsTo(upper)) };
}

// The mirror of startPicked: with 9:00 to 12:00, picking 8:00 as the end moves the start back
// three hours, to 5:00. An end equal to the start shifts in the same way.
std::pair<QDateTime, QDateTime> PopulateSlots::endPicked(
    const QDateTime& lower, const QDateTime& upper, const QDateTime& d)
{
    return { d > lower ? lower : d.addMSecs(-lower.msecsTo(upper)), d };
}

PopulateSlots::PopulateSlots(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_button(new PopulateFace([this] { toggle(); }))
    , m_anchor(new PeekAnchor(m_button))
    , m_within(new SwitchRow(u"Within"_s, false, false, std::nullopt))
    , m_dates(new QWidget)
    , m_start(new DateTimeField(Clock::shared().now()))
    , m_end(new DateTimeField(Clock::shared().now()))
{
    setObjectName(u"populateSlots"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    layout->addWidget(m_button);
    auto* window = new QWidget;
    auto* windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(5);
    windowLayout->addWidget(m_within);
    auto* datesLayout = new QVBoxLayout(m_dates);
    datesLayout->setContentsMargins(0, 0, 0, 0);
    datesLayout->setSpacing(5);
    datesLayout->addWidget(m_start);
    datesLayout->addWidget(m_end);
    windowLayout->addWidget(m_dates);
    layout->addWidget(window);

    connect(m_within, &SwitchRow::changed, this, [this](bool on) { setWithin(on); });
    connect(m_start, &DateTimeField::picked, this, [this](const QDateTime& d) {
        // The window is read from the model at each pick, not from the two fields. With no window
        // there is nothing to adjust and the pick is dropped; the refresh at the end shows what
        // the model then holds.
        const std::optional<Span> within = m_model ? m_model->polls().pollDraftWithin() : std::nullopt;
        if (!within)
            return;
        const auto [from, to] = startPicked(within->start, within->end, d);
        m_model->polls().setPollDraftWithin(Span { from, to });
        refresh();
    });
    connect(m_end, &DateTimeField::picked, this, [this](const QDateTime& d) {
        const std::optional<Span> within = m_model ? m_model->polls().pollDraftWithin() : std::nullopt;
        if (!within)
            return;
        const auto [from, to] = endPicked(within->start, within->end, d);
        m_model->polls().setPollDraftWithin(Span { from, to });
        refresh();
    });
    refresh();
}

// The model owns the window and this widget keeps no copy, so each change made here ends in this
// call. Without a window both fields show the present time.
void PopulateSlots::refresh()
{
    const std::optional<Span> within = m_model ? m_model->polls().pollDraftWithin() : std::nullopt;
    m_within->setOn(within.has_value());
    const QDateTime now = Clock::shared().now();
    m_start->setDate(within ? within->start : now);
    m_end->setDate(within ? within->end : now);
    // Without a window the dates are off (drawn in the disabled look).
    m_dates->setEnabled(within.has_value());
}

void PopulateSlots::toggle()
{
    // The click that just closed the peek by landing on this button does not reopen it.
    if (!m_shown && PeekPopovers::ignoresClick(id()))
        return;
    m_shown = !m_shown;
    follow();
}

void PopulateSlots::close()
{
    // Noted only when the peek was really open. Toggle asks about this note, so a dismissal by a
    // click on the button is not followed by a reopening from the same click.
    if (m_shown)
        PeekPopovers::noteDismissed(id());
    m_shown = false;
    follow();
}

// Brings the popover in line with m_shown, so the flag must be set before the call. The content
// builder is given only when the peek has to open; otherwise it stays empty. The callbacks hold a
// guarded pointer because they can run after this widget is gone.
void PopulateSlots::follow()
{
    QPointer<PopulateSlots> self(this);
    std::function<QWidget*()> content;
    if (m_shown && !m_anchor->popoverShown())
        content = [self]() -> QWidget* {
            if (!self || !self->m_model)
                return nullptr;
            return new PopulatePeek(*self->m_model, 14,
                [self](const AdminPage& page, const QString& structureId, std::optional<Length> length) {
                    if (self)
                        self->pick(page, structureId, length);
                });
        };
    m_anchor->update(
        m_shown,
        [self] {
            if (self)
                self->close();
        },
        content);
}

void PopulateSlots::pick(const AdminPage& page, const QString& structureId, std::optional<Length> length)
{
    // The peek closes before the work starts, so it is not left open beneath the question.
    close();
    // The lambda captures nothing and takes its values as parameters on purpose: a coroutine
    // copies its parameters into its own frame, while captures would vanish with the temporary
    // lambda at the first suspension. A draft without times of its own is filled with no question.
    [](QPointer<CalendarModel> model, AdminPage page, QString structureId,
        std::optional<Length> length) -> QCoro::Task<void> {
        if (!model)
            co_return;
        if (model->polls().pollDraftHasOwnTimes()) {
            // A change of server takes the question down, and the draft with it.
            const ServerScope begun = model->scope();
            Questions* questions = begun.questionsOn(&WindowModal::shared());
            if (!questions)
                co_return;
            QList<ModalButton> buttons;
            buttons.append(ModalButton(u"Cancel"_s));
            buttons.append(ModalButton(u"Reset and Continue"_s, ModalButtonKind::primary, true));
            const QString title = u"Automatically populating slots will reset this poll\u2019s created events"_s;
            QCoro::Task<std::optional<int>> asking = questions->ask(title, std::nullopt, std::nullopt, false, buttons);
            const std::optional<int> answer = co_await std::move(asking);
            // The answer is the button's index: 0 is Cancel, 1 is Reset and Continue. No answer
            // differs from 1 as well, so it leaves the draft untouched.
            if (answer != 1 || begun.ended())
                co_return;
        }
        model->polls().populatePollDraft(page, structureId, length, std::nullopt);
    }(m_model, page, structureId, length);
}

void PopulateSlots::setWithin(bool on)
{
    if (!m_model)
        return;
    // The window covers exactly the days on screen.
    const QList<QDateTime> days = m_model->days();
    const QDateTime start = days.isEmpty() ? Clock::shared().now() : days.constFirst();
    // The end is the start plus the number of days, so it falls just after the last one: seven
    // days from Monday the 4th end on Monday the 11th. Off removes the window altogether, and
    // refresh then disables the dates.
    if (on)
        m_model->polls().setPollDraftWithin(Span { start, start.addDays(days.size()) });
    else
        m_model->polls().setPollDraftWithin(std::nullopt);
    refresh();
}
