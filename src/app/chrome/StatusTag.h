#pragma once

#include "app/chrome/FaceCache.h"
#include "ui/icons/Icon.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

struct GoogleLapse;

/// The capsule face shared by the status tags: an icon at 13 and a one-line
/// text at 12, medium, in the chrome ink, on a capsule of the ink at 0.1, 26
/// high with 10 of padding. It takes no clicks; its tooltip is the standard one.
class StatusTag : public QWidget {
    Q_OBJECT

public:
    static constexpr double height = 26;

    StatusTag(const Icon& icon, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void setText(const QString& text);
    void paintEvent(QPaintEvent* event) override;

private:
    QFont tagFont() const;
    void paintFace(QPainter& painter, const QColor& ink) const;

    Icon m_icon;
    QString m_text;
    FaceCache m_face;
};

/// The tag shown while the server cannot be reached, with the last sync.
class OfflineTag : public StatusTag {
    Q_OBJECT

public:
    explicit OfflineTag(QWidget* parent = nullptr);

    /// The tag's text for a last sync (none: unknown), at `now`.
    static QString textFor(const std::optional<QDateTime>& syncedAt, const QDateTime& now);
    static QString tip();

    /// Reads the reachability state again (it also follows it by itself).
    void refresh();
};

/// The tag shown while the server is out of step with Google.
class GoogleLapseTag : public StatusTag {
    Q_OBJECT

public:
    explicit GoogleLapseTag(QWidget* parent = nullptr);

    static QString textFor(const std::optional<GoogleLapse>& lapse, const QDateTime& now);
    static QString tipFor(const std::optional<GoogleLapse>& lapse);

    void refresh();
};
