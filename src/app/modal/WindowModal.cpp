/*
 * Keeps one overlay panel on the main window and swaps the content inside it when another modal
 * comes. `present` builds the panel, or, if one exists, answers the old question, cancels a
 * pending close and hands the new content to the morph. `hide` starts the fade and schedules
 * `close`, which deletes the panel; `m_closing` marks the time between. A question is a coroutine
 * waiting on a `ModalQuestion`: its buttons, the back action and `m_dismissed` all lead to
 * `finish`, whose queued signal resumes the caller.
 */
#include "app/modal/WindowModal.h"

#include "model/core/CalendarModel.h"

#include "ui/controls/TolvaButton.h"
#include "ui/controls/TolvaLineEdit.h"
#include "ui/controls/TolvaTextField.h"
#include "ui/modal/TolvaModal.h"
#include "ui/modal/TolvaModalBackdrop.h"
#include "ui/modal/TolvaModalBody.h"
#include "ui/modal/TolvaModalMorph.h"
#include "ui/modal/WindowPicture.h"
#include "ui/style/FrameClock.h"
#include "ui/style/Motion.h"
#include "ui/style/TolvaFont.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The overlay: the backdrop over the whole window, keeping Tab inside itself.
class ModalPanel : public TolvaModalBackdrop {
public:
    using TolvaModalBackdrop::TolvaModalBackdrop;

protected:
    bool focusNextPrevChild(bool next) override
    {
        // The candidates are gathered anew on each Tab, so a card swapped in, or a button disabled
        // meanwhile, needs no upkeep here.
        QList<QWidget*> chain;
        for (QWidget* widget : findChildren<QWidget*>())
            if (widget->isVisibleTo(this) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                chain.append(widget);
        // True tells Qt that the key was dealt with; false would let the focus move on to the
        // window beneath.
        if (chain.isEmpty())
            return true;
        const qsizetype at = chain.indexOf(QApplication::focusWidget());
        const qsizetype count = chain.size();
        // Adding `count - 1` is a step back that stays positive under the modulo: of three
        // widgets, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0. When the
        // focus is on none of them, Tab starts at the first and Backtab at the last.
        const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
        chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

QWidget* mainWindow()
{
    // The window is found by its object name; null when no top-level widget bears it, which
    // `present` turns into a refusal.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"main"_s)
            return widget;
    return nullptr;
}

TolvaButtonKind lookOf(ModalButtonKind kind)
{
    switch (kind) {
    case ModalButtonKind::primary:
        return TolvaButtonKind::primary;
    case ModalButtonKind::destructive:
        return TolvaButtonKind::destructive;
    case ModalButtonKind::secondary:
        break;
    }
    return TolvaButtonKind::secondary;
}

// Returns the pointer by reference, so that `shared` can fill it and `resetShared` can empty it.
WindowModal*& instance()
{
    static WindowModal* modal = nullptr;
    return modal;
}

} // namespace

/// One question on screen: answers once, then never again.
class ModalQuestion : public QObject {
    Q_OBJECT

public:
    bool done = false;
    std::optional<int> answer;

    void finish(std::optional<int> index)
    {
        if (done)
            return;
        // Set before `hide`, because `hide` runs the dismissed callback, which comes back here
        // with none. The flag makes that second call return, so the index given first stands.
        done = true;
        answer = index;
        WindowModal::shared().hide();
        // The caller resumes from the event loop, not inside whatever ended the question.
        QMetaObject::invokeMethod(
            this, [this, index] { Q_EMIT answered(index); }, Qt::QueuedConnection);
    }

Q_SIGNALS:
    void answered(std::optional<int> index);
};

// The question card: a modal card with the title, subtitle, message and a row
// of buttons; Return presses the default button only.
class AskCard : public TolvaModal {
public:
    AskCard(const QString& title, const std::optional<QString>& subtitle, const std::optional<QString>& message,
        bool centred, double width, const QList<ModalButton>& buttons, std::function<void(int)> answer)
        : TolvaModal(title, subtitle, centred, width, message ? new TolvaModalBody(*message) : nullptr,
            makeButtons(buttons, answer))
        , questionTitle(title)
        , questionButtons(buttons)
    {
        // Lets `focusContent` give the card itself the keys. The shortcuts below work only while
        // the focus is on the card or inside it.
        setFocusPolicy(Qt::StrongFocus);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (!buttons[i].isDefault)
                continue;
            // Return and the keypad's Enter are separate keys in Qt, so each needs its own
            // shortcut.
            for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
                auto* shortcut = new QShortcut(key, this);
                shortcut->setContext(Qt::WidgetWithChildrenShortcut);
                const int index = int(i);
                connect(shortcut, &QShortcut::activated, this, [answer, index] { answer(index); });
            }
            // The first default button takes the keys. A second shortcut for the same key would be
            // ambiguous, and Qt would then activate neither.
            break;
        }
    }

