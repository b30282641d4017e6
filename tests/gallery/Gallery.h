#pragma once

#include <QWidget>

#include <functional>

class QImage;

/// The design system at a glance: every colour token, type style, icon and
/// control, side by side in the dark and the light scheme. Not part of the
/// product; a tool for people working on the look.
class Gallery : public QWidget {
    Q_OBJECT

public:
    /// A section shows one part of the design system in one scheme.
    using Section = std::function<QWidget*(bool dark)>;
    struct Entry {
        QString title;
        Section build;
    };
    /// The sections in the order they show; later parts of the design system add theirs here.
    static const QList<Entry>& sections();

    explicit Gallery(QWidget* parent = nullptr);

    /// The whole gallery drawn into an image at its natural size; null when
    /// nothing could be drawn.
    static QImage render();
    /// Writes render() to `path` (PNG); false when drawing or writing fails.
    static bool saveScreenshot(const QString& path);
};
