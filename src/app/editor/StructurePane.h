#pragma once

#include "model/core/ModelTask.h"
#include "records/Structure.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QWidget>

#include <optional>

class AvoidOverlapField;
class CalendarModel;
class EditorSection;
class QVBoxLayout;
class SwitchRow;
class TolvaBookUpTo;
class TolvaButton;
class TolvaSegmented;
class TolvaSliderPair;
class TolvaStepper;
class TolvaSwatches;
class TolvaValueField;
class UnitStepper;

/// The editor of one availability: "Configuration", a card with its colour,
/// what it avoids, its parts (manual ones), its booking limits and how far
/// ahead it may be booked, "Save" while the open editor's draft is unsaved,
/// and its bookable slots. It is shown with the structure as the model's
/// drafted() gives it, so it always shows the draft; every control writes one
/// change into the model's settings draft, and nothing reaches the server
/// before "Save". Shown again with a new value it keeps every row whose shape
/// stays, and only rebuilds the parts that come or go.
class StructurePane : public QWidget {
    Q_OBJECT

public:
    StructurePane(CalendarModel& model, const Structure& structure, QWidget* parent = nullptr);
    /// Stops the pane's count of bookable slots.
    ~StructurePane() override;

    /// `raw` with `value` at "settings" → `group` → `key` (null for none),
    /// the missing or malformed objects on the way made afresh.
    static QJsonObject set(QJsonObject raw, const QString& group, const QString& key, const QJsonValue& value);
    /// The titles of an "Allow events titled" text: split at commas, each
    /// trimmed of spaces and tabs, empty ones dropped, in the text's order.
    static QStringList excludeTitles(const QString& text);

    const Structure& structure() const { return m_structure; }
    /// The structure drawn anew (the draft changed, or the server's).
    void setStructure(const Structure& structure);
    bool limitsOn() const { return m_limitsOn; }

    // The parts, for the hosts and tests.
    TolvaButton* configurationButton() const { return m_configuration; }
    TolvaButton* saveButton() const { return m_save; }
    TolvaSwatches* swatches() const { return m_swatches; }
    EditorSection* awarenessSection() const { return m_awareness; }
    AvoidOverlapField* avoidField() const { return m_avoid; }
    TolvaValueField* titlesField() const { return m_titles; }
    TolvaSliderPair* margins() const { return m_margins; }
    TolvaSegmented* overlapChoice() const { return m_overlap; }
    SwitchRow* partlyRow() const { return m_partlyRow; }
    UnitStepper* minimumTime() const { return m_minimum; }
    EditorSection* limitsSection() const { return m_limits; }
    TolvaStepper* perDay() const { return m_perDay; }
    TolvaStepper* perWeek() const { return m_perWeek; }
    TolvaBookUpTo* bookAhead() const { return m_bookAhead; }
    QList<QWidget*> slotRows() const { return m_slotRows; }
    QWidget* newSlotsButton() const { return m_newSlots; }

private:
    /// What decides which rows there are; the rest only changes their values.
    struct Shape {
        bool settings = false;
        bool manual = false;
        friend bool operator==(const Shape&, const Shape&) = default;
    };
    Shape shapeOf(const Structure& structure) const;

    void write(const QString& group, const QString& key, const QJsonValue& value);
    void build();
    void buildCard();
    void buildSlots();
    void showValues();
    void takeNewSlots();
    void modelChanged();

    QPointer<CalendarModel> m_model;
    Structure m_structure;
    /// The count of the bookable slots this pane started; ends with it.
    ModelTask m_counting;
    bool m_limitsOn = false;
    Shape m_shape;
    QList<AdminPage> m_pages;
    QVBoxLayout* m_column;

    TolvaButton* m_configuration = nullptr;
    QWidget* m_card = nullptr;
    TolvaSwatches* m_swatches = nullptr;
    EditorSection* m_awareness = nullptr;
    AvoidOverlapField* m_avoid = nullptr;
    TolvaValueField* m_titles = nullptr;
    TolvaSliderPair* m_margins = nullptr;
    TolvaSegmented* m_overlap = nullptr;
    SwitchRow* m_partlyRow = nullptr;
    QWidget* m_minimumRow = nullptr;
    UnitStepper* m_minimum = nullptr;
    EditorSection* m_limits = nullptr;
    TolvaStepper* m_perDay = nullptr;
    TolvaStepper* m_perWeek = nullptr;
    TolvaBookUpTo* m_bookAhead = nullptr;
    TolvaButton* m_save = nullptr;
    QWidget* m_slots = nullptr;
    QWidget* m_newSlots = nullptr;
    QList<QWidget*> m_slotRows;
};
