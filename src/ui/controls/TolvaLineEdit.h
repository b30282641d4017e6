#pragma once

#include <QLineEdit>

#include <optional>

/// The plain single-line editor inside the design system's field boxes: no
/// frame or ground of its own, the box's font and ink, its prompt in the
/// palette's placeholder colour. Tells when it gains and loses the focus.
class TolvaLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TolvaLineEdit(const QString& placeholder = {}, QWidget* parent = nullptr);

Q_SIGNALS:
    void focusGained();
    void focusLost();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    std::optional<bool> m_colouredDark;
};
