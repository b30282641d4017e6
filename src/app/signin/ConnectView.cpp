/*
 * Shows the sign-in steps held by a ConnectController and sends typing and presses back to it. The
 * constructor builds a lasting frame once: scroll area, card, title, error line and three empty
 * layouts for rows, buttons and links. rebuildStep fills the rows and links for one step, while
 * refresh, run on the controller's changed signal, either rebuilds or only updates texts, error
 * and buttons. Input goes the other way: edits call setText on the controller, and buttons, links
 * and Return call its actions. The lists of fields and buttons must keep the same order as the
 * state they are matched with by index.
 */
#include "app/signin/ConnectView.h"

#include "app/signin/ConnectCard.h"
#include "app/signin/ConnectField.h"
#include "app/signin/SignInButton.h"
#include "app/signin/SignInPalette.h"
#include "app/signin/SignInRow.h"
#include "app/signin/TextLink.h"
#include "base/RGB.h"
#include "model/core/CalendarModel.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/Animation.h"
#include "ui/style/Color.h"
#include "ui/style/TextInk.h"
#include "ui/style/Theme.h"
#include "ui/style/TolvaFont.h"
#include "ui/style/TolvaPalette.h"
#include "ui/style/ViewEffect.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFormWidth = 198;
constexpr double kSelfHostedSeconds = 0.15;

// Empties a layout but leaves the layout itself in place for new content. Widgets are hidden at
// once and deleted on a later turn of the event loop, since a clicked link or button may still be
// emitting the signal that led here. A nested layout is its own layout item, so deleting the item
// frees it after its content is gone; a widget's item doesn't own the widget.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

// Shared by rebuildStep and refresh: the address field and the address text must be present under
// the same condition, or every later text would land one field off.
bool showsServerRow(const ConnectStep& step)
{
    return std::holds_alternative<connectstep::SignIn>(step) || std::holds_alternative<connectstep::Key>(step)
        || std::holds_alternative<connectstep::SignUp>(step);
}

} // namespace

