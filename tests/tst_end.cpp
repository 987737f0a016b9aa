// SPDX-License-Identifier: GPL-3.0-or-later
// Every way the lesson ends from stage 1: at once, asking nothing, exit code 0.

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/milieu.h"
#include "toolkit/controls.h"
#include "toolkit/program.h"

#include <QPushButton>
#include <QTimer>

class TestEnd : public QObject {
    Q_OBJECT

private slots:
    void endsWithCodeZero_data();
    void endsWithCodeZero();
};

void TestEnd::endsWithCodeZero_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on Quitter le logiciel") << QStringLiteral("click");
    QTest::newRow("space bar on the first focus") << QStringLiteral("space");
    QTest::newRow("half-way through the stage") << QStringLiteral("halfway");
}

void TestEnd::endsWithCodeZero()
{
    QFETCH(QString, how);
    resetProgramEndedForTesting();
    MessageLog log;
    Shell::start();
    auto *m = currentAs<milieu>();
    QVERIFY(m);
    QTimer::singleShot(0, m, [&] {
        if (how == QLatin1String("space")) {
            QApplication::setActiveWindow(m);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            return;
        }
        if (how == QLatin1String("halfway")) {
            m->Reponse[0]->setText(QStringLiteral("plage"));
            m->Verif_Click(0);
            m->Reponse[1]->setText(QStringLiteral("à moitié"));
        }
        QTest::mouseClick(m->BtnQuitter, Qt::LeftButton);
    });
    // A hang fails the test. The watchdog belongs to this row alone: it goes with it, so it
    // cannot stop a later row's event loop. Generous, for a busy machine.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(60000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(programEnded());
    QVERIFY(visibleWindows().isEmpty());
    // Nothing was asked on the way out.
    QCOMPARE(log.shown.size(), how == QLatin1String("halfway") ? 1 : 0);
    closeAllWindows();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_end.moc"
