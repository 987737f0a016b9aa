#include <QTest>
class TestFlow : public QObject {
    Q_OBJECT private slots : void nothing() {}
};
QTEST_MAIN(TestFlow)
#include "tst_flow.moc"