// Builds the parts that outlast a step. The controller is a child of the view and so lives as long
// as it does. Later changes only swap what is in m_rows, m_buttonRow and m_linkColumn.
ConnectView::ConnectView(CalendarModel* model, bool inSheet, QWidget* parent)
    : QWidget(parent)
    , m_controller(new ConnectController(model, inSheet, this))
    , m_inSheet(inSheet)
{
    m_controller->setWindow(this);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page grow to the viewport's size, which gives the stretches around the card room to
    // work; a page that needs more height than that scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    // The card's own widget leaves room for its shadow, which counts towards these.
    const int vertical = std::max(0, (inSheet ? 24 : 48) - ConnectCard::margin());
    pageLayout->setContentsMargins(0, vertical, 0, vertical);
    // With a stretch above and below, the card is centred in the full window. A sheet gets only
    // the one below, so its card stays at the top.
    if (!inSheet)
        pageLayout->addStretch(1);
    auto* across = new QHBoxLayout;
    across->addStretch(1);
    m_card = new ConnectCard(page);
    across->addWidget(m_card);
    across->addStretch(1);
    pageLayout->addLayout(across);
    pageLayout->addStretch(1);
    m_scroll->setWidget(page);
    // Taking the page turns its background filling on; the backdrop must show through.
    page->setAutoFillBackground(false);

    // The card: title, form block, "or", links; 41 in from the sides, 32 from top and bottom.
    // The card widget's own margins hold the room for the shadow. A strut
    // keeps the card at its least height; taller content makes it taller.
    auto* strut = new QHBoxLayout(m_card);
    strut->setContentsMargins(41, 32, 41, 32);
    strut->setSpacing(0);
    // A zero-width spacer beside the content sets the height: minimumHeight - 64 here plus the 32
    // above and 32 below gives minimumHeight again. Change the margins and this sum together.
    strut->addSpacerItem(
        new QSpacerItem(0, ConnectCard::minimumHeight - 2 * 32, QSizePolicy::Fixed, QSizePolicy::Fixed));
    auto* card = new QVBoxLayout;
    strut->addLayout(card, 1);
    card->setSpacing(15);
    card->addStretch(1);
    auto* title = new TolvaLabel(
        u"Tolva"_s, TolvaFont::heading1(),
        [](const TolvaPalette& palette) { return SignInPalette(palette.dark()).title(); }, TolvaLabel::Lines::OneWhole,
        m_card);
    title->setAlignment(Qt::AlignCenter);
    card->addWidget(title, 0, Qt::AlignHCenter);
    card->addSpacing(35);

    auto* form = new QWidget(m_card);
    form->setFixedWidth(kFormWidth);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(9);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(15);
    formLayout->addLayout(m_rows);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(7);
    formLayout->addLayout(m_buttonRow);
    // Made once and kept hidden; refresh shows it when the state has an error. The form's fixed
    // width makes a long message wrap instead of widening the card.
    m_error = new TolvaLabel(
        QString(), TolvaFont::label(), [](const TolvaPalette& palette) { return dangerText(palette.dark()); },
        TolvaLabel::Lines::Wrapped, form);
    m_error->hide();
    formLayout->addWidget(m_error);
    card->addWidget(form, 0, Qt::AlignHCenter);

    m_or = new TolvaLabel(
        u"or"_s, TolvaFont::label(), [](const TolvaPalette& palette) { return SignInPalette(palette.dark()).orLine(); },
        TolvaLabel::Lines::OneWhole, m_card);
    // The word between the two ways in is dimmed on purpose, as the lines beside it.
    TextInk::setDimmed(m_or, true);
    card->addWidget(m_or, 0, Qt::AlignHCenter);
    m_linkColumn = new QVBoxLayout;
    m_linkColumn->setSpacing(5);
    card->addLayout(m_linkColumn);
    card->addStretch(1);

    if (inSheet) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Escape works while the focus is in this view or one of its children, and leaves the rest
        // of the window alone.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(escape, &QShortcut::activated, m_controller, &ConnectController::cancel);
    }

    QObject::connect(m_controller, &ConnectController::changed, this, &ConnectView::refresh);
    rebuildStep();
}

ConnectView::~ConnectView() = default;

// Spontaneous show events come from the window system, such as restoring a minimised window, and
// must not start the flow over. The rebuild is called outright because refresh would only rebuild
// if the step or the self-hosted flag had changed.
void ConnectView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_controller->isShowing()) {
        m_controller->show();
        rebuildStep();
    }
}

// Counterpart of showEvent: minimising the window sends a spontaneous event and leaves the
// controller open, while hiding the view from the program closes it.
void ConnectView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_controller->close();
}

void ConnectView::paintEvent(QPaintEvent*)
{
    // In the sheet the page has the design system's ground; the full window
    // shows what lies behind it (the sign-in background).
    if (!m_inSheet)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), TolvaPalette::of(this).ground());
}

// ---- Building the step ----

ConnectField* ConnectView::addField(const QString& label, const std::optional<QString>& caption,
    const QString& placeholder, bool secure, ConnectController::Text text, std::function<void()> submit)
{
    QPointer<ConnectView> self(this);
    auto* field = new ConnectField(
        placeholder, secure, submit ? std::move(submit) : [self] {
            if (self)
                self->pressDefault();
        });
    ConnectController* controller = m_controller;
    field->setText(controller->state().*text);
    // textEdited is emitted for the user's edits but not for setText, so filling a field from the
    // state doesn't come back as an edit.
    QObject::connect(field, &QLineEdit::textEdited, controller,
        [controller, text](const QString& value) { controller->setText(text, value); });
    auto* row = new SignInRow(label, caption, field);
    m_rows->addWidget(row);
    m_fields.append(field);
    return field;
}

