#include "TestMain.h"
#include "base/Perf.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QStringList g_lines;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtInfoMsg && QByteArrayView(context.category) == "com.tolva.perf")
        g_lines.append(message);
}

} // namespace

class TestPerf : public QObject {
    Q_OBJECT

    double m_now = 100.0;
    QtMessageHandler m_previous = nullptr;

    // Work that advances the installed clock instead of taking time.
    auto workTaking(double ms)
    {
        return [this, ms] {
            m_now += ms / 1000.0;
            return 7;
        };
    }

private Q_SLOTS:
    // The log is off in a run that didn't ask for it; the rest of the suite asks.
    void initTestCase()
    {
        QVERIFY(!lcPerf().isInfoEnabled());
        m_previous = qInstallMessageHandler(capture);
        Perf::note(u"nobody asked"_s);
        qInstallMessageHandler(m_previous);
        QVERIFY(g_lines.isEmpty());
        Perf::enable();
        QVERIFY(lcPerf().isInfoEnabled());
    }

    void cleanupTestCase()
    {
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!lcPerf().isInfoEnabled());
    }

    void init()
    {
        g_lines.clear();
        Perf::setClock([this] { return m_now; });
        m_previous = qInstallMessageHandler(capture);
    }

    void cleanup()
    {
        qInstallMessageHandler(m_previous);
        Perf::setClock({});
    }

    // Spans over 4 ms (strictly) are written with one decimal; others are not.
    void threshold_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("line");
        QTest::newRow("3 ms") << 3.0 << QString();
        QTest::newRow("exactly 4 ms") << 4.0 << QString();
        QTest::newRow("5 ms") << 5.0 << u"snapshot built 5.0ms"_s;
        QTest::newRow("12.34 ms") << 12.34 << u"snapshot built 12.3ms"_s;
    }

    void threshold()
    {
        QFETCH(double, ms);
        QFETCH(QString, line);
        // A clock value that is exact in binary, so 4 ms stays 4 ms.
        m_now = 128.0;
        const int result = Perf::measure(u"snapshot built"_s, workTaking(ms));
        QCOMPARE(result, 7);
        QCOMPARE(g_lines, line.isEmpty() ? QStringList() : QStringList { line });
    }

    // Work that throws is still timed, and the caller gets the same error.
    void throwingWork()
    {
        bool caught = false;
        try {
            Perf::measure(u"canvas apply"_s, [this]() -> int {
                m_now += 0.010;
                throw std::runtime_error("lost");
            });
        } catch (const std::runtime_error& error) {
            caught = QByteArrayView(error.what()) == "lost";
        }
        QVERIFY(caught);
        QCOMPARE(g_lines, QStringList { u"canvas apply 10.0ms"_s });
    }

    void voidWork()
    {
        bool ran = false;
        Perf::measure(u"days laid out"_s, [&] { ran = true; });
        QVERIFY(ran);
        QVERIFY(g_lines.isEmpty());
    }

    // Notes are written every time, whatever their length, with nothing added.
    void note()
    {
        const QString long_ = QString(5000, u'x');
        Perf::note(u"sent 3 edits"_s);
        Perf::note(long_);
        QCOMPARE(g_lines, (QStringList { u"sent 3 edits"_s, long_ }));
    }
};

TOLVA_TEST_GUILESS_MAIN(TestPerf)
#include "tst_Perf.moc"
