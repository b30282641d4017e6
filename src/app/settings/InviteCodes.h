#pragma once

#include "records/InviteCode.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CalendarModel;
class ErrorLine;
class QVBoxLayout;
class TolvaButton;

/// The server's open invite codes, for an instance administrator: each with
/// buttons to copy its link, copy the code and revoke it; "New invite" makes
/// one and copies its link. The sheet reads the codes and passes them in.
class InviteCodes : public QWidget {
    Q_OBJECT

public:
    using Reload = std::function<QCoro::Task<void>()>;

    InviteCodes(CalendarModel& model, QList<InviteCode> codes, std::optional<QString> loadError, Reload reload,
        QWidget* parent = nullptr);
    /// The sheet read the codes again.
    void setCodes(const QList<InviteCode>& codes, const std::optional<QString>& loadError);
    void create();
    void revoke(const QString& code);
    void copyLink(const InviteCode& invite);
    bool busy() const { return m_busy; }
    /// The codes shown, in order.
    QStringList shownCodes() const;
    TolvaButton* newButton() const { return m_new; }
    ErrorLine* errorLine() const { return m_errorLine; }

private:
    void rebuild();
    void refresh();
    /// A create or revoke came back: its failure shows here, else the sheet reads the codes again.
    void settle(const std::optional<QString>& failure);
    static void freeAfterScope(QPointer<InviteCodes> self);

    QPointer<CalendarModel> m_model;
    QList<InviteCode> m_codes;
    std::optional<QString> m_loadError;
    Reload m_reload;
    bool m_busy = false;
    std::optional<QString> m_error;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    TolvaButton* m_new;
    ErrorLine* m_errorLine;
};
