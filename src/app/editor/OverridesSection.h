#pragma once

#include "app/editor/PageEdits.h"
#include "ui/fields/EditorGroup.h"
#include "ui/style/Animator.h"

#include <QAbstractButton>
#include <QJsonValue>

#include <functional>
#include <optional>

class EditorRow;
class SwitchRow;
class TolvaSliderPair;
class TolvaStepper;

/// The collapsible "Overrides" of a booking page: whether clashes are
/// avoided and the time left around them, the daily and weekly limits. Each
/// shows the page's own value, else its structure's; a change is written as
/// the page's override. A limit the page leaves to its structure shows the
/// structure's as its prompt, captioned "From the availability", so clearing
/// the page's own visibly returns to it.
class OverridesSection : public EditorGroup {
    Q_OBJECT

public:
    using Override = std::function<void(const QString&, const QString&, const std::optional<QJsonValue>&)>;
    static constexpr double leaveOffOpacity = 0.45;

    OverridesSection(const pageedits::Shown& shown, bool open, Override override, QWidget* parent = nullptr);
    void setShown(const pageedits::Shown& shown);

    bool isOpen() const { return m_open; }
    /// Opens or closes as the header does, turning the chevron with the slide.
    void setOpen(bool open);
    /// The chevron's turn now: 0 pointing down (open), -90 pointing right.
    double chevronAngle() const { return m_chevron.value(); }
    /// The prompt of a limit's field: the structure's limit, else "No limit".
    static QString limitPrompt(std::optional<qint64> inherited);

    QAbstractButton* header() const { return m_header; }
    QWidget* rows() const { return m_rows; }
    SwitchRow* avoidRow() const { return m_avoid; }
    EditorRow* leaveRow() const { return m_leaveRow; }
    TolvaSliderPair* leave() const { return m_leave; }
    EditorRow* perDayRow() const { return m_perDayRow; }
    EditorRow* perWeekRow() const { return m_perWeekRow; }
    TolvaStepper* perDay() const { return m_perDay; }
    TolvaStepper* perWeek() const { return m_perWeek; }

Q_SIGNALS:
    /// The header was pressed; the pane keeps the open state.
    void openChanged(bool open);

private:
    void showValues();

    pageedits::Shown m_shown;
    Override m_override;
    bool m_open;
    Animator m_chevron;
    QAbstractButton* m_header;
    QWidget* m_rows;
    SwitchRow* m_avoid;
    EditorRow* m_leaveRow;
    TolvaSliderPair* m_leave;
    EditorRow* m_perDayRow;
    EditorRow* m_perWeekRow;
    TolvaStepper* m_perDay;
    TolvaStepper* m_perWeek;
};
