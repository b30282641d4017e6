#include "app/window/LeavePrompt.h"

#include "model/CalendarModel.h"
#include "ui/controls/TolvaButton.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/modal/TolvaModalBody.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/style/Motion.h"

#include <QShortcut>

#include <algorithm>
#include <utility>

#include <QCoroSignal>

using namespace Qt::StringLiterals;

namespace {

// Carries one answer back to the coroutine that asked.
class PromptAnswer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void answered(const QString& answer);
};

} // namespace

QString LeavePrompt::cancelTitle()
{
    return u"Cancel"_s;
}

QString LeavePrompt::discardTitle()
{
    return u"Close without saving"_s;
}

QString LeavePrompt::saveTitle()
{
    return u"Save"_s;
}

QString LeavePrompt::leaveTitle(const QString& draftName)
{
    return u"Changes were made to \u201c"_s + draftName + u"\u201d"_s;
}

LeavePrompt::LeavePrompt(QWidget* host)
    : QObject(host)
    , m_host(host)
{
}

LeavePrompt::~LeavePrompt()
{
    // Whoever still waits hears that nothing was chosen.
    const QList<Pending> pending = std::exchange(m_queue, {});
    for (const Pending& question : pending)
        if (!question.leave && question.done)
            question.done(QString());
}

QCoro::Task<QString> LeavePrompt::ask(QString title, QString message, QStringList buttons)
{
    QPointer<PromptAnswer> carrier = new PromptAnswer;
    auto answer = std::make_shared<QString>();
    Pending pending { title, message, buttons, false, [carrier, answer](const QString& text) {
                         *answer = text;
                         if (carrier)
                             Q_EMIT carrier->answered(text);
                     } };
    enqueue(std::move(pending));
    if (carrier) {
        co_await qCoro(carrier.data(), &PromptAnswer::answered);
        if (carrier)
            carrier->deleteLater();
    }
    co_return *answer;
}

void LeavePrompt::sync(CalendarModel& model)
{
    m_model = &model;
    const auto leaveAt = std::find_if(m_queue.begin(), m_queue.end(), [](const Pending& p) { return p.leave; });
    if (model.leaving()) {
        if (leaveAt != m_queue.end())
            return;
        const QString name = model.settingsDraftName();
        Pending pending { leaveTitle(name), QString(), { cancelTitle(), discardTitle(), saveTitle() }, true,
            [this](const QString& answer) {
                CalendarModel* current = m_model;
                if (!current || !current->leaving())
                    return;
                if (answer == discardTitle())
                    current->confirmLeave(false);
                else if (answer == saveTitle())
                    current->confirmLeave(true);
                else
                    current->stayInEditor();
            } };
        enqueue(std::move(pending));
        return;
    }
    if (leaveAt == m_queue.end())
        return;
    const bool front = leaveAt == m_queue.begin();
    m_queue.erase(leaveAt);
    if (front)
        showFront();
}

void LeavePrompt::enqueue(Pending pending)
{
    m_queue.append(std::move(pending));
    if (m_queue.size() == 1)
        showFront();
}

bool LeavePrompt::up() const
{
    return !m_queue.isEmpty() && m_backdrop && m_backdrop->presented();
}

QString LeavePrompt::title() const
{
    return m_queue.isEmpty() ? QString() : m_queue.front().title;
}

QStringList LeavePrompt::buttons() const
{
    return m_queue.isEmpty() ? QStringList() : m_queue.front().buttons;
}

int LeavePrompt::waiting() const
{
    return int(std::max<qsizetype>(0, m_queue.size() - 1));
}

TolvaModal* LeavePrompt::makeCard(const Pending& pending)
{
    QList<QWidget*> buttons;
    for (qsizetype i = 0; i < pending.buttons.size(); ++i) {
        const QString text = pending.buttons[i];
        // The last button is the default one (Return), as the primary action.
        const bool primary = i == pending.buttons.size() - 1 && pending.buttons.size() > 1;
        auto* button = new TolvaButton(text, primary ? TolvaButtonKind::primary : TolvaButtonKind::secondary);
        connect(button, &TolvaButton::clicked, this, [this, text] { answer(text); });
        buttons << button;
    }
    QWidget* body = pending.message.isEmpty() ? nullptr : new TolvaModalBody(pending.message);
    return new TolvaModal(pending.title, std::nullopt, false, std::nullopt, body, buttons);
}

void LeavePrompt::showFront()
{
    if (m_escape) {
        m_escape->setEnabled(!m_queue.isEmpty());
        m_return->setEnabled(!m_queue.isEmpty());
    }
    if (m_queue.isEmpty()) {
        if (m_backdrop)
            m_backdrop->setPresented(false);
        return;
    }
    if (!m_host)
        return;
    TolvaModal* card = makeCard(m_queue.front());
    ++m_version;
    if (!m_backdrop) {
        m_morph = new TolvaModalMorph(card, m_version);
        m_backdrop = new TolvaModalBackdrop(m_morph, true, m_host);
        connect(m_backdrop, &TolvaModalBackdrop::back, this, &LeavePrompt::dismiss);
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_backdrop);
        m_escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(m_escape, &QShortcut::activated, this, &LeavePrompt::dismiss);
        m_return = new QShortcut(QKeySequence(Qt::Key_Return), m_backdrop);
        m_return->setContext(Qt::WidgetWithChildrenShortcut);
        connect(m_return, &QShortcut::activated, this, [this] {
            if (!m_queue.isEmpty() && !m_queue.front().buttons.isEmpty())
                answer(m_queue.front().buttons.back());
        });
    } else {
        m_morph->setContent(card, m_version, Motion::crossFade());
        m_backdrop->setPresented(true);
    }
    m_backdrop->raise();
    m_backdrop->show();
    // The keys go to the question, not to a sheet or a field beneath it.
    m_backdrop->setFocusPolicy(Qt::StrongFocus);
    m_backdrop->setFocus(Qt::OtherFocusReason);
}

void LeavePrompt::answer(const QString& button)
{
    if (m_queue.isEmpty() || !m_queue.front().buttons.contains(button))
        return;
    finishFront(button);
}

void LeavePrompt::dismiss()
{
    if (m_queue.isEmpty())
        return;
    finishFront(QString());
}

void LeavePrompt::finishFront(const QString& answer)
{
    // The queue moves on before the answer is heard: the one who asked may ask again.
    Pending done = m_queue.takeFirst();
    showFront();
    if (done.done)
        done.done(answer);
}

#include "LeavePrompt.moc"