void ConnectView::addLink(const QString& title, std::function<void()> action)
{
    auto* link = new TextLink(title, m_card);
    QObject::connect(link, &QAbstractButton::clicked, this, std::move(action));
    m_linkColumn->addWidget(link, 0, Qt::AlignHCenter);
    m_links.append(link);
}

// Replaces the rows and links with those of the current step, then lets refresh fill in the rest.
// The order of the addField calls in each branch must match the order of texts in refresh.
void ConnectView::rebuildStep()
{
    const ConnectState& state = m_controller->state();
    // Recorded before anything else, so that the refresh at the end finds the step already built
    // and doesn't call back into here.
    m_builtStep = state.step;
    m_builtSelfHosted = state.selfHosted;
    clearLayout(m_rows);
    clearLayout(m_linkColumn);
    // The old widgets wait for their deletion, and these lists hold plain pointers that would
    // dangle afterwards.
    m_fields.clear();
    m_links.clear();
    // Cleared by hand: a QPointer becomes null only when its object is destroyed, and the old row
    // still exists until the event loop runs again.
    m_serverRow = nullptr;
    m_adminKeyLink = nullptr;
    ConnectController* c = m_controller;

    if (showsServerRow(state.step) && state.selfHosted) {
        ConnectField* server
            = addField(u"Server"_s, std::nullopt, u"calendar.example.com"_s, false, &ConnectState::address, {});
        m_serverRow = server->parentWidget();
    }

    std::visit(
        [&](const auto& step) {
            using S = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<S, connectstep::SignIn>) {
                addField(u"Username/Email"_s, std::nullopt, {}, false, &ConnectState::login, {});
                // The last field of a step calls the controller's action directly on Return,
                // without the check for an enabled button that pressDefault makes for the fields
                // above it.
                addField(u"Password"_s, std::nullopt, {}, true, &ConnectState::password, [c] { c->logIn(); });
                addLink(u"Sign Up"_s, [c] { c->go(connectstep::SignUp {}); });
                addLink(u"Self-Hosted"_s, [c] { c->toggleSelfHosted(); });
                if (state.selfHosted) {
                    addLink(u"Admin Key"_s, [c] { c->go(connectstep::Key {}); });
                    // Relies on addLink having just appended this link; another addLink in between
                    // would make the wrong one fade.
                    m_adminKeyLink = m_links.last();
                }
            } else if constexpr (std::is_same_v<S, connectstep::Key>) {
                addField(u"Admin Key"_s, std::nullopt, {}, true, &ConnectState::key, [c] { c->connect(); });
                addLink(u"Back"_s, [c] { c->go(connectstep::SignIn {}); });
            } else if constexpr (std::is_same_v<S, connectstep::SignUp>) {
                addField(u"Invite Code"_s, std::nullopt, {}, false, &ConnectState::invite, {});
                addField(u"Username"_s, std::nullopt, {}, false, &ConnectState::username, {});
                addField(u"Email"_s, std::nullopt, {}, false, &ConnectState::email, {});
                addField(u"Password"_s, u"At least 10 characters"_s, {}, true, &ConnectState::newPassword,
                    [c] { c->signUp(); });
                addLink(u"Sign In"_s, [c] { c->go(connectstep::SignIn {}); });
                addLink(u"Self-Hosted"_s, [c] { c->toggleSelfHosted(); });
            } else if constexpr (std::is_same_v<S, connectstep::Verify>) {
                addField(
                    u"Code"_s, u"Sent to "_s + step.address, {}, false, &ConnectState::emailCode, [c] { c->verify(); });
                // The link outlives this visit, and `step` refers into the controller's live
                // state, which may change by the time of the click. The lambda therefore holds its
                // own copy, as it does for the connection below.
                const QString address = step.address;
                addLink(u"Send Again"_s, [c, address] { c->resend(address); });
                addLink(u"Back"_s, [c] { c->go(connectstep::SignIn {}); });
            } else if constexpr (std::is_same_v<S, connectstep::Username>) {
                addField(u"Username"_s, u"Signing in with "_s + step.email, {}, false, &ConnectState::username,
                    [c] { c->finishGoogleSignup(); });
                addLink(u"Back"_s, [c] { c->go(connectstep::SignUp {}); });
            } else {
                auto* sentence = new TolvaLabel(
                    u"Connect Google Calendar now, or later in Settings."_s, TolvaFont::label(),
                    [](const TolvaPalette& palette) { return SignInPalette(palette.dark()).label(); },
                    TolvaLabel::Lines::Wrapped);
                m_rows->addWidget(sentence);
                const Connection connection = step.connection;
                addLink(u"Skip"_s, [c, connection] { c->use(connection); });
            }
        },
        state.step);
    if (m_inSheet)
        addLink(u"Cancel"_s, [c] { c->cancel(); });
    m_or->setVisible(std::holds_alternative<connectstep::SignIn>(state.step)
        || std::holds_alternative<connectstep::SignUp>(state.step));
    // Makes refreshButtons see a different shape and build new buttons for this step. Should the
    // new row be empty, its check of m_buttons still notices the old ones.
    m_buttonValues.clear();
    refresh();
}

