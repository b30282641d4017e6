/*
 * Shows the server's brand in three editable fields and puts the sign-out of all sessions behind a
 * question. A field that reports a saved text passes through PersonalInformation::save to the
 * BrandSaves object of the model, which completes the text to a full set of three values and sends
 * one set at a time. The fields are refilled from the overview whenever the model reports a new
 * one. Work that waits for an answer keeps the ServerScope it began with, so it stays tied to that
 * server.
 */
#include "app/settings/PersonalInformation.h"

#include "app/modal/WindowModal.h"
#include "model/accounts/AccountsSection.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/EditorRow.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaValueField.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> myAccountAsk(QPointer<CalendarModel> model)
{
    // Asked of the server shown now; a change of server takes the question down.
    const ServerScope begun = ServerScope::of(model);
    // Without a place to ask, nothing is signed out.
    Questions* questions = begun.questionsOn(&WindowModal::shared());
    if (!questions)
        co_return;
    // The order counts: the answer is an index into this list, and 1 is the destructive button.
    const QList<ModalButton> buttons { ModalButton(u"Back"_s, ModalButtonKind::secondary),
        ModalButton(u"Sign out everyone"_s, ModalButtonKind::destructive) };
    QCoro::Task<std::optional<int>> asking
        = questions->ask(u"Sign out everyone?"_s, std::nullopt, std::nullopt, true, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    // An empty answer also differs from 1, so a question closed without a choice ends here. The
    // scope is tested again because the server may have changed during the wait.
    if (answer != 1 || begun.ended())
        co_return;
    begun->accounts().signOutEveryone(begun);
}

} // namespace

BrandSaves& BrandSaves::of(CalendarModel& model)
{
    // The constructor makes the model the parent, so the object made by the first call is found
    // here by the later ones.
    if (auto* saves = model.findChild<BrandSaves*>(QString(), Qt::FindDirectChildrenOnly))
        return *saves;
    return *new BrandSaves(model);
}

BrandSaves::BrandSaves(CalendarModel& model)
    : QObject(&model)
    , m_model(&model)
{
    // A fresh overview carries what was sent: nothing is pending any more.
    m_scope = model.scope();
    // While a save is running or waiting, the overview may still lack its values, so m_pending
    // stays to complete the next save.
    model.observe(this, { CalendarModel::Field::Overview, CalendarModel::Field::Connection }, [this] {
        followScope();
        if (!m_sending && !m_waiting)
            m_pending.reset();
    });
}

void BrandSaves::followScope()
{
    if (!m_model || m_scope == m_model->scope())
        return;
    m_scope = m_model->scope();
    m_pending.reset();
    m_waiting.reset();
    m_sending = false;
}

void BrandSaves::save(
    const std::optional<QString>& name, const std::optional<QString>& email, const std::optional<QString>& phone)
{
    if (!m_model || !m_model->connection())
        return;
    // Must come before m_pending is read, or the last server's values would fill the fields not
    // given.
    followScope();
    const std::optional<Overview> overview = m_model->overview();
    const settingschoices::BrandValues values
        = settingschoices::brandValues(overview ? overview->brand : std::nullopt, m_pending, name, email, phone);
    m_pending = values;
    // One slot is enough, as each set builds on m_pending. While a name is being sent, an e-mail
    // and then a phone leave one waiting set that holds all three.
    m_waiting = values;
    sendNext();
}

void BrandSaves::sendNext()
{
    if (m_model)
        followScope();
    if (m_sending || !m_waiting || !m_model || !m_model->connection())
        return;
    const settingschoices::BrandValues values = *m_waiting;
    m_waiting.reset();
    // Set before the coroutine starts, since it runs at once and may already clear the flag before
    // the call returns.
    m_sending = true;
    // The values are parameters, not captures: parameters live in the coroutine's frame, while
    // captures would go with the temporary lambda.
    [](QPointer<BrandSaves> self, ServerScope begun, settingschoices::BrandValues values) -> QCoro::Task<void> {
        QCoro::Task<bool> saving = begun->accounts().saveBrand(begun, values.name, values.email, values.phone);
        const bool saved = co_await std::move(saving);
        // The model may have been deleted during the wait, and this object with it.
        if (!self)
            co_return;
        self->m_sending = false;
        if (!saved) {
            // What failed was not taken: the brand as read counts again.
            self->m_waiting.reset();
            self->m_pending.reset();
            co_return;
        }
        self->sendNext();
    }(this, m_scope, values);
}

PersonalInformation::PersonalInformation(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_name(new TolvaValueField(QString(), QString()))
    , m_email(new TolvaValueField(QString(), QString()))
    , m_phone(new TolvaValueField(QString(), QString()))
{
    setObjectName(u"personalInformation"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    layout->addWidget(new EditorRow(u"Name"_s, m_name));
    layout->addWidget(new EditorRow(u"Contact email"_s, m_email));
    layout->addWidget(new EditorRow(u"Contact phone number"_s, m_phone));
    // Each field gives only its own text; std::nullopt means "not changed here", unlike an empty
    // text, which clears the value.
    connect(
        m_name, &TolvaValueField::saved, this, [this](const QString& text) { save(text, std::nullopt, std::nullopt); });
    connect(m_email, &TolvaValueField::saved, this,
        [this](const QString& text) { save(std::nullopt, text, std::nullopt); });
    connect(m_phone, &TolvaValueField::saved, this,
        [this](const QString& text) { save(std::nullopt, std::nullopt, text); });
    model.observe(this, { CalendarModel::Field::Overview }, [this] { refresh(); });
    refresh();
}

void PersonalInformation::save(
    const std::optional<QString>& name, const std::optional<QString>& email, const std::optional<QString>& phone)
{
    // The saves belong to the model, so one under way does not depend on this widget staying open.
    if (m_model)
        BrandSaves::of(*m_model).save(name, email, phone);
}

void PersonalInformation::refresh()
{
    const std::optional<Overview> overview = m_model ? m_model->overview() : std::nullopt;
    const Brand brand = overview && overview->brand ? *overview->brand : Brand {};
    m_name->setValue(brand.name.value_or(QString()));
    m_email->setValue(brand.contactEmail.value_or(QString()));
    m_phone->setValue(brand.contactPhone.value_or(QString()));
}

MyAccount::MyAccount(CalendarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_button(new TolvaButton(u"Sign out everyone"_s, TolvaButtonKind::secondary, true))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button, 0, Qt::AlignLeft);
    connect(m_button, &TolvaButton::clicked, this, &MyAccount::askSignOutEveryone);
}

void MyAccount::askSignOutEveryone()
{
    // The coroutine gets the model and not this widget, so the widget may go while the question is
    // open.
    myAccountAsk(m_model);
}
