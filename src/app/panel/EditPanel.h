#pragma once

#include "app/editor/EditedItem.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CalendarModel;
class EditorFrame;
class PanelGrabStrip;
class QScrollArea;
class TolvaButton;
class TolvaIconButton;

/// The host of the availability, booking-page and poll editors while the
/// model edits one of them: a header (title, back, resource, delete, close)
/// that is the panel's grab strip, the editor in a scrolling area whose top
/// and bottom fade under the header and the footer, and the footer's buttons
/// (save, or cancel and create for a poll still drafted). Floating it is the
/// inspector panel's content, its area capped at the calendar's height less
/// 300 (never below 160); docked it fills the window's editor column and its
/// header is part of the window's title row. Rebuilt from the model on every
/// change; it keeps only the editor's measured height and whether a poll is
/// being created.
class EditPanel : public QWidget {
    Q_OBJECT

public:
    /// The docked panel's horizontal padding; the window also subtracts it for the header's inset.
    static constexpr double dockedGap = 7;
    /// Heights of the top and bottom fades, and the editor's padding under them.
    static constexpr double fadeTop = 14;
    static constexpr double fadeFoot = 18;

    explicit EditPanel(CalendarModel& model, bool docked = false, QWidget* parent = nullptr);
    ~EditPanel() override;

    /// What the panel shows for the model's edit now; none shows nothing.
    using Shown = EditedItem;
    static std::optional<Shown> shown(const CalendarModel& model) { return EditedItem::of(model); }
    /// Which editor shows `shown` (`EditedItem::paneKey`).
    static QString paneKey(const Shown& shown) { return shown.paneKey(); }
    /// The header's title: the structure's name, "/" and the page's title when a page is shown.
    static QString title(const Shown& shown);
    /// The floating editor area's height: the editor with its fades, at most
    /// the calendar's height less 300, but never below 160.
    static double floatingAreaHeight(double settingsHeight, double calendarHeight);

    bool docked() const { return m_docked; }
    /// The hosted editor's last measured height, without the fades.
    double settingsHeight() const { return m_settingsHeight; }
    bool creating() const { return m_creating; }

    // The parts, for the window and tests.
    EditorFrame* frame() const { return m_frame; }
    PanelGrabStrip* header() const { return m_header; }
    QScrollArea* area() const { return m_area; }
    QWidget* editor() const { return m_editor; }
    QString headerTitle() const;
    /// The header's icon buttons, by their tips in order.
    QStringList headerTips() const;
    TolvaIconButton* headerButton(const QString& tip) const;
    /// The footer's buttons, by their titles in order.
    QStringList footerTitles() const;
    TolvaButton* footerButton(const QString& title) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Body;

    void refresh();
    void buildHeader(const Shown& shown);
    void showEditor(const Shown& shown);
    void buildFooter(const Shown& shown);
    void measureEditor();
    void deleteShown();
    void createPoll();
    double calendarHeight() const;

    QPointer<CalendarModel> m_model;
    bool m_docked;
    double m_settingsHeight = 0;
    bool m_creating = false;
    std::optional<Shown> m_shown;

    EditorFrame* m_frame = nullptr;
    Body* m_body = nullptr;
    PanelGrabStrip* m_header = nullptr;
    QString m_headerKey;
    QScrollArea* m_area = nullptr;
    QWidget* m_holder = nullptr;
    QPointer<QWidget> m_editor;
    QString m_editorKey;
    QWidget* m_fadeTop = nullptr;
    QWidget* m_fadeFoot = nullptr;
    QWidget* m_footer = nullptr;
    QString m_footerKey;
};
