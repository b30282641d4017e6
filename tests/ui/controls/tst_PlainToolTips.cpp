// Tooltips from outside text show as text: a name that reads as markup is
// escaped when shown, and the widget keeps the text as set.
#include "TestMain.h"
#include "ui/controls/PlainToolTips.h"

#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

using namespace Qt::StringLiterals;

class TestPlainToolTips : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PlainToolTips::install(); }

    void markupShowsAsText_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::newRow("image") << u"<img src=file:///etc/passwd>"_s;
        QTest::newRow("heading") << u"<h1>Big</h1>"_s;
        QTest::newRow("entity") << u"Tom &amp; Jerry"_s;
        QTest::newRow("plain") << u"Team: Work time"_s;
    }
    void markupShowsAsText()
    {
        QFETCH(QString, tip);
        QWidget widget;
        widget.resize(100, 40);
        widget.setToolTip(tip);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&widget, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), PlainToolTips::shown(tip));
        QCOMPARE(widget.toolTip(), tip);
        // Read back as a document, the shown tooltip is the text itself.
        QTextDocument document;
        document.setHtml(QToolTip::text());
        QCOMPARE(document.toPlainText().trimmed(), tip);
        QToolTip::hideText();
    }
};

TOLVA_TEST_MAIN(TestPlainToolTips)
#include "tst_PlainToolTips.moc"
