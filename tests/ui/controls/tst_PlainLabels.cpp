// Every label of the application shows its text as text: a label left on
// rich-text detection is made plain before it is first shown, wherever it was
// made, and one made before the install is made plain at the install.
#include "TestMain.h"
#include "ui/controls/PlainLabels.h"
#include "ui/controls/PlainToolTips.h"

#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

class TestPlainLabels : public QObject {
    Q_OBJECT

    std::unique_ptr<QLabel> m_early;

private Q_SLOTS:
    void initTestCase()
    {
        m_early = std::make_unique<QLabel>(u"<b>early</b>"_s);
        m_early->ensurePolished();
        QCOMPARE(m_early->textFormat(), Qt::AutoText);
        PlainLabels::install();
        PlainToolTips::install();
        QCOMPARE(m_early->textFormat(), Qt::PlainText);
    }

    void cleanupTestCase() { m_early.reset(); }

    // However a label is made (alone, in a layout, text set after), it shows
    // the characters of a name that reads as markup.
    void outsideTextShowsAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inLayout");
        QTest::addColumn<bool>("textLater");
        QTest::newRow("image") << u"<img src=file:///etc/passwd>"_s << false << false;
        QTest::newRow("heading in a layout") << u"<h1>Big</h1>"_s << true << false;
        QTest::newRow("link set after showing") << u"<a href=\"https://x.test\">x</a>"_s << true << true;
    }
    void outsideTextShowsAsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, inLayout);
        QFETCH(bool, textLater);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLabel* label = inLayout ? new QLabel(&window) : new QLabel;
        std::unique_ptr<QLabel> alone(inLayout ? nullptr : label);
        if (inLayout)
            layout->addWidget(label);
        if (!textLater)
            label->setText(text);
        window.show();
        label->show();
        QVERIFY(QTest::qWaitForWindowExposed(label));
        if (textLater)
            label->setText(text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
    }

    // A label that chose its format keeps it; Qt's tooltip label shows the
    // escaped tooltip as markup, so its characters read as typed.
    void chosenFormatsStay()
    {
        QLabel rich(u"<b>ours</b>"_s);
        rich.setTextFormat(Qt::MarkdownText);
        rich.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rich));
        QCOMPARE(rich.textFormat(), Qt::MarkdownText);

        QWidget tipped;
        tipped.resize(100, 40);
        tipped.setToolTip(u"<h1>Big</h1>"_s);
        tipped.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tipped));
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), tipped.mapToGlobal(QPoint(10, 10)));
        QCoreApplication::sendEvent(&tipped, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QLabel* tip = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                tip = qobject_cast<QLabel*>(widget);
        QVERIFY(tip);
        QCOMPARE(tip->textFormat(), Qt::AutoText);
        QToolTip::hideText();
    }
};

TOLVA_TEST_MAIN(TestPlainLabels)
#include "tst_PlainLabels.moc"
