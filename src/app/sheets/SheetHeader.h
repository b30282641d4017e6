#pragma once

#include <QWidget>

#include <functional>

class EditorHeader;
class QShortcut;
class TolvaIconButton;

/// The header row of a sheet or of a full-screen column: a back button when
/// `back` is given, the title, a delete button when `remove` is given, and
/// the close button, in that order. Escape runs `close` while the header is
/// shown, unless the view that holds it already answers Escape itself.
class SheetHeader : public QWidget {
    Q_OBJECT

public:
    SheetHeader(const QString& title, std::function<void()> back, std::function<void()> remove,
        std::function<void()> close, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    /// The title changed (a renamed workspace, say).
    void setTitle(const QString& title);
    bool hasBack() const { return m_back; }
    bool hasDelete() const { return m_delete; }
    TolvaIconButton* backButton() const { return m_back; }
    TolvaIconButton* deleteButton() const { return m_delete; }
    TolvaIconButton* closeButton() const { return m_close; }
    /// Whether Escape reaches this header's close action.
    bool takesEscape() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool escapeTakenAbove() const;

    QString m_title;
    EditorHeader* m_header;
    TolvaIconButton* m_back = nullptr;
    TolvaIconButton* m_delete = nullptr;
    TolvaIconButton* m_close = nullptr;
    QShortcut* m_escape;
};
