#pragma once

#include <QWidget>

/// A small-capital heading of the settings kit: the text on one line (cut at
/// its end), 10 points, medium, in the primary text colour at 26 %.
class SESubheading : public QWidget {
    Q_OBJECT

public:
    explicit SESubheading(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    static QFont font();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

/// A label of the settings kit: 12 points, medium, muted; faded to 45 % when off.
class SELabel : public QWidget {
    Q_OBJECT

public:
    explicit SELabel(const QString& text, bool off = false, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    bool off() const { return m_off; }
    void setOff(bool off);
    static QFont font();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_off;
};

/// The kit's gap under a block: `view` with 18 points below it, or nothing
/// inside an inline subtree (SettingsEditor::seInline).
class SEGap : public QWidget {
    Q_OBJECT

public:
    static constexpr int gap = 18;

    explicit SEGap(QWidget* view, QWidget* parent = nullptr);

    /// The bottom padding in the form the widget is in now.
    int bottom() const;

protected:
    bool event(QEvent* event) override;

private:
    void applyForm();
};

/// Wraps `view` in the kit's bottom gap.
SEGap* seGap(QWidget* view);
