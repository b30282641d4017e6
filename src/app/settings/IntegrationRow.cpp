/*
 * Draws the rows for the calendar services and acts on their clicks. The shared base lays out
 * name, state word and chevron inside a field box and leaves the click to its subclasses. The
 * Google row opens a page through the model, while the iCloud row either asks to disconnect in a
 * coroutine or puts up the connect modal. Both hold the model weakly and check it before use.
 */
#include "app/settings/IntegrationRow.h"

#include "app/modal/WindowModal.h"
#include "app/settings/ConnectICloudModal.h"
#include "app/settings/SettingsChoices.h"
#include "model/accounts/AccountsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;

ServiceRow::ServiceRow(const QString& name, const QString& word, QWidget* parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_name = new TolvaLabel(
        name, TolvaFieldBox::fontFor(false), [](const TolvaPalette& palette) { return palette.fieldText(); },
        TolvaLabel::Lines::OneWhole);
    m_word = new TolvaLabel(
        word, TolvaFieldBox::fontFor(false), [](const TolvaPalette& palette) { return palette.placeholder(); },
        TolvaLabel::Lines::OneWhole);
    // A copy of the field font, so the smaller size and medium weight touch the chevron alone.
    QFont chevronFont = TolvaFieldBox::fontFor(false);
    chevronFont.setPixelSize(10);
    chevronFont.setWeight(QFont::Medium);
    auto* chevron = new TolvaLabel(
        u"\u203A"_s, chevronFont, [](const TolvaPalette& palette) { return palette.placeholder(); },
        TolvaLabel::Lines::OneWhole);
    row->addWidget(m_name);
    row->addStretch(1);
    row->addSpacing(4);
    row->addWidget(m_word);
    row->addWidget(chevron);
    auto* box = new TolvaFieldBox(inner);
    // The row takes the clicks, its pieces none.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
}

QString ServiceRow::word() const
{
    return m_word->text();
}

// The height is the field box's own, so the row lines up with real fields; the width of 200 is
// only a hint to the layout.
QSize ServiceRow::sizeHint() const
{
    return { 200, TolvaFieldBox::heightFor(false) };
}

// QAbstractButton leaves paintEvent() pure virtual, so this empty override is also what lets the
// class be created at all.
void ServiceRow::paintEvent(QPaintEvent*)
{
    // The field box draws the row; the button has no chrome of its own.
}

IntegrationRow::IntegrationRow(CalendarModel& model, const GoogleStatus& google, QWidget* parent)
    : ServiceRow(u"Google Calendar"_s, settingschoices::googleWord(google), parent)
    , m_model(&model)
{
    setObjectName(u"googleRow"_s);
    connect(this, &QAbstractButton::clicked, this, &IntegrationRow::open);
}

// Does nothing when the model is gone, when it has no connection, or when no valid page can be
// made from the connection's origin.
void IntegrationRow::open()
{
    if (!m_model || !m_model->connection())
        return;
    const QUrl page = settingschoices::adminPage(m_model->connection()->origin);
    if (page.isValid())
        m_model->openAddress(page);
}

// The status is copied once and used for both the word and the click, so the two agree. The row
// does not follow later changes; a new status needs a new row.
ICloudRow::ICloudRow(CalendarModel& model, const ICloudStatus& icloud, QWidget* parent)
    : ServiceRow(u"iCloud Calendar"_s, settingschoices::icloudWord(icloud), parent)
    , m_model(&model)
    , m_icloud(icloud)
{
    setObjectName(u"icloudRow"_s);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_icloud.ready())
            askDisconnect();
        else
            showConnect();
    });
}

namespace {

// Takes its arguments by value and never touches the row, so the row may be deleted while the
// question is open.
QCoro::Task<void> icloudRowDisconnect(QPointer<CalendarModel> model, std::optional<QString> username)
{
    // Asked of the server shown now; a change of server takes the question
    // down, and nothing is disconnected on the next one.
    const ServerScope begun = ServerScope::of(model);
    Questions* questions = begun.questionsOn(&WindowModal::shared());
    if (!questions)
        co_return;
    // The answer is a position in this list: Cancel is 0 and Disconnect is 1. Reordering the
    // buttons means changing the test below.
    const QList<ModalButton> buttons { ModalButton(u"Cancel"_s, ModalButtonKind::secondary),
        ModalButton(u"Disconnect"_s, ModalButtonKind::destructive) };
    QCoro::Task<std::optional<int>> asking = questions->ask(u"iCloud"_s, username, std::nullopt, true, buttons);
    const std::optional<int> answer = co_await std::move(asking);
    // Only 1 goes on. Cancel gives 0 and an absent answer is an empty optional, and both differ
    // from 1. The scope is tested again because it can end during the wait.
    if (answer != 1 || begun.ended())
        co_return;
    QCoro::Task<void> disconnecting = begun->accounts().disconnectICloud();
    QCoro::Task<Tried<void>> trying = tried(begun, std::move(disconnecting));
    const Tried<void> disconnected = co_await std::move(trying);
    // A failure is told as a second message; a success needs none and the coroutine just ends.
    if (!disconnected) {
        QCoro::Task<void> telling = questions->tell(u"Couldn't disconnect iCloud"_s, disconnected.failure());
        co_await std::move(telling);
    }
}

} // namespace

void ICloudRow::askDisconnect()
{
    icloudRowDisconnect(m_model, m_icloud.username);
}

// Without a known username the modal gets an empty one and starts in the Apple ID field; otherwise
// it starts in the password.
void ICloudRow::showConnect()
{
    if (!m_model)
        return;
    WindowModal::shared().show(
        ServerScope::of(m_model), [] { WindowModal::shared().hide(); },
        new ConnectICloudModal(*m_model, m_icloud.username.value_or(QString())));
}
