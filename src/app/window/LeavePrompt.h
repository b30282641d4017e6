#pragma once

#include "model/CalendarModel.h"
#include "model/ModelHosts.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QShortcut;
class TolvaModal;
class TolvaModalBackdrop;
class TolvaModalMorph;

/// The window's in-window prompt: one dimmed overlay over the whole window
/// with a modal card. It asks the model's questions (`Questions`) and the
/// unsaved-changes question while the model is leaving an editor. Questions
/// that come while one is up wait their turn in the same overlay; a dismissed
/// question (Escape, a click on the dim) answers an empty text.
class LeavePrompt : public QObject, public Questions {
    Q_OBJECT

public:
    /// The unsaved-changes question's buttons.
    static QString cancelTitle();
    static QString discardTitle();
    static QString saveTitle();
    /// "Changes were made to “<name>”".
    static QString leaveTitle(const QString& draftName);

    /// The overlay covers `host` (the window's content).
    explicit LeavePrompt(QWidget* host);
    ~LeavePrompt() override;

    QCoro::Task<QString> ask(QString title, QString message, QStringList buttons) override;
    /// Shows the unsaved-changes question while `model.leaving()`, hides it otherwise.
    void sync(CalendarModel& model);

    /// Whether the overlay is up with a question.
    bool up() const;
    /// The title of the question on screen, empty without one.
    QString title() const;
    /// The buttons of the question on screen.
    QStringList buttons() const;
    /// How many questions wait behind the one on screen.
    int waiting() const;
    /// The overlay (tests): one for every question.
    TolvaModalBackdrop* backdrop() const { return m_backdrop; }

    /// Answers the question on screen with a button's text, as a press would.
    void answer(const QString& button);
    /// Dismisses the question on screen, as Escape or a click on the dim would.
    void dismiss();

private:
    struct Pending {
        QString title;
        QString message;
        QStringList buttons;
        /// The unsaved-changes question, answered to the model.
        bool leave = false;
        std::function<void(const QString&)> done;
    };

    void enqueue(Pending pending);
    void showFront();
    void finishFront(const QString& answer);
    TolvaModal* makeCard(const Pending& pending);

    QPointer<QWidget> m_host;
    QPointer<CalendarModel> m_model;
    QList<Pending> m_queue;
    TolvaModalBackdrop* m_backdrop = nullptr;
    TolvaModalMorph* m_morph = nullptr;
    QShortcut* m_escape = nullptr;
    QShortcut* m_return = nullptr;
    int m_version = 0;
};