// Works on the widgets that rebuildStep has just made, so it must run after it. When self-hosting
// is switched off both pointers are null and nothing fades; on the sign-up step only the server
// row does.
void ConnectView::fadeServerRow(bool animated)
{
    // The row and the "Admin Key" link fade in with the card's ease-out.
    QList<QWidget*> fading;
    if (m_serverRow)
        fading.append(m_serverRow.data());
    if (m_adminKeyLink)
        fading.append(m_adminKeyLink.data());
    if (fading.isEmpty())
        return;
    // Set before the animation starts, so the new widgets don't appear at full opacity first.
    for (QWidget* widget : fading)
        ViewEffect::on(widget)->setOpacity(animated ? 0 : 1);
    if (!animated)
        return;
    m_serverFade.jumpTo(0);
    QPointer<ConnectView> self(this);
    m_serverFade.animateTo(1, Animation::easeOut(kSelfHostedSeconds), [self] {
        if (!self)
            return;
        // The members are read again here instead of capturing `fading`, because a rebuild during
        // the fade can replace or remove either widget.
        for (QWidget* widget :
            { static_cast<QWidget*>(self->m_serverRow.data()), static_cast<QWidget*>(self->m_adminKeyLink.data()) }) {
            if (widget)
                ViewEffect::on(widget)->setOpacity(self->m_serverFade.value());
        }
    });
}

// ---- Following the state ----

void ConnectView::refresh()
{
    const ConnectState& state = m_controller->state();
    if (state.step != m_builtStep || state.selfHosted != m_builtSelfHosted) {
        // Must be worked out before rebuildStep, which overwrites m_builtStep. Only a switch of
        // self-hosting within the same step fades; moving between steps doesn't.
        const bool selfHostedOnly = state.step == m_builtStep;
        rebuildStep();
        if (selfHostedOnly)
            fadeServerRow(true);
        // rebuildStep has already called refresh for the new widgets, so there is nothing left to
        // update.
        return;
    }
    // Fields show the state without disturbing the one being typed in.
    const QList<QString> texts = [&] {
        QList<QString> list;
        if (showsServerRow(state.step) && state.selfHosted)
            list.append(state.address);
        std::visit(
            [&](const auto& step) {
                using S = std::decay_t<decltype(step)>;
                if constexpr (std::is_same_v<S, connectstep::SignIn>)
                    list << state.login << state.password;
                else if constexpr (std::is_same_v<S, connectstep::Key>)
                    list << state.key;
                else if constexpr (std::is_same_v<S, connectstep::SignUp>)
                    list << state.invite << state.username << state.email << state.newPassword;
                else if constexpr (std::is_same_v<S, connectstep::Verify>)
                    list << state.emailCode;
                else if constexpr (std::is_same_v<S, connectstep::Username>)
                    list << state.username;
            },
            state.step);
        return list;
    }();
    for (qsizetype i = 0; i < m_fields.size() && i < texts.size(); ++i)
        m_fields[i]->setTextKeepingCursor(texts[i]);

    m_error->setVisible(state.error.has_value());
    m_error->setText(state.error.value_or(QString()));
    refreshButtons();
}

