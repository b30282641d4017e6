#pragma once

#include <QAbstractButton>
#include <QPointer>

class AppUpdater;

/// The top bar's capsule that offers a newer build: "Update available", a
/// click installs it; "Updating…" and disabled while it installs; after a
/// failure it offers the installation again with the failure as its tooltip.
/// The top bar shows it only while an update is available.
class UpdatePill : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double height = 26;
    static constexpr double padding = 10;

    explicit UpdatePill(QWidget* parent = nullptr);
    /// A pill for another updater than the application's.
    UpdatePill(AppUpdater& updater, QWidget* parent);

    /// The fill drawn now (hover only counts while not busy).
    QColor fill() const;
    bool busy() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void follow();
    QFont pillFont() const;

    QPointer<AppUpdater> m_updater;
    bool m_hover = false;
};
