#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

/// An invisible mark under every full-screen page: where markers are, the
/// page is. Markers register themselves and leave the registry when freed.
class PageMarker : public QWidget {
    Q_OBJECT

public:
    explicit PageMarker(QWidget* parent = nullptr);
    /// The live markers.
    static QList<PageMarker*> markers();
};

/// The frame of a full-screen page over the window's content: the page's
/// ground, a 56-point strip along its top that moves the window (clicks off),
/// one column of content centred at the top, and Escape to close. Its static
/// `click` tells the key monitor where a press landed while a page is open.
class FullScreenPage : public QWidget {
    Q_OBJECT

public:
    static constexpr double dragBand = 56;

    enum class Click { page, passed, chrome };

    /// A press at `windowPos` in `window`: on a page (`page`); on one of the
    /// window's own buttons, a window drag area or a chrome shield, or in any
    /// window but "main" (`passed`);
    /// anywhere else on the window (`chrome`, which closes the page).
    static Click click(const QPoint& windowPos, QWidget* window);

    /// The header title of a workspace page.
    static QString workspaceTitle(const QString& workspace);
    /// The header of a resource page: "Workspace: W/R" with a way back to the
    /// workspace, or the resource's name alone when the workspace is unknown.
    struct Header {
        QString title;
        bool back = false;
        friend bool operator==(const Header&, const Header&) = default;
    };
    static Header resourceHeader(const QString& resource, const std::optional<QString>& workspace);

    /// A page showing `column` (taken over) at most `columnWidth` wide;
    /// `close` runs for Escape.
    FullScreenPage(QWidget* column, double columnWidth, std::function<void()> close, QWidget* parent = nullptr);

    QWidget* column() const { return m_column; }
    QWidget* dragStrip() const { return m_strip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_column;
    double m_columnWidth;
    QWidget* m_strip;
    PageMarker* m_marker;
    std::function<void()> m_close;
};
