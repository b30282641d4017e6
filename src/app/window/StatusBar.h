#pragma once

#include "model/people/IntersectionStatus.h"

#include <QWidget>

#include <optional>

class CalendarModel;
class QHBoxLayout;
class QScrollArea;

/// One coloured name pill: medium 12-point text, black on colours brighter
/// than 0.6, white otherwise; a faint edge on very light colours in light chrome.
class StatusPill : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 20;
    static constexpr double radius = 6;
    static constexpr double sidePadding = 7;

    StatusPill(const QString& text, const RGB& rgb, bool light, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    RGB rgb() const { return m_rgb; }
    /// The text colour on a pill of `rgb`: black on a colour of luminance
    /// above 0.6, else white.
    static QColor textColor(const RGB& rgb);
    /// The fill of a pill of `rgb`: that colour, deepened (for black text,
    /// lightened) only where its text would not read on it (3:1).
    static RGB fill(const RGB& rgb);
    /// Whether a pill of `rgb` gets its thin edge.
    static bool edged(const RGB& rgb, bool light);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    RGB m_rgb;
    bool m_light;
};

/// The caption "Showing intersected times between" and a pill for the
/// availability taking part and for each person.
class IntersectionLine : public QWidget {
    Q_OBJECT

public:
    IntersectionLine(const IntersectionStatus& status, bool light, QWidget* parent = nullptr);

    const IntersectionStatus& status() const { return m_status; }
    QList<StatusPill*> pills() const { return m_pills; }

private:
    IntersectionStatus m_status;
    QList<StatusPill*> m_pills;
};

/// The strip under the calendar naming whose free time is shown while
/// availability is intersected with people. It keeps showing the last status
/// after the live one goes away; the layout decides whether it shows at all.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 30;

    explicit StatusBar(QWidget* parent = nullptr);

    /// Whether the layout shows the bar.
    static bool shown(const CalendarModel& model);

    /// Takes the live status; a present one is kept.
    void setStatus(const std::optional<IntersectionStatus>& status);
    /// Sets the chrome scheme the bar draws in.
    void setLight(bool light);
    /// What the bar shows: the live status, else the kept one.
    std::optional<IntersectionStatus> showing() const { return m_status ? m_status : m_kept; }
    IntersectionLine* line() const { return m_line; }

private:
    void rebuild();

    std::optional<IntersectionStatus> m_status;
    std::optional<IntersectionStatus> m_kept;
    bool m_light = true;
    bool m_lineLight = true;
    QScrollArea* m_scroll;
    IntersectionLine* m_line = nullptr;
};
