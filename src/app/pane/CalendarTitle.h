#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>

class CalendarModel;
class HoverTip;
class QHBoxLayout;
class TolvaSpinner;

/// One run of the calendar title: a word with the space before it.
struct TitleRun {
    QString text;
    bool bold = true;

    friend bool operator==(const TitleRun&, const TitleRun&) = default;
};

/// The runs of a range title: words split at spaces (repeated spaces give one),
/// each after the first led by one space; a four-digit year is regular, every
/// other word bold.
QList<TitleRun> titleRuns(const QString& title);

/// The title's text, drawn at 20 points in its bold and regular runs on one
/// line, cut at the right edge when there is no room.
class TitleText : public QWidget {
    Q_OBJECT

public:
    explicit TitleText(QWidget* parent = nullptr);
    void setRuns(const QList<TitleRun>& runs);
    const QList<TitleRun>& runs() const { return m_runs; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<TitleRun> m_runs;
};

/// The warning button: the filled warning icon in orange, without chrome.
class WarningButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit WarningButton(QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 18, 18 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The title of the visible range for the top bar, followed by a spinner
/// while the model loads and a warning button while it holds an error; the
/// button offers the message in the window's tip and dismisses it when clicked.
class CalendarTitle : public QWidget {
    Q_OBJECT

public:
    explicit CalendarTitle(CalendarModel& model, QWidget* parent = nullptr);

    TitleText* text() const { return m_text; }
    TolvaSpinner* spinner() const { return m_spinner; }
    WarningButton* warning() const { return m_warning; }
    HoverTip* warningTip() const { return m_warningTip; }

private:
    void refresh();

    CalendarModel& m_model;
    TitleText* m_text;
    TolvaSpinner* m_spinner;
    WarningButton* m_warning;
    HoverTip* m_warningTip = nullptr;
};
