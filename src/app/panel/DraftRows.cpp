/*
 * Builds the rows of a draft, each an icon beside its content, and hands them out without a
 * parent, so the caller has to place them in a layout or own them. Values are read from the view
 * once, while building; later changes flow only from the controls to the card.
 */
#include "app/panel/DraftRows.h"
#include "model/reach/ReachSection.h"

#include "app/panel/CardRow.h"
#include "app/panel/CreatePollButton.h"
#include "ui/controls/TolvaSegmented.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The column has no parent yet: whoever calls this must give it one.
QWidget* lines(const QStringList& texts, int spacing)
{
    auto* column = new QWidget();
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (const QString& text : texts) {
        auto* label = new QLabel(text, column);
        // Typed text may hold angle brackets; as plain text it is shown letter by letter and not
        // read as markup.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    return column;
}

} // namespace

QWidget* DraftRows::people(InspectorView& view, const QStringList& guests, bool poll)
{
    auto* content = new QWidget();
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QWidget* names = lines(guests, 4);
    names->setParent(content);
    // The names take all the spare width, which pushes the button to the right edge. Both are
    // aligned to the top, so the button stays beside the first guest however many follow.
    line->addWidget(names, 1, Qt::AlignTop);
    if (poll) {
        const ShownCard card = view.shownCard();
        // Whether the button is disabled is settled here, from the offline state at this moment.
        // The closure holds the card handle and tests it, as the card can be gone by the time of a
        // click.
        auto* button = new CreatePollButton(view.model().reach().offline(), [card] {
            if (card)
                card->draftPoll();
        });
        button->setObjectName(u"createPoll"_s);
        line->addWidget(button, 0, Qt::AlignTop);
    }
    auto* row = new InspectorRow(Icon::users(), content);
    InspectorRow::fillWidth(row);
    return row;
}

QWidget* DraftRows::video()
{
    auto* name = new QLabel(u"Google Meet"_s);
    name->setTextFormat(Qt::PlainText);
    return new InspectorRow(Icon::linkSimple(), name);
}

QWidget* DraftRows::reminders(const QList<int>& minutes)
{
    QStringList texts;
    for (const int each : minutes) {
        // A reminder is filled in just to get the card's own wording for it. Minutes of 10 and 30
        // give two lines; an empty list gives a row with the icon alone.
        EventDetail::Reminder reminder;
        reminder.method = u"popup"_s;
        reminder.minutes = each;
        texts.append(InspectorView::reminderText(reminder));
    }
    return new InspectorRow(Icon::bell(), lines(texts, 4));
}

QWidget* DraftRows::freeBusy(InspectorView& view)
{
    auto* content = new QWidget();
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(9);
    const ShownCard card = view.shownCard();
    // The option values are the draft's free flag itself: false is Busy and true is Free, which is
    // why the handler can pass toBool() straight on.
    auto* busy = new TolvaSegmented({ { false, u"Busy"_s }, { true, u"Free"_s } }, view.draftFree(), false, 20);
    busy->setObjectName(u"freeBusy"_s);
    busy->setFixedWidth(124);
    QObject::connect(busy, &TolvaSegmented::chosen, busy, [card](const QVariant& value) {
        if (card)
            card->setDraftFree(value.toBool());
    });
    line->addWidget(busy);
    line->addWidget(InspectorView::visibilityMenu(view.draftVisibility(), [card](const QString& chosen) {
        if (card)
            card->setDraftVisibility(chosen);
    }));
    auto* row = new InspectorRow(Icon::calendarBlank(), content);
    InspectorRow::fillWidth(row);
    return row;
}
