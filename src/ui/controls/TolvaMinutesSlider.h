#pragma once

#include <QWidget>

#include <array>

class EditorCaption;

/// A small slider over eleven fixed minute stops with a caption under it
/// ("15 minutes before"). The caption follows the slider while it is dragged;
/// the chosen minutes are reported once, when the drag or click ends, and only
/// when they differ from the caller's value. A new value from the caller moves
/// the slider at once, even mid-drag.
class TolvaMinutesSlider : public QWidget {
    Q_OBJECT

public:
    static constexpr std::array<int, 11> stops { 0, 5, 10, 15, 20, 25, 30, 45, 60, 75, 90 };

    TolvaMinutesSlider(int value, const QString& label, QWidget* parent = nullptr);

    /// The index of the stop nearest to `minutes`; ties go to the smaller stop.
    static int nearest(int minutes);

    int value() const { return m_value; }
    /// The caller's committed value changed.
    void setValue(int value);
    /// The slider's position, an index into stops.
    int position() const { return m_at; }
    /// The minutes under the slider (what the caption shows).
    int shownMinutes() const { return stops[size_t(m_at)]; }
    QString captionText() const;
    EditorCaption* caption() const { return m_caption; }
    QString label() const { return m_label; }
    /// Moves to stop `index` and ends the edit there, as a click on it would
    /// (a screen reader's step or value).
    void pick(int index);
    QWidget* track() const { return m_track; }
    /// The centre of stop `index` in the track's coordinates.
    QPointF stopCentre(int index) const;

Q_SIGNALS:
    void saved(int minutes);

private:
    friend class MinuteTrack;
    void moveTo(int at);
    void endEdit();

    int m_value;
    QString m_label;
    int m_at = 0;
    QWidget* m_track;
    EditorCaption* m_caption;
};

/// Two minute sliders side by side, "before" and "after", sharing the width.
class TolvaSliderPair : public QWidget {
    Q_OBJECT

public:
    TolvaSliderPair(int before, int after, QWidget* parent = nullptr);

    TolvaMinutesSlider* beforeSlider() const { return m_before; }
    TolvaMinutesSlider* afterSlider() const { return m_after; }
    void setBefore(int minutes);
    void setAfter(int minutes);

Q_SIGNALS:
    void beforeSaved(int minutes);
    void afterSaved(int minutes);

private:
    TolvaMinutesSlider* m_before;
    TolvaMinutesSlider* m_after;
};
