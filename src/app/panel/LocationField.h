#pragma once

// The event card's location field: one to three lines of location text.
// While it has the focus a drop-down below it offers up to five workspace
// resources that match the text, each tagged with its availability over the
// event's span, then the place suggestions for the text. A text that names a
// resource exactly shows that resource's dot and offers nothing. Unfocused,
// a cross removes the location, and the parts of an address are kept
// together so the text wraps only after a comma.

#include "model/PlaceSuggestions.h"
#include "model/ServerScope.h"
#include "model/WorkspaceStore.h"
#include "records/ResourceBooking.h"
#include "records/Span.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class CalendarModel;
class ClockTimer;
class DropAnchor;
class LocationField;
class PlainIconButton;

/// The text part of the location field: plain, wrapping, 1 to 3 lines high
/// and scrolling beyond. Return never breaks a line; the field decides what
/// Return and the arrow keys do.
class LocationEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int maxLines = 3;

    explicit LocationEdit(LocationField* field);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    /// The height of the text's lines, at most `maxLines`, with the margins.
    int fittedHeight() const;

Q_SIGNALS:
    void focusGained();
    void focusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void fit();

    LocationField* m_field;
};

/// The field's drop-down: resource rows, a divider, place rows. It never
/// takes the focus; the pointer highlights and a click picks.
class LocationList : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int listWidth = 300;
    static constexpr int rowHeight = 26;
    static constexpr int dividerHeight = 9;
    static constexpr int pad = 4;
    static constexpr int maxHeight = 260;

    explicit LocationList(LocationField* field);

    /// The list's height for `count` matches of which `resources` are resources.
    static int heightFor(int count, int resources);
    /// Takes the field's current matches and highlight.
    void refill();
    QSize sizeHint() const override;

    /// The match under a point of the viewport.
    std::optional<int> rowAt(const QPoint& point) const;
    /// A row's rectangle in viewport coordinates.
    QRect rowRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentTop(int index) const;
    int contentHeight() const;
    void updateRange();

    LocationField* m_field;
};

class LocationField : public QWidget {
    Q_OBJECT

public:
    /// A resource's availability over the event's span.
    enum class ResourceState {
        available, ///< free over the whole span
        partly, ///< free over part of it
        booked, ///< open during it but not free
        closed, ///< not open during it
    };

    /// One row of the drop-down.
    using Match = std::variant<Resource, PlaceSuggestions::Place>;

    using Commit = std::function<void(const std::optional<Resource>&)>;
    using Edited = std::function<void(const QString&)>;
    /// Reads a resource's availability between two day keys; throws on failure.
    using Reader = std::function<QCoro::Task<ResourceAvailability>(QString id, QString from, QString to)>;

    static constexpr int shownResources = 5;
    /// How long a change of span waits before its reading.
    static constexpr std::chrono::milliseconds spanPause { 250 };

    /// `text` is the caller's location text; `edited` receives every change
    /// of it; `commit` receives the resource that was picked, or that the
    /// text names on Return, or none (a place picked, the text removed).
    LocationField(CalendarModel& model, const QString& text, std::optional<Span> span, Edited edited, Commit commit,
        QWidget* parent = nullptr);
    ~LocationField() override;

    /// The location text, with plain spaces.
    const QString& text() const { return m_text; }
    /// Shows the caller's text without reporting it back.
    void setText(const QString& text);
    /// The event's span; a change forgets every availability read and reads
    /// again `spanPause` later.
    void setSpan(const std::optional<Span>& span);
    const std::optional<Span>& span() const { return m_span; }
    /// Reads availability through `reader` instead of the connection's server.
    void setReader(Reader reader) { m_reader = std::move(reader); }

    LocationEdit* editor() const { return m_edit; }
    PlainIconButton* removeButton() const { return m_remove; }
    DropAnchor* anchor() const { return m_anchor; }
    LocationList* list() const { return m_list; }
    PlaceSuggestions& places() const { return *m_places; }
    CalendarModel* model() const { return m_model; }

    bool focused() const;
    /// The resource the text names exactly; none otherwise.
    std::optional<Resource> current() const;
    /// The drop-down's rows: matched resources, then places.
    const QList<Match>& matches() const { return m_matches; }
    /// How many of `matches()` are resources.
    int resourceCount() const { return m_resourceCount; }
    std::optional<int> highlighted() const { return m_highlighted; }
    void setHighlighted(std::optional<int> index);
    /// What is known of each resource's availability over the span, by id.
    const QHash<QString, ResourceState>& states() const { return m_states; }
    /// Whether a reading is running or waiting to run.
    bool reading() const;

    /// Picks a row: fills the text, leaves the field and commits.
    void pick(const Match& match);

    // ---- The rules, for the views and their tests ----

    /// The text with the spaces inside each ", "-separated part made no-break.
    static QString keptTogether(const QString& text);
    /// Whether `spans` cover `span` without a gap.
    static bool covers(const QList<Span>& spans, const Span& span);
    /// Whether some of `spans` overlaps `span` (meeting at an edge does not).
    static bool touches(const QList<Span>& spans, const Span& span);
    /// The state an availability answer gives over `span`.
    static ResourceState judge(const ResourceAvailability& availability, const Span& span);
    /// The day keys a reading asks for: the start's day, and the day after the end's.
    static std::pair<QString, QString> dayKeys(const Span& span);
    static QString stateText(ResourceState state);
    /// The tag's colour in a dark or light scheme.
    static QColor stateColor(ResourceState state, bool dark);

    /// Handles a key of the text part; true when it was used.
    bool handleKey(QKeyEvent* event);

Q_SIGNALS:
    /// Every change of what the drop-down shows (matches, highlight, states).
    void shownChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// A reading of availability, against one span; cancelled by the next
    /// change of span. It asks the server of the scope it began in (the
    /// user's change of span or focus) and stops when that scope ends.
    struct Reading {
        Span span;
        ServerScope begun;
        bool cancelled = false;
    };

    void edited();
    void write(const QString& text);
    void showText();
    void focusChanged(bool focused);
    void refresh();
    void refreshShown();
    void startReading(const ServerScope& begun);
    void cancelReadings();
    QCoro::Task<void> readStates(std::shared_ptr<Reading> reading);
    /// The next resource a reading asks about: a shown match first, then the store's order.
    std::optional<QString> nextToRead(const QSet<QString>& asked) const;

    QPointer<CalendarModel> m_model;
    QString m_text;
    std::optional<Span> m_span;
    Edited m_edited;
    Commit m_commit;
    Reader m_reader;
    LocationEdit* m_edit;
    PlainIconButton* m_remove;
    QWidget* m_dot;
    DropAnchor* m_anchor;
    LocationList* m_list;
    PlaceSuggestions* m_places;
    QList<Match> m_matches;
    int m_resourceCount = 0;
    std::optional<int> m_highlighted;
    std::optional<Resource> m_current;
    QHash<QString, ResourceState> m_states;
    std::vector<std::weak_ptr<Reading>> m_readings;
    std::unique_ptr<ClockTimer> m_spanTimer;
    bool m_spanWaiting = false;
    bool m_showing = false;
    bool m_hasFocus = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
