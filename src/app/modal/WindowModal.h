#pragma once

#include "model/core/ModelHosts.h"
#include "model/core/ServerScope.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class CalendarModel;
class QWidget;
class TolvaModalBackdrop;
class TolvaModalMorph;
class WindowPicture;

/// The application's one in-window modal: a dimmed backdrop over the whole
/// window "main" with a card in its middle. Any view or command puts its
/// content there with `show`, swaps it for another (cross-faded) with another
/// `show`, and takes it down with `hide`. Only one modal exists at a time.
///
/// It is also the model's `Questions`: `ask`, `tell` and `askDelete` show a
/// question card and resume their caller with the answer; a question that is
/// dismissed, replaced, hidden by anyone or never shown answers none.
///
/// Everything it shows belongs to one server scope: a card or a question is
/// shown on the scope the user acted in and is taken down when that scope
/// ends (another server or account, a sign-out), so nothing answered in it
/// acts on the next server. Questions are asked through the scope
/// (`ServerScope::questionsOn(&WindowModal::shared())`), which also makes an
/// answer after the end throw `ScopeEnded`. Main thread only.
class WindowModal : public QObject, public Questions {
    Q_OBJECT

public:
    enum class State { Closed, Open, Closing };

    static WindowModal& shared();
    /// Takes every modal down at once and forgets it (tests).
    static void resetShared();

    /// Shows `content` (taking it over) as the modal of `scope`, with `back`
    /// run for Escape and a click on the dim; the modal is taken down when
    /// the scope ends. Replaces the content that is up, or on its way out,
    /// with a cross-fade. False, and nothing shown (`content` deleted), for a
    /// scope that has ended or without a window "main".
    bool show(const ServerScope& scope, std::function<void()> back, QWidget* content);
    /// Takes the modal down (animated); safe at any time and repeatedly.
    void hide();
    /// Readies what the first modal over `window` needs (the picture of the
    /// window beneath and its memory), so that modal's first frame is drawn
    /// in time. The window calls it once shown.
    void prepare(QWidget* window);

    /// Takes the question card down, as `hide` does.
    void takeDown() override;

    /// Asks for a line of text: a card with `title`, `message` when given, a
    /// text field showing `placeholder` while empty and starting with `text`
    /// (all of it selected, so typing replaces it), and the buttons "Cancel"
    /// and `confirm`, the default, which Return in the field presses too. The
    /// field has the keys from the start. The card belongs to `scope`. The
    /// text as typed when confirmed; none when cancelled, dismissed, replaced,
    /// taken down with its scope, or with no window "main".
    QCoro::Task<std::optional<QString>> askText(ServerScope scope, QString title, std::optional<QString> message,
        QString placeholder, QString text, QString confirm);

    /// The width of a question's card for its buttons: each title measured in
    /// the 13-point medium system font, rounded up, plus 20, at least 72;
    /// 7 between buttons, 30 around them; never under the card's default width.
    using Measure = std::function<double(const QString&)>;
    static double width(const QList<ModalButton>& buttons, bool centred, const Measure& measure = {});

    State state() const;
    /// Whether a modal is up (not on its way out) over `window`'s top-level
    /// widget, or over any window without one.
    bool isUp(const QWidget* window = nullptr) const;
    /// Raised by one on every replacement.
    int version() const { return m_version; }
    /// Whether backdrop and card are presented (false while they leave).
    bool shown() const { return m_shown; }
    /// The content on screen, the overlay and its backdrop (tests, the key monitor).
    QWidget* content() const;
    QWidget* overlay() const;
    TolvaModalBackdrop* backdrop() const;
    TolvaModalMorph* morph() const { return m_morph; }
    /// The picture of the window beneath that covers it while the modal moves.
    /// It follows what the window draws from the first modal until
    /// `pictureKept` after the last one closed; then it rests (hidden, costing
    /// nothing) and the next modal has it taken again.
    WindowPicture* picture() const;
    static constexpr std::chrono::seconds pictureKept { 10 };
    /// Rests the picture now, unless a modal is up (what the wait after the last modal ends with).
    void dropPicture();
    bool keepsPicture() const { return m_pictureKept.isActive(); }

    /// Runs the back action, as Escape or a click on the dim would.
    void goBack();

    /// The question card on screen, if the content is one.
    QString questionTitle() const;
    QList<ModalButton> questionButtons() const;
    /// Presses a question's button, as a click would.
    void pressButton(int index);

private:
    friend class ModalQuestion;
    WindowModal();

    /// Asked only through a scope (`ServerScope::questionsOn`).
    QCoro::Task<std::optional<int>> ask(QString title, std::optional<QString> subtitle, std::optional<QString> message,
        bool centred, QList<ModalButton> buttons) override;
    /// Shows `content` whatever the scope (the scoped `show` and the questions,
    /// which their scope takes down).
    bool present(CalendarModel* model, std::function<void()> back, QWidget* content);
    ~WindowModal() override;

    void close();
    void setDismissed(std::function<void()> dismissed) { m_dismissed = std::move(dismissed); }
    void focusContent();
    void followModel(CalendarModel* model);
    void placePicture(QWidget* window);

    QPointer<TolvaModalBackdrop> m_panel;
    QPointer<WindowPicture> m_picture;
    QTimer m_pictureKept;
    TolvaModalMorph* m_morph = nullptr;
    QPointer<QWidget> m_returnFocus;
    QList<QPointer<CalendarModel>> m_followed; // models whose changes renew the picture beneath
    std::function<void()> m_back;
    std::function<void()> m_dismissed;
    quint64 m_closing = 0;
    bool m_replacing = false;
    bool m_shown = true;
    int m_version = 0;
};