    const QString questionTitle;
    const QList<ModalButton> questionButtons;

private:
    // Static because it runs while the base class is being constructed, before the card's own
    // members exist. A button's place in the list is the answer it gives.
    static QList<QWidget*> makeButtons(const QList<ModalButton>& buttons, const std::function<void(int)>& answer)
    {
        QList<QWidget*> made;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            auto* button = new TolvaButton(buttons[i].title, lookOf(buttons[i].kind));
            const int index = int(i);
            QObject::connect(button, &TolvaButton::clicked, button, [answer, index] { answer(index); });
            made.append(button);
        }
        return made;
    }
};

namespace {

// The card that asks for a line of text: its message, the field, "Cancel"
// and the confirming button. Its focus goes to the field.
class TextCard : public TolvaModal {
public:
    TextCard(const QString& title, const std::optional<QString>& message, TolvaTextField* field, const QString& confirm,
        const std::function<void(int)>& answer)
        : TolvaModal(title, std::nullopt, false, std::nullopt, content(message, field), buttons(confirm, answer))
    {
        setFocusPolicy(Qt::StrongFocus);
        // Focus given to the card lands in the editor, so `focusContent` needs to know nothing
        // about text fields.
        setFocusProxy(field->editor());
        field->editor()->selectAll();
        // Return in the field, or anywhere on the card, confirms.
        QObject::connect(field->editor(), &QLineEdit::returnPressed, this, [answer] { answer(1); });
        // Pressing Return may reach `answer` by the editor's signal or by the shortcut; should
        // both fire, `finish` ignores the second.
        for (const QKeySequence& key : { QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter) }) {
            auto* shortcut = new QShortcut(key, this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(shortcut, &QShortcut::activated, this, [answer] { answer(1); });
        }
    }

private:
    static QWidget* content(const std::optional<QString>& message, TolvaTextField* field)
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        if (message)
            layout->addWidget(new TolvaModalBody(*message));
        layout->addWidget(field);
        return content;
    }

    // Cancel answers 0 and the confirming button 1; `askText` takes the text for 1 alone.
    static QList<QWidget*> buttons(const QString& confirm, const std::function<void(int)>& answer)
    {
        auto* cancel = new TolvaButton(u"Cancel"_s, TolvaButtonKind::secondary);
        auto* done = new TolvaButton(confirm, TolvaButtonKind::primary);
        QObject::connect(cancel, &TolvaButton::clicked, cancel, [answer] { answer(0); });
        QObject::connect(done, &TolvaButton::clicked, done, [answer] { answer(1); });
        return { cancel, done };
    }
};

} // namespace

WindowModal& WindowModal::shared()
{
    if (!instance())
        instance() = new WindowModal;
    return *instance();
}

void WindowModal::resetShared()
{
    WindowModal* modal = std::exchange(instance(), nullptr);
    if (!modal)
        return;
    // A question still waiting is answered with none before the modal goes, so that its caller is
    // not left suspended.
    if (modal->m_dismissed)
        std::exchange(modal->m_dismissed, {})();
    delete modal;
}

WindowModal::WindowModal()
{
    // One shot: each `close` starts the wait afresh, and its end hides the picture.
    m_pictureKept.setSingleShot(true);
    m_pictureKept.setInterval(pictureKept);
    connect(&m_pictureKept, &QTimer::timeout, this, &WindowModal::dropPicture);
}

