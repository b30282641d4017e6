#pragma once

#include <optional>

// The event card's view: lays out the rows of an `InspectorView` (header,
// title, when rows, repeat, details, calendar; or a held poll slot) and
// rebuilds a section only when what it shows changed.

#include "app/panel/CardView.h"

#include <QHash>
#include <QWidget>

class QVBoxLayout;

class InspectorCard : public QWidget {
    Q_OBJECT

public:
    /// The card's width.
    static constexpr int width = 358;

    /// A card showing `view`, which it keeps (and deletes with itself).
    explicit InspectorCard(InspectorView* view, QWidget* parent = nullptr);
    ~InspectorCard() override;

    InspectorView& view() const { return *m_view; }
    /// The section widgets by name ("header", "title", "when", …), for the rows' owners and tests.
    QWidget* section(const QString& name) const { return m_sections.value(name); }

    /// Builds every section whose inputs changed.
    void refresh();
    /// The card's own width, whatever its rows would like; their height there.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// A section is built for the event the card shows, as a detail row is
    /// (`InspectorView::DetailRow`); one that reaches the card only as it is
    /// when used (the header, the calendar row, the details' frame) is kept
    /// across events.
    struct Section {
        QString name;
        /// What the section shows, as text: equal texts need no new build.
        std::function<QString()> key;
        std::function<QWidget*()> build;
        bool acrossEvents = false;
    };

    void setSections(const QList<Section>& sections);
    /// Takes a section or row off the card; the focus it held stays with the card.
    void retire(QWidget* widget);
    /// Gives the rows' plain texts and fields the ink of the card's scheme.
    void applyInk();
    QList<Section> eventSections();
    QList<Section> heldSections(const Poll& poll, const Poll::Option& option);

    QWidget* header();
    QWidget* titleField();
    QWidget* draftTitle();
    QWidget* whenRows();
    QWidget* repeatRow();
    QWidget* availabilityRow();
    QWidget* detailSection();
    /// Gives the detail section the rows of the card as it is now.
    void fillDetails();
    QWidget* calendarPicker();
    QWidget* heldCard(const Poll& poll, const Poll::Option& option);
    QWidget* divider();

    InspectorView* m_view;
    QVBoxLayout* m_layout;
    QStringList m_order;
    QHash<QString, QWidget*> m_sections;
    QHash<QString, QString> m_keys;
    /// The scheme the sections were built in: their colours are taken once.
    std::optional<bool> m_builtDark;
};
