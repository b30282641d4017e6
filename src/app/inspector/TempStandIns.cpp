// TEMPORARY until the saving branch is merged.
#include "app/inspector/CreatePollButton.h"
#include "app/inspector/InspectorView.h"

// Starts the change and returns at once; the detail is loaded again when the change has finished.
// Does nothing when the card has no event reference.
void InspectorView::save(const QJsonObject& props, bool notify)
{
    const std::optional<EventRef> shown = ref();
    if (!shown)
        return;
    QPointer<InspectorView> self(this);
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // its parameters across a suspension but not the captures of a temporary lambda.
    [](QPointer<CalendarModel> model, QPointer<InspectorView> card, EventRef ref, QJsonObject props,
        bool notify) -> QCoro::Task<void> {
        co_await model->changeEvent(ref, std::nullopt, std::nullopt, std::nullopt, props, notify, std::nullopt);
        // The card may have been deleted during the wait above.
        if (card)
            co_await card->loadDetail();
    }(m_model, self, *shown, props, notify);
}

CreatePollButton::CreatePollButton(bool disabled, std::function<void()> action, QWidget* parent)
    : QPushButton(QStringLiteral("Create Poll"), parent)
{
    setEnabled(!disabled);
    connect(this, &QPushButton::clicked, this, [action] { action(); });
}
