#pragma once

#include <QWidget>

#include <functional>

class TolvaButton;
class TolvaTextField;

/// "Create Bookable Slots": the name of a new booking page. "Create" and
/// Return hand the trimmed name on once, and only when it is not empty.
class NewSlotsModal : public QWidget {
    Q_OBJECT

public:
    using Create = std::function<void(QString)>;

    explicit NewSlotsModal(Create create, QWidget* parent = nullptr);

    QString trimmed() const;
    /// What "Create" and Return do.
    void create();
    TolvaTextField* nameField() const { return m_name; }
    TolvaButton* createButton() const { return m_create; }

private:
    Create m_done;
    TolvaTextField* m_name;
    TolvaButton* m_create;
};
