/*
 * Collects an Apple ID and a password and sends them to the model, locking the form while the
 * request is out. Each click, Return or edit ends in refresh() or connectAccount(), which work
 * from the two fields, the busy flag and the last failure. The request runs in a free coroutine
 * that holds the modal and the model weakly, so either may be deleted before the answer comes. The
 * answer either hides the modal or unlocks the form with an error text.
 */
#include "app/settings/ConnectICloudModal.h"
#include "model/core/FailureText.h"

#include "app/modal/WindowModal.h"
#include "app/settings/ErrorLine.h"
#include "app/settings/SettingsChoices.h"
#include "model/accounts/AccountsSection.h"
#include "model/core/CalendarModel.h"
#include "model/core/Tried.h"
#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaFieldBox.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const char* const ConnectICloudModal::vendorAccountPage = "https://account.apple.com";

namespace {

/// One underlined line that opens a page.
class ConnectICloudHint : public TolvaLabel {
public:
    // The font lambda is called on the spot, because the base class needs a finished font before
    // this constructor's body runs.
    ConnectICloudHint(const QString& text, QUrl page)
        : TolvaLabel(
            text,
            [] {
                QFont font = TolvaFont::label();
                font.setUnderline(true);
                return font;
            }(),
            [](const TolvaPalette& palette) { return palette.label(); }, TolvaLabel::Lines::OneCut)
        , m_page(std::move(page))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (isEnabled())
            QDesktopServices::openUrl(m_page);
    }

private:
    QUrl m_page;
};

// The strings and weak pointers are taken by value, so they live in the coroutine's own frame and
// stay valid after connectAccount() has returned. With the model gone it reports a failure without
// sending anything.
QCoro::Task<void> connectICloudRun(QPointer<ConnectICloudModal> modal, QPointer<CalendarModel> model, QString username,
    QString password, std::function<void(std::optional<QString>)> done)
{
    const auto forget = [&password] {
        password.fill(u'\0');
        password.clear();
    };
    std::optional<QString> failure;
    if (!model) {
        failure = u"gone"_s;
    } else {
        // The modal went with its server; the password goes too.
        QCoro::Task<Tried<void>> connecting
            = tidiedOnEnd(tried(model->accounts().connectICloud(username, password)), forget);
        if (const Tried<void> connected = co_await std::move(connecting); !connected)
            failure = failureText(connected.cause());
    }
    // The typed password is not kept by the task beyond this point.
    forget();
    // Checked after the wait, since the modal can be deleted while the request is out; its result
    // is then dropped.
    if (modal)
        done(failure);
}

} // namespace

ConnectICloudModal::ConnectICloudModal(CalendarModel& model, const QString& username, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
    , m_username(new TolvaTextField(u"Apple ID"_s, username))
    , m_password(new TolvaLineEdit(u"App-specific password"_s))
    , m_errorLine(new ErrorLine)
    , m_connect(new TolvaButton(u"Connect"_s, TolvaButtonKind::primary))
    , m_fields(new QWidget)
{
    setObjectName(u"connectICloudModal"_s);
    m_username->editor()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhHiddenText | Qt::ImhNoPredictiveText);
    m_password->setObjectName(u"password"_s);
    auto* passwordBox = new TolvaFieldBox(m_password);

    // Both fields and the hint sit in m_fields, so refresh() can lock them with one call. The
    // error line and the buttons stay outside it.
    auto* column = new QVBoxLayout(m_fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_username);
    column->addWidget(passwordBox);
    column->addWidget(new ConnectICloudHint(
        u"Make an app-specific password at account.apple.com"_s, QUrl(QString::fromUtf8(vendorAccountPage))));
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    contentColumn->addWidget(m_fields);
    contentColumn->addWidget(m_errorLine);

    auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary);
    // Cancel stays usable during a request. It hides the modal but does not stop the coroutine,
    // which runs on to its end.
    connect(cancel, &TolvaButton::clicked, this, [] { WindowModal::shared().hide(); });
    connect(m_connect, &TolvaButton::clicked, this, [this] { connectAccount(); });
    auto* card = new TolvaModal(u"Connect iCloud"_s, std::nullopt, false, std::nullopt, content, { cancel, m_connect });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    // Return in the Apple ID moves on to the password; in the password it connects.
    connect(m_username->editor(), &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { connectAccount(); });
    // textEdited fires for the user's typing, not for setText() from code, so code that fills a
    // field does not update the Connect button by this route.
    connect(m_username, &TolvaTextField::textEdited, this, [this] { refresh(); });
    connect(m_password, &QLineEdit::textEdited, this, [this] { refresh(); });

    // With a username passed in, typing starts in the password; without one it starts in the Apple
    // ID.
    QWidget* first = username.isEmpty() ? static_cast<QWidget*>(m_username->editor()) : m_password;
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(first);
    // A zero timer waits for the event loop, so the focus is set after the code that is building
    // and showing the modal has returned.
    QTimer::singleShot(0, first, [first = QPointer<QWidget>(first)] {
        if (first)
            first->setFocus(Qt::OtherFocusReason);
    });
    refresh();
    // The account is the server's shown now: a change of server takes the
    // modal down, and nothing typed into it reaches the next one.
    QPointer<ConnectICloudModal> self(this);
    // The callback can fire after this modal has been deleted or replaced, hence the weak pointer
    // and the test that the content on show is this modal or a widget around it.
    model.scope().whenEnded([self] {
        QWidget* content = WindowModal::shared().content();
        if (self && content && (content == self || content->isAncestorOf(self)))
            WindowModal::shared().hide();
    });
}

ConnectICloudModal::~ConnectICloudModal()
{
    // Nothing of the password outlives the modal.
    m_password->clear();
}

bool ConnectICloudModal::ready() const
{
    return settingschoices::icloudReady(m_username->text(), m_password->text(), m_busy);
}

// Return in the password field calls this directly, past the disabled button, so readiness has to
// be tested here as well.
void ConnectICloudModal::connectAccount()
{
    if (!ready())
        return;
    // The state is set before the coroutine starts, because a QCoro task runs at once up to its
    // first wait. With the model gone, the callback clears m_busy before connectICloudRun() even
    // returns; setting the flag afterwards would lock the form for good.
    m_busy = true;
    m_failure.reset();
    refresh();
    QPointer<ConnectICloudModal> self(this);
    connectICloudRun(self, m_model, m_username->text(), m_password->text(), [self](std::optional<QString> failure) {
        if (!self)
            return;
        // On success m_busy stays true, so the form remains locked while the modal goes and no
        // second request can start from it.
        if (!failure) {
            // Only this modal goes: another one put up meanwhile stays.
            if (WindowModal::shared().content() && WindowModal::shared().content()->isAncestorOf(self))
                WindowModal::shared().hide();
            else if (WindowModal::shared().content() == self)
                WindowModal::shared().hide();
            return;
        }
        self->m_failure = failure;
        self->m_busy = false;
        self->refresh();
    });
}

void ConnectICloudModal::refresh()
{
    m_fields->setEnabled(!m_busy);
    m_connect->setText(m_busy ? u"Connecting\u2026"_s : u"Connect"_s);
    m_connect->setEnabled(ready());
    m_errorLine->setText(m_failure);
}