void WindowModal::placePicture(QWidget* window)
{
    // A wait left over from the previous modal must not run on under this one.
    m_pictureKept.stop();
    // The picture belongs to the window it was made for. Deleting it empties the `QPointer`, so
    // the next check makes a new one for this window.
    if (m_picture && m_picture->parentWidget() != window)
        delete m_picture.data();
    if (!m_picture)
        m_picture = new WindowPicture(window);
    m_picture->show();
}

void WindowModal::prepare(QWidget* window)
{
    if (!window)
        return;
    // While a panel is up, its picture is left alone even if it belongs to another window, since
    // the panel is drawing from it.
    if (m_picture && m_picture->parentWidget() != window && !m_panel)
        delete m_picture.data();
    if (!m_picture) {
        m_picture = new WindowPicture(window);
        m_picture->hide();
    }
    m_picture->prepare();
}

void WindowModal::dropPicture()
{
    m_pictureKept.stop();
    // With a panel present, even one fading out, the picture is still in use and stays.
    if (m_picture && !m_panel)
        m_picture->hide();
}

WindowModal::~WindowModal()
{
    // The scheduled close is dropped first. Panel and picture are children of the window and may
    // have gone with it; their `QPointer`s are then null, and deleting null does nothing.
    FrameClock::shared().cancel(m_closing);
    delete m_panel.data();
    delete m_picture.data();
}

bool WindowModal::show(const ServerScope& scope, std::function<void()> back, QWidget* content)
{
    if (scope.ended()) {
        // `show` owns the content from the moment it is called, so a refusal has to delete it too;
        // `present` does the same when it finds no window.
        delete content;
        return false;
    }
    if (!present(scope.model(), std::move(back), content))
        return false;
    // The card goes with its scope, unless another has replaced it by then.
    QPointer<WindowModal> self = this;
    // `present` has just raised `m_version`, so the captured number names this card. If it is 4
    // and another card has since made it 5, the end of this scope leaves the newer card alone.
    scope.whenEnded([self, version = m_version] {
        if (self && self->m_version == version)
            self->hide();
    });
    return true;
}

