#pragma once

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class SECard;
class SESubheading;

/// A group of rows under a title, in one of two forms chosen by the subtree
/// (SettingsEditor::seInline). The card form: a 14-point muted title row and
/// the rows on a card (or bare when `plain`), 18 points below. The inline
/// form: a divider (when `line`), then a small-capital title row and the rows.
/// A count of 1 or more shows in a badge beside the title; `action` sits at
/// the title row's end.
class SESection : public QWidget {
    Q_OBJECT

public:
    SESection(const QString& title, std::optional<int> count, bool plain = false, bool line = true,
        QWidget* action = nullptr, QWidget* parent = nullptr);

    /// Where the section's rows go.
    void addWidget(QWidget* row);
    SECard* card() const { return m_card; }

    QString title() const { return m_title; }
    std::optional<int> count() const { return m_count; }
    void setCount(std::optional<int> count);
    /// Whether the section draws in its inline form now.
    bool isInline() const;
    /// The badge text, when a badge shows.
    std::optional<QString> badge() const;
    /// The pieces, for tests and neighbours: the divider, the inline heading, the card title.
    QWidget* divider() const { return m_divider; }
    SESubheading* subheading() const { return m_subheading; }
    QWidget* cardTitle() const { return m_cardTitle; }

protected:
    bool event(QEvent* event) override;

private:
    void applyForm();

    QString m_title;
    std::optional<int> m_count;
    bool m_plain;
    bool m_line;
    QVBoxLayout* m_outer;
    QWidget* m_divider;
    QSpacerItem* m_afterDivider;
    QWidget* m_titleRow;
    QHBoxLayout* m_titleLayout;
    SESubheading* m_subheading;
    QWidget* m_cardTitle;
    QWidget* m_badge;
    QSpacerItem* m_afterTitle;
    SECard* m_card;
};
