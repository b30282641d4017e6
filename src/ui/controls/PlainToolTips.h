#pragma once

#include <QObject>
#include <QString>

/// Shows every widget's tooltip as plain text: names and messages from
/// outside ("<img src=…>", "<h1>") would otherwise be taken as markup by
/// Qt's rich-text detection. Installed once on the application; a widget's
/// `toolTip()` keeps the text as set.
class PlainToolTips : public QObject {
    Q_OBJECT

public:
    /// Installs the filter on the running application (once).
    static void install();
    /// The tooltip as Qt shows it: escaped, lines kept, not wrapped.
    static QString shown(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
