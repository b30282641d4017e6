#include <QTest>
class TestPhraseReader : public QObject { Q_OBJECT private Q_SLOTS: void none() {} };
QTEST_GUILESS_MAIN(TestPhraseReader)
#include "tst_PhraseReader.moc"
