#pragma once

#include "model/core/LaterTypes.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class InspectorRow;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class PlainTextButton;
class TolvaButton;
class QVBoxLayout;
class SESelect;

/// The owner's booking form in the inspector panel: books a time on one of
/// the owner's own pages for a client, for a slot picked on the calendar or
/// for an existing event. Keeps only the client's details being typed; every
/// change goes to the model.
class BookingView : public QWidget {
    Q_OBJECT

public:
    explicit BookingView(CalendarModel& model, QWidget* parent = nullptr);

    /// Whether `email`, as typed, looks like an address: it holds "@" and ".".
    static bool emailOK(const QString& email);
    /// Whether "Confirm booking" may be pressed.
    static bool canConfirm(const QString& name, const QString& email, bool sending);
    /// The name of a page's place, the placeholder of an event booking's place field.
    static QString placeName(const std::optional<AdminPage::BookTo>& place);

    /// Fills the empty fields from the event the booking is made for.
    void fill(const std::optional<FromEvent>& from);
    /// The page's own place: its name, or a resource's dot and location text.
    void showPlace(const std::optional<AdminPage::BookTo>& place);
    bool sending() const { return m_sending; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* locationField() const { return m_location; }
    QPlainTextEdit* notesField() const { return m_notes; }
    TolvaButton* confirmButton() const { return m_confirm; }
    TolvaButton* leftButton() const { return m_left; }
    /// The time, place, client and notes rows, in that order.
    const QList<InspectorRow*>& rows() const { return m_rows; }
    /// The length choice of a page with several lengths; none otherwise.
    SESelect* lengthPick() const { return m_lengthPick; }
    /// The page choice of a booking made from an event; none otherwise.
    SESelect* pagePick() const { return m_pagePick; }
    /// The length of the first of `lengths` whose label is `label`.
    static std::optional<Length> lengthLabelled(const QList<Length>& lengths, const QString& label);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The form's parts, built in their order from the top.
    /// The header row: the availability's dot and name, and the close button.
    QWidget* headerRow();
    /// The title line and, under it, the page choice of a booking made from an event.
    void addTitleLine(QVBoxLayout* layout);
    /// The time, place, client and notes rows.
    void addRows(QVBoxLayout* layout);
    QWidget* timeRow(QWidget* rows);
    QWidget* placeRow(QWidget* rows);
    QWidget* clientRow(QWidget* rows);
    QWidget* notesRow();
    /// The rule and the button row that come with a chosen slot.
    void addButtons(QVBoxLayout* layout);
    /// What the buttons and the client's fields do.
    void connectControls();

    void sync();
    void syncButtons();
    void send();
    void nameChanged();
    void syncLength(const OwnBooking& booking);
    void syncPage(const OwnBooking& booking);
    /// Gives the secondary and tertiary texts their inks in the scheme the form draws in.
    void tint();

    QPointer<CalendarModel> m_model;
    QLabel* m_structureDot = nullptr;
    QLabel* m_structure = nullptr;
    QLabel* m_title = nullptr;
    /// The chosen slot's day, or the word to pick one.
    QLabel* m_when = nullptr;
    /// The chosen slot's times under its day.
    QLabel* m_whenRange = nullptr;
    QWidget* m_lengthRow = nullptr;
    SESelect* m_lengthPick = nullptr;
    QLabel* m_lengthText = nullptr;
    /// The lengths the pick offers now.
    QList<Length> m_offered;
    /// The pages a booking made from an event may move to, as offered now.
    QWidget* m_pageRow = nullptr;
    SESelect* m_pagePick = nullptr;
    QList<std::pair<QString, QString>> m_pages;
    QLabel* m_place = nullptr;
    QWidget* m_placeRow = nullptr;
    QLabel* m_placeDot = nullptr;
    /// A place of the user's own naming: its details under its name.
    QLabel* m_placeDetails = nullptr;
    QLineEdit* m_location = nullptr;
    /// The place field's box, shown for a booking made from an event.
    QWidget* m_locationBox = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    PlainTextButton* m_myself = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_buttons = nullptr;
    QWidget* m_buttonsRule = nullptr;
    QList<InspectorRow*> m_rows;
    TolvaButton* m_left = nullptr;
    TolvaButton* m_confirm = nullptr;
    std::optional<FromEvent> m_from;
    bool m_sending = false;
    int m_height = 0;
};
