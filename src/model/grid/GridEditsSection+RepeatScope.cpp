// Whether a change touches a series, and the question which of its occurrences it covers.
#include "model/grid/GridEditsSection.h"

#include "model/core/CalendarModel.h"
#include "model/core/IdMatch.h"

using namespace Qt::StringLiterals;

bool GridEditsSection::isRepeating(const EventRef& ref) const
{
    // Only the loaded events count: no server call is made. Read through a
    // const list that shares the model's: a loop over a detached copy would
    // copy every event to write nothing.
    const QList<CalendarEvent> events = core().events();
    for (const CalendarEvent& event : events) {
        // The cheapest test first: most events repeat nothing.
        if (event.recurringEventId && sameId(event.eventId, ref.eventId) && sameId(event.calendarId, ref.calendarId))
            return true;
    }
    return false;
}

QCoro::Task<std::optional<RepeatScope>> GridEditsSection::chooseScope(bool deleting, bool repeatChange)
{
    QList<RepeatScope> scopes { RepeatScope::This, RepeatScope::Following, RepeatScope::All };
    if (repeatChange)
        scopes.removeFirst();
    const auto title = [](RepeatScope scope) {
        switch (scope) {
        case RepeatScope::This:
            return u"This event"_s;
        case RepeatScope::Following:
            return u"This and following events"_s;
        case RepeatScope::All:
            break;
        }
        return u"All events"_s;
    };

    // "Cancel", then the scopes last to first: the proposed one, the default, sits at the end.
    QList<ModalButton> buttons { ModalButton(u"Cancel"_s) };
    QList<RepeatScope> reversed;
    for (qsizetype i = scopes.size() - 1; i >= 0; --i) {
        const bool proposed = i == 0;
        const ModalButtonKind kind = !proposed ? ModalButtonKind::secondary
            : deleting                         ? ModalButtonKind::destructive
                                               : ModalButtonKind::primary;
        buttons.append(ModalButton(title(scopes[i]), kind, proposed));
        reversed.append(scopes[i]);
    }

    QPointer<CalendarModel> self(&core());
    Questions* questions = core().questions();
    if (!questions)
        co_return std::nullopt; // no window to ask over: nothing is changed
    const QString heading = deleting ? u"Delete recurring event"_s : u"Edit recurring event"_s;
    QCoro::Task<std::optional<int>> asking = questions->ask(heading, std::nullopt, std::nullopt, false, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    if (!self || !answer || *answer <= 0 || *answer > reversed.size())
        co_return std::nullopt;
    co_return reversed[*answer - 1];
}
