#pragma once

#include "model/core/CalendarModel.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

class QWidget;

/// The unsaved-changes question: while the model is leaving an editor with a
/// pending settings draft, it asks in the window's modal whether to save,
/// discard or stay, and tells the model the answer. Dismissing the question
/// (Escape, a click on the dim, another modal taking its place) stays in the
/// editor.
class LeavePrompt : public QObject {
    Q_OBJECT

public:
    /// The question's buttons.
    static QString cancelTitle();
    static QString discardTitle();
    static QString saveTitle();
    /// "Changes were made to “<name>”".
    static QString leaveTitle(const QString& draftName);

    explicit LeavePrompt(QWidget* host);

    /// Asks while `model.editState().leaving()`; takes its question down when the
    /// leaving ended in another way.
    void sync(CalendarModel& model);
    /// Whether its question waits for an answer.
    bool asking() const { return m_asking; }

private:
    static QCoro::Task<void> run(QPointer<LeavePrompt> self, QPointer<CalendarModel> model, QString title);

    bool m_asking = false;
    int m_version = -1;
};
