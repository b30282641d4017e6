#pragma once

#include <QWidget>

class QVBoxLayout;

/// A card of the settings kit: its rows stacked with 7 points between them,
/// padded 14 on a rounded ground of the scheme's card colour; inside an inline
/// subtree (SettingsEditor::seInline), or when bare, neither padding nor ground.
class SECard : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 14;
    static constexpr double radius = 12;

    explicit SECard(QWidget* parent = nullptr);

    QVBoxLayout* rows() const { return m_rows; }
    void addWidget(QWidget* row);
    /// A bare card shows its rows without padding or ground (a plain section).
    void setBare(bool bare);
    /// Whether the card draws its padding and ground now.
    bool drawn() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyForm();

    QVBoxLayout* m_rows;
    bool m_bare = false;
};
