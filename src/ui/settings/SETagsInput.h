#pragma once

#include <QStringList>
#include <QWidget>

class FlowLayout;
class SEBox;
class TolvaLineEdit;

/// Free-text tags as removable pills with a text field after them, in one
/// wrapping flow; typed text becomes tags on a comma, on Return or when the
/// focus leaves. Suggestions that match what is typed show as pills below;
/// a click adds one. It keeps no copy: every change reports the whole new
/// tag list through changed(), and the caller passes it back with setTags().
class SETagsInput : public QWidget {
    Q_OBJECT

public:
    SETagsInput(QStringList tags, const QString& placeholder = {}, bool disabled = false, QStringList suggestions = {},
        QWidget* parent = nullptr);

    /// The pieces of `text` that become tags: split at ",", trimmed of tabs and
    /// space separators (line breaks stay), empty ones and exact repeats of
    /// `tags` dropped, typed order kept.
    static QStringList added(const QStringList& tags, const QString& text);
    /// The suggestions offered for `text`: not yet a tag (case ignored), and
    /// containing the text trimmed as `added` trims (case ignored), in their order. Case is
    /// compared by folding (QString::toCaseFolded); Qt has no locale-aware
    /// "contains", so no further locale rules apply.
    static QStringList matching(const QStringList& tags, const QStringList& suggestions, const QString& text);

    const QStringList& tags() const { return m_tags; }
    void setTags(const QStringList& tags);
    TolvaLineEdit* editor() const { return m_edit; }
    /// The suggestions shown now.
    QStringList shownSuggestions() const;
    /// Clicks a suggestion, as the user would.
    void pickSuggestion(const QString& suggestion);

Q_SIGNALS:
    void changed(const QStringList& tags);

private:
    void add();
    void rebuild();
    void rebuildSuggestions();

    QStringList m_tags;
    QString m_placeholder;
    bool m_disabled;
    QStringList m_suggestions;
    QWidget* m_flowHolder;
    FlowLayout* m_flow;
    TolvaLineEdit* m_edit;
    SEBox* m_box;
    QWidget* m_suggestionHolder;
    FlowLayout* m_suggestionFlow;
    QStringList m_shown;
};
