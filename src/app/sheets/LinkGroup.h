#pragma once

#include <QWidget>

#include <functional>

class EditorHeader;
class QVBoxLayout;
class TolvaIconButton;

/// A titled group of link cards: a header with the label and, when the group
/// has an add action, a "plus" button (tip "New poll") that runs it; the
/// cards below, 8 apart.
class LinkGroup : public QWidget {
    Q_OBJECT

public:
    LinkGroup(const QString& label, std::function<void()> add = {}, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    /// Where the group's cards go.
    QVBoxLayout* content() const { return m_content; }
    EditorHeader* header() const { return m_header; }
    /// The add button; null for a group without an add action.
    TolvaIconButton* addButton() const { return m_add; }

private:
    QString m_label;
    EditorHeader* m_header;
    TolvaIconButton* m_add = nullptr;
    QVBoxLayout* m_content;
};
