#pragma once

// The poll settings editor's own fields: the large title field, the
// event-length control, and the date-and-time field of its window and
// auto-close rows.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class EditorCaption;
class QPlainTextEdit;
class QSlider;
class TolvaFieldBox;
class UnitStepper;

/// The poll's title: 17-pixel bold text in a field box, one to four lines
/// high (longer text scrolls). Every change of the trimmed text made while
/// the field has the focus is reported at once through saved(); there is no
/// separate save. Leaving the field emptied shows the host's title again.
class PollTitleField : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxLines = 4;
    static constexpr int minHeight = 38;

    PollTitleField(const QString& value, const QString& placeholder, bool focus, QWidget* parent = nullptr);

    /// The host's title changed: shown unless the user is typing.
    void setValue(const QString& value);
    QString value() const { return m_value; }
    void setPlaceholder(const QString& placeholder);
    QString text() const;
    QPlainTextEdit* editor() const { return m_edit; }
    TolvaFieldBox* box() const { return m_box; }
    /// The lines the field shows for its text now (1 to 4).
    int shownLines() const;

Q_SIGNALS:
    void saved(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The editor's own roles: a clear ground and the prompt of the scheme; its ink comes from the box.
    void applyInk();
    void fit();
    void showText(const QString& text);

    QString m_value;
    QPlainTextEdit* m_edit;
    TolvaFieldBox* m_box;
    bool m_writing = false;
};

/// The event length: a stepped slider over fourteen lengths from 15 minutes
/// to 8 hours and a last position "Other", a caption spelling out the length
/// under the thumb, and at "Other" a field in hours for lengths over 8 hours.
/// A length is saved only when the thumb is let go (or the hours are typed).
class EventLength : public QWidget {
    Q_OBJECT

public:
    /// The slider's lengths in minutes: 15 to 480, fourteen of them.
    static const QList<int>& stops();
    /// The spoken length: "15 mins", "1 hour", "1 hour 30 mins", "3 hours".
    static QString words(int minutes);
    /// The slider position of a length: the nearest stop (the shorter of two
    /// equally near), or "Other" (14) beyond 480 minutes.
    static int stop(int minutes);
    /// What letting go of the thumb at `position` saves over `value`; none when nothing.
    static std::optional<int> released(int position, int value);
    /// What typed hours save: minutes rounded half away from zero.
    static int hoursToMinutes(double hours);

    explicit EventLength(int value, QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    QSlider* slider() const { return m_slider; }
    QString captionText() const;
    UnitStepper* hours() const { return m_hours; }

Q_SIGNALS:
    void saved(int minutes);

private:
    void showPosition(int position);
    /// Saves the length at the thumb when it differs from the value.
    void saveSettled();

    int m_value;
    QSlider* m_slider;
    EditorCaption* m_caption;
    QWidget* m_hoursRow;
    UnitStepper* m_hours;
};
