#pragma once

#include "ui/style/Animator.h"

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

/// A row of mutually exclusive segments over the caller's selection. A click
/// on another available segment reports its value through chosen(); the
/// control never changes its selection itself. When the caller then passes
/// the value back, the indicator slides there over 0.2 s; a selection changed
/// without a click jumps.
class TolvaSegmented : public QWidget {
    Q_OBJECT

public:
    struct Option {
        QVariant value;
        QString label;
        friend bool operator==(const Option&, const Option&) = default;
    };

    /// The colours of one face, for one scheme.
    struct Colours {
        QColor track;
        QColor trackLine; // a 1-point line inside the track's outline; clear for none
        QColor indicator;
        QColor indicatorEdge; // clear for none
        QColor text;
        QColor selectedText;
    };
    /// A segmented control's look.
    struct Look {
        double inset = 3;
        double trackRadius = 8;
        double indicatorRadius = 5;
        int labelSize = 13;
        /// The chosen label is drawn semibold, the others medium; else all medium.
        bool boldSelected = true;
        std::function<Colours(bool dark)> colours;
    };
    /// The design system's own look.
    static Look look();
    /// The least room a label keeps on either side in its segment, and the
    /// smallest size the labels step down to so that all keep it: below it
    /// a label no longer reads.
    static constexpr double labelPadding = 3;
    static constexpr int smallestLabel = 11;

    TolvaSegmented(QList<Option> options, QVariant selection, bool disabled = false, double segment = 26,
        QVariantList unavailable = {}, QWidget* parent = nullptr);
    TolvaSegmented(
        QList<Option> options, QVariant selection, bool disabled, double segment, Look look, QWidget* parent = nullptr);

    const QList<Option>& options() const { return m_options; }
    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant& selection);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    void setUnavailable(const QVariantList& unavailable);

    /// The index of the selected segment, if any option holds the selection.
    std::optional<int> selectedIndex() const;
    /// Where the indicator stands, as a segment index (between two while it slides).
    double indicatorPosition() const { return m_indicator.value(); }
    /// The rectangle of segment `index` (hit area and indicator frame). The
    /// segments share the track's width equally where every label keeps its
    /// room in an equal share; where one would not, each is as wide as its
    /// label needs, and what is left is shared so that they are as even as
    /// they can be.
    QRectF segmentRect(int index) const;
    const Look& segmentedLook() const { return m_look; }
    /// The labels' size at the control's width: the look's, or less (down to
    /// smallestLabel) where the labels side by side would not keep their room.
    int labelSize() const;
    /// Chooses segment `index` as a click on it would (a screen reader's press):
    /// nothing for the selected one, an unavailable one or while disabled.
    void choose(int index);
    /// Whether the last accepted click still waits for its selection.
    bool clickPending() const { return m_clicked; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool isUnavailable(int index) const;
    std::optional<int> segmentAt(const QPointF& point) const;
    QFont labelFont(bool selected) const;
    QFont labelFont(bool selected, int pixelSize) const;
    /// The width each segment's label needs at `pixelSize`, its room included.
    QList<double> labelNeeds(int pixelSize) const;
    /// The segments' widths at the control's width, left to right.
    QList<double> segmentWidths() const;

    QList<Option> m_options;
    QVariant m_selection;
    bool m_disabled;
    double m_segment;
    QVariantList m_unavailable;
    Look m_look;
    bool m_clicked = false;
    std::optional<int> m_pressed;
    Animator m_indicator;
};
