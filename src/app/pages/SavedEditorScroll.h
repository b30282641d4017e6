#pragma once

#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;
class TolvaButton;

/// The scrolling column of the full-screen workspace and resource settings:
/// the settings card, then what follows it. While the editor's settings draft
/// has unsaved changes a full-width "Save" button shows, inline under the
/// card when the page has room for the whole content and the button's row,
/// pinned under the scroll area otherwise. Everything inside is live for the
/// settings fields, so the draft follows the typing.
class SavedEditorScroll : public QWidget {
    Q_OBJECT

public:
    /// The height counted for the inline button's row (the button and the 8 above it).
    static constexpr double saveRow = 40;

    enum class SavePlace { none, inlined, pinned };
    /// Where the button goes at page height `H` for content `bare` high without it.
    static SavePlace place(bool dirty, double H, double bare);

    SavedEditorScroll(QWidget* card, QWidget* below, QWidget* parent = nullptr);

    /// Whether the draft has unsaved changes (the model's `settingsDirty`).
    void setDirty(bool dirty);
    /// What the button runs (the model's `saveSettingsDraft`).
    void setSave(std::function<void()> save) { m_save = std::move(save); }

    SavePlace savePlace() const { return m_place; }
    double bare() const { return m_bare; }
    QScrollArea* scrollArea() const { return m_scroll; }
    TolvaButton* saveButton() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void measure();
    void arrange();

    QScrollArea* m_scroll;
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
    QWidget* m_inlineRow;
    QWidget* m_pinnedRow;
    TolvaButton* m_button;
    std::function<void()> m_save;
    bool m_dirty = false;
    double m_bare = 0;
    SavePlace m_place = SavePlace::none;
};
