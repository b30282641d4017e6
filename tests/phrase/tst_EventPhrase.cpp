#include <QTest>
class TestEventPhrase : public QObject { Q_OBJECT private Q_SLOTS: void none() {} };
QTEST_GUILESS_MAIN(TestEventPhrase)
#include "tst_EventPhrase.moc"
