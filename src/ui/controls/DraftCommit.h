#pragma once

#include <QObject>

#include <functional>

class TolvaLineEdit;

/// The commit moments of a field that keeps a typed draft beside the caller's
/// committed value: Return, and the focus leaving the editor after it held it.
/// It follows whether the editor holds the focus, so the field can leave the
/// user's typing alone meanwhile. Owned by the editor.
class DraftCommit : public QObject {
    Q_OBJECT

public:
    DraftCommit(TolvaLineEdit* editor, std::function<void()> commit);

    /// The editor holds the focus (from its focus gain to its focus loss).
    bool focused() const { return m_focused; }

private:
    std::function<void()> m_commit;
    bool m_focused = false;
};