// Two rows have the same shape when kinds and actions agree position by position. Then the button
// widgets stay and only title and enabled state are set; otherwise the row is built anew.
void ConnectView::refreshButtons()
{
    const QList<ConnectButtons::Button> wanted = ConnectButtons::row(m_controller->state(), m_controller->origin());
    const auto sameShape = [&] {
        // Both sizes are compared: rebuildStep empties m_buttonValues but not m_buttons, and the
        // loops below index all the lists by the same number.
        if (wanted.size() != m_buttonValues.size() || wanted.size() != m_buttons.size())
            return false;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            if (wanted[i].kind != m_buttonValues[i].kind || wanted[i].action != m_buttonValues[i].action)
                return false;
        }
        return true;
    }();
    if (!sameShape) {
        // Buttons go with the next turn: one of them may be the sender of the press being handled.
        clearLayout(m_buttonRow);
        m_buttons.clear();
        for (const ConnectButtons::Button& value : wanted) {
            SignInButton* button = value.kind == ConnectButtons::Kind::google
                ? new GoogleLetterButton(value.help, m_card)
                : new SignInButton(value.title, true, m_card);
            const ConnectButtons::Action action = value.action;
            QObject::connect(button, &QAbstractButton::clicked, this, [this, action] { run(action); });
            m_buttonRow->addWidget(button, 1);
            m_buttons.append(button);
        }
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        m_buttons[i]->setText(wanted[i].kind == ConnectButtons::Kind::google ? QString() : wanted[i].title);
        m_buttons[i]->setEnabled(wanted[i].enabled);
    }
    // Stored even when the shape is unchanged, because pressDefault decides by these values and
    // needs the latest enabled flags.
    m_buttonValues = wanted;
}

// Runs the first button that is primary, answers to Return and is enabled. If there is none,
// Return does nothing.
void ConnectView::pressDefault()
{
    for (qsizetype i = 0; i < m_buttonValues.size(); ++i) {
        const ConnectButtons::Button& value = m_buttonValues[i];
        if (value.kind == ConnectButtons::Kind::primary && value.returnKey && value.enabled) {
            run(value.action);
            return;
        }
    }
}

// Single place where a button's action becomes a controller call, both for clicks and for
// pressDefault.
void ConnectView::run(ConnectButtons::Action action)
{
    ConnectController* c = m_controller;
    const ConnectState& state = c->state();
    switch (action) {
    case ConnectButtons::Action::googleSignIn:
        c->signInWithGoogle(std::nullopt);
        break;
    case ConnectButtons::Action::googleSignUp:
        // Passes a value even when the invite field is blank, namely an empty string, whereas
        // sign-in passes none at all.
        c->signInWithGoogle(state.invite.trimmed());
        break;
    case ConnectButtons::Action::logIn:
        c->logIn();
        break;
    case ConnectButtons::Action::connect:
        c->connect();
        break;
    case ConnectButtons::Action::signUp:
        c->signUp();
        break;
    case ConnectButtons::Action::verify:
        c->verify();
        break;
    case ConnectButtons::Action::finishGoogleSignup:
        c->finishGoogleSignup();
        break;
    case ConnectButtons::Action::connectCalendar:
        // The connection exists only inside the calendar step; in any other step the press is
        // ignored.
        if (const auto* step = std::get_if<connectstep::Calendar>(&state.step))
            c->connectCalendar(step->connection);
        break;
    }
}
