#pragma once

#include <QObject>

/// Makes every label of the application plain text: names and messages from
/// outside ("<img src=…>", "<h1>") would otherwise be taken as markup by Qt's
/// rich-text detection. Installed once on the application, it turns each
/// `QLabel` still on `Qt::AutoText` to `Qt::PlainText` when the label is
/// polished, before it is first shown (those made before the install at
/// once), so no label made anywhere in the app can show markup. A label that asks for another
/// format on purpose keeps it; Qt's tooltip label, which shows the escaped
/// text of `PlainToolTips`, is left as it is.
class PlainLabels : public QObject {
    Q_OBJECT

public:
    /// Installs the filter on the running application (once).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
