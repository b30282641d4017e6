#pragma once

#include "app/signin/ConnectButtons.h"
#include "app/signin/ConnectController.h"
#include "ui/style/Animator.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CalendarModel;
class ConnectCard;
class ConnectField;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class SignInButton;
class TextLink;
class TolvaLabel;

/// The sign-in screen: a card centred in the window (scrolling only when the
/// card is taller), or in a sheet over the calendar with "Cancel" (also on
/// Escape). It shows the controller's state; each showing starts afresh.
class ConnectView : public QWidget {
    Q_OBJECT

public:
    using Step = ConnectStep;

    ConnectView(CalendarModel* model, bool inSheet = false, QWidget* parent = nullptr);
    ~ConnectView() override;

    ConnectController& controller() { return *m_controller; }
    bool inSheet() const { return m_inSheet; }

    /// The card (tests and screenshots).
    ConnectCard* card() const { return m_card; }
    /// The fields of the current step, top to bottom.
    QList<ConnectField*> fields() const { return m_fields; }
    QList<SignInButton*> buttons() const { return m_buttons; }
    QList<TextLink*> links() const { return m_links; }
    /// Presses Return's button: the enabled primary button of the row
    /// (none on the calendar step).
    void pressDefault();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildStep();
    void refresh();
    void refreshButtons();
    void run(ConnectButtons::Action action);
    void fadeServerRow(bool animated);
    /// A row whose field shows and edits the controller's `text`.
    ConnectField* addField(const QString& label, const std::optional<QString>& caption, const QString& placeholder,
        bool secure, ConnectController::Text text, std::function<void()> submit);
    void addLink(const QString& title, std::function<void()> action);

    ConnectController* m_controller;
    bool m_inSheet;
    QScrollArea* m_scroll = nullptr;
    ConnectCard* m_card = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QVBoxLayout* m_linkColumn = nullptr;
    TolvaLabel* m_error = nullptr;
    TolvaLabel* m_or = nullptr;
    QPointer<QWidget> m_serverRow;
    QPointer<TextLink> m_adminKeyLink;
    QList<ConnectField*> m_fields;
    QList<SignInButton*> m_buttons;
    QList<ConnectButtons::Button> m_buttonValues;
    QList<TextLink*> m_links;
    std::optional<ConnectStep> m_builtStep;
    bool m_builtSelfHosted = false;
    Animator m_serverFade;
};
