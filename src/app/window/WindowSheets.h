#pragma once

#include "model/core/ServerScope.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class TolvaModalBackdrop;

/// The sheets of the main window as overlays in it: each sheet is a card on a
/// dimmed backdrop over the window's content, named by a key ("configure",
/// "connect", or a key of the import and workspace flows). A click on the dim
/// or Escape calls the sheet's `back`; the caller decides whether it closes.
/// A sheet belongs to the scope it was shown on and closes when that scope
/// ends, so nothing typed for one server or account is sent to another.
class WindowSheets : public QObject {
    Q_OBJECT

public:
    explicit WindowSheets(QWidget* host);

    /// Shows `content` as the sheet `key` of `scope` (replacing the one of that
    /// key); it is dismissed when the scope ends. False, and nothing shown
    /// (`content` deleted), for a scope that has ended.
    bool present(const ServerScope& scope, const QString& key, QWidget* content, std::function<void()> back);
    /// Closes the sheet `key`; nothing when it is not up.
    void dismiss(const QString& key);
    bool isUp(const QString& key) const;
    /// Whether any sheet is up.
    bool anyUp() const;
    /// The sheet's card content while up.
    QWidget* content(const QString& key) const;
    TolvaModalBackdrop* backdrop(const QString& key) const;

    /// A sheet's content with the sheet's padding and width: `width` wide (when
    /// above 0) and padded by `vertical` above and below.
    static QWidget* padded(QWidget* content, int width, int vertical);

private:
    struct Sheet {
        QPointer<TolvaModalBackdrop> backdrop;
        QPointer<QWidget> content;
        std::function<void()> back;
    };

    QPointer<QWidget> m_host;
    QHash<QString, Sheet> m_sheets;
};