bool WindowModal::present(CalendarModel* model, std::function<void()> back, QWidget* content)
{
    if (!back)
        back = [] {};
    if (m_panel) {
        // The callback is taken out before it is called, so the `hide` that it leads to finds none
        // and cannot run it again.
        std::function<void()> dismissed = std::exchange(m_dismissed, {});
        // Answering the old question calls `hide`; this flag makes that call return before it
        // starts to fade the panel that is about to be reused.
        m_replacing = true;
        if (dismissed)
            dismissed();
        m_replacing = false;
        // If the panel was on its way out, its scheduled `close` would otherwise delete it
        // together with the new content.
        FrameClock::shared().cancel(std::exchange(m_closing, 0));
        m_back = back;
        // Undoes what `hide` set, or clicks would pass through the new card.
        m_panel->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        ++m_version;
        m_shown = true;
        m_morph->setContent(content, m_version, Motion::crossFade());
        m_panel->setPresented(true);
        m_panel->raise();
        followModel(model);
        focusContent();
        return true;
    }
    QWidget* window = mainWindow();
    if (!window) {
        delete content;
        return false;
    }
    m_back = back;
    m_shown = true;
    QWidget* focused = QApplication::focusWidget();
    // Noted before the panel takes the focus, and only for a widget of this window. A replacement
    // does not note it again, so `hide` still returns the keys to where they were before the first
    // card.
    m_returnFocus = focused && focused->window() == window ? focused : nullptr;
    m_morph = new TolvaModalMorph(content, ++m_version);
    auto* panel = new ModalPanel(m_morph, true, window);
    m_panel = panel;
    // While the modal moves, the window beneath is drawn from a picture of it,
    // kept by the window from one modal to the next.
    placePicture(window);
    m_picture->stackUnder(panel);
    panel->setStandIn(m_picture);
    // Comes after `placePicture`, because the connection made there captures the current picture.
    followModel(model);
    connect(panel, &TolvaModalBackdrop::back, this, [this] { goBack(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { goBack(); });
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setGeometry(window->rect());
    panel->raise();
    panel->show();
    focusContent();
    return true;
}

void WindowModal::followModel(CalendarModel* model)
{
    // A question from `ask` brings no model. A model already followed is skipped, so that one
    // change does not renew the picture twice.
    if (!model || !m_panel || m_followed.contains(model))
        return;
    m_followed.append(model);
    // What the window shows beneath follows the model: a change there renews the picture of it.
    QPointer<WindowPicture> picture = m_picture;
    // The panel is the connection's context, so the connection ends when `close` deletes the
    // panel.
    connect(model, &CalendarModel::changed, m_panel, [picture] {
        if (picture)
            picture->invalidate();
    });
}

// Content that takes no focus leaves it to the panel. One of the two must have it, since the
// Escape shortcut and the Tab loop work only from inside the panel.
void WindowModal::focusContent()
{
    QWidget* content = m_morph ? m_morph->content() : nullptr;
    if (content && content->focusPolicy() != Qt::NoFocus)
        content->setFocus(Qt::PopupFocusReason);
    else if (m_panel)
        m_panel->setFocus(Qt::PopupFocusReason);
}

void WindowModal::takeDown()
{
    hide();
}

void WindowModal::hide()
{
    // For an open question this leads through `finish` to a nested `hide`, which finds no callback
    // left and does the whole takedown. Back here `m_closing` is then set, and the check below
    // ends the outer call.
    if (std::function<void()> dismissed = std::exchange(m_dismissed, {}))
        dismissed();
    if (m_replacing || !m_panel || m_closing)
        return;
    // Escape during the fade must not run the back action a second time.
    m_back = [] {};
    // Clicks reach the window beneath as soon as the fade begins.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // The keys go back where they were before the modal came.
    if (m_returnFocus)
        m_returnFocus->setFocus(Qt::PopupFocusReason);
    else if (QWidget* focused = QApplication::focusWidget(); focused && m_panel->isAncestorOf(focused))
        focused->clearFocus();
    m_shown = false;
    m_panel->setPresented(false);
    QPointer<WindowModal> self = this;
    // The extra 0.03 seconds let the fade finish before the panel is deleted. `present` may cancel
    // this in the meantime.
    m_closing = FrameClock::shared().schedule(Motion::modalOutSeconds + 0.03, [self] {
        if (self)
            self->close();
    });
}

void WindowModal::close()
{
    m_closing = 0;
    if (!m_panel)
        return;
    delete m_panel.data();
    // A plain pointer, unlike `m_panel`, so it does not clear itself when the panel goes.
    m_morph = nullptr;
    // The connections went with the panel. If the list stayed, `followModel` would skip these
    // models for the next one.
    m_followed.clear();
    // The picture follows the window a while longer, for a modal that comes soon after.
    m_pictureKept.start();
}

void WindowModal::goBack()
{
    // Called through a copy, because the action may call `hide` or `show`, which assign `m_back`
    // while it is still running.
    if (std::function<void()> back = m_back)
        back();
}

WindowModal::State WindowModal::state() const
{
    if (!m_panel)
        return State::Closed;
    return m_closing ? State::Closing : State::Open;
}

bool WindowModal::isUp(const QWidget* window) const
{
    // A modal that is fading out no longer counts as up, though its panel still exists.
    if (!m_panel || m_closing)
        return false;
    return !window || m_panel->window() == window->window();
}

QWidget* WindowModal::content() const
{
    return m_morph ? m_morph->content() : nullptr;
}

QWidget* WindowModal::overlay() const
{
    return m_panel;
}

TolvaModalBackdrop* WindowModal::backdrop() const
{
    return m_panel;
}

WindowPicture* WindowModal::picture() const
{
    return m_picture;
}

QString WindowModal::questionTitle() const
{
    // `AskCard` has no `Q_OBJECT`, so `qobject_cast` cannot tell it apart. Other content, or none,
    // gives an empty title.
    const auto* card = dynamic_cast<const AskCard*>(content());
    return card ? card->questionTitle : QString();
}

QList<ModalButton> WindowModal::questionButtons() const
{
    const auto* card = dynamic_cast<const AskCard*>(content());
    return card ? card->questionButtons : QList<ModalButton>();
}

void WindowModal::pressButton(int index)
{
    auto* card = dynamic_cast<AskCard*>(content());
    // An index outside the row, or content that is no question card, is ignored.
    if (!card || index < 0 || index >= card->buttons().size())
        return;
    if (auto* button = qobject_cast<TolvaButton*>(card->buttons()[index]))
        button->click();
}

// Titles 40.2 and 60 wide give max(41 + 20, 72) = 72 and 80; with 30 around and one gap of 7 that
// is 189, so the minimum wins: 273 centred, 351 otherwise. Three titles of 100.4 give 3 × 121 + 30
// + 14 = 407, which is kept.
double WindowModal::width(const QList<ModalButton>& buttons, bool centred, const Measure& measure)
{
    const QFontMetricsF metrics(TolvaFont::button());
    double sum = 30;
    for (const ModalButton& button : buttons) {
        const double title = measure ? measure(button.title) : metrics.horizontalAdvance(button.title);
        sum += std::max(std::ceil(title) + 20, 72.0);
    }
    // Without buttons the number of gaps would come out as -1 and take 7 off.
    if (!buttons.isEmpty())
        sum += 7 * double(buttons.size() - 1);
    return std::max(sum, centred ? 273.0 : 351.0);
}

QCoro::Task<std::optional<int>> WindowModal::ask(QString title, std::optional<QString> subtitle,
    std::optional<QString> message, bool centred, QList<ModalButton> buttons)
{
    // Held weakly, because callbacks kept by the card and the modal can outlive the question;
    // `finish` then does nothing.
    QPointer<ModalQuestion> question = new ModalQuestion;
    auto finish = [question](std::optional<int> index) {
        if (question)
            question->finish(index);
    };
    const double cardWidth = width(buttons, centred);
    auto* card = new AskCard(title, subtitle, message, centred, cardWidth, buttons, finish);
    if (!present(
            nullptr, [finish] { finish(std::nullopt); }, card)) {
        delete question.data();
        co_return std::nullopt;
    }
    // Set only once the card is up: `present` runs and clears whatever callback it finds, so
    // setting it earlier would dismiss this very question.
    setDismissed([finish] { finish(std::nullopt); });
    std::optional<int> answer;
    if (question) {
        QCoro::Task<std::optional<int>> hearing = qCoro(question.data(), &ModalQuestion::answered);
        const auto heard = co_await std::move(hearing);
        answer = heard;
    }
    // Deleted later rather than here, since the coroutine may be resumed from inside the
    // question's own signal.
    if (question)
        question->deleteLater();
    co_return answer;
}

QCoro::Task<std::optional<QString>> WindowModal::askText(ServerScope scope, QString title,
    std::optional<QString> message, QString placeholder, QString text, QString confirm)
{
    QPointer<ModalQuestion> question = new ModalQuestion;
    auto finish = [question](std::optional<int> index) {
        if (question)
            question->finish(index);
    };
    // The text is read when the answer is given: the card is gone by the time the caller resumes.
    auto typed = std::make_shared<QString>(text);
    auto* field = new TolvaTextField(placeholder, text);
    const auto answer = [finish, typed, field = QPointer<TolvaTextField>(field)](std::optional<int> index) {
        // The text is copied only on confirmation, while the field still exists. Escape and
        // dismissal go straight to `finish` and leave it unread.
        if (field && index == 1)
            *typed = field->text();
        finish(index);
    };
    auto* card = new TextCard(title, message, field, confirm, answer);
    if (!show(
            scope, [finish] { finish(std::nullopt); }, card)) {
        delete question.data();
        co_return std::nullopt;
    }
    setDismissed([finish] { finish(std::nullopt); });
    std::optional<int> chosen;
    if (question) {
        QCoro::Task<std::optional<int>> hearing = qCoro(question.data(), &ModalQuestion::answered);
        const auto heard = co_await std::move(hearing);
        chosen = heard;
    }
    if (question)
        question->deleteLater();
    // None differs from 1 as well, so this covers cancelling and dismissal alike. The scope is
    // checked again because the answer arrives through the event loop, and the scope can end
    // between the click and this line.
    if (chosen != 1 || scope.ended())
        co_return std::nullopt;
    co_return QString(*typed);
}

#include "WindowModal.moc"
