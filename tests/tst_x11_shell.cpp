// SPDX-License-Identifier: GPL-3.0-or-later
// What only a display server shows: the title bar of a message box, and a window manager's
// close request on a stage window.

#include "lesson_fixture.h"
#include "look/style.h"
#include "stages/milieu.h"
#include "toolkit/controls.h"
#include "toolkit/xcb_atom.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t *connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char *name)
{
    return xcbAtom(connection(), name);
}

// The text of a window property as the X server holds it.
QString serverProperty(QWidget *w, xcb_atom_t property)
{
    auto cookie = xcb_get_property(connection(), 0, xcb_window_t(w->winId()), property,
                                   XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection(), cookie, nullptr);
    QString value;
    if (reply) {
        value = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return value;
}

// What a window manager sends when the pupil asks to close a window.
void sendDeleteWindow(QWidget *w)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(w->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
}

struct BoxSeen {
    QString text;
    QString netTitle;
    QString wmTitle;
    int buttons = -1;
    bool icon = true;
};

// Waits for the modal message box, reads it as the display server shows it, presses OK.
void readAndClose(BoxSeen *seen)
{
    QTimer::singleShot(20, [seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            readAndClose(seen);
            return;
        }
        QCoreApplication::processEvents();
        xcb_flush(connection());
        seen->text = box->text();
        seen->netTitle = serverProperty(box, atom("_NET_WM_NAME"));
        seen->wmTitle = serverProperty(box, XCB_ATOM_WM_NAME);
        seen->buttons = int(box->buttons().size());
        seen->icon = box->icon() != QMessageBox::NoIcon;
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

class TestX11Shell : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closeAllWindows(); }
    void messageBoxTitles_data();
    void messageBoxTitles();
    void systemCloseIsRefusedOnAStage();
};

void TestX11Shell::messageBoxTitles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty title") << QStringLiteral(
                                        "Je ne comprends pas ta réponse ou elle est fausse")
                                 << QString();
    QTest::newRow("titled, two lines")
        << QStringLiteral("Lis bien\nil y a des indices") << QStringLiteral("Plouf");
}

void TestX11Shell::messageBoxTitles()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    Shell::start();
    BoxSeen seen;
    readAndClose(&seen);
    Message(Shell::currentStage(), text, title); // a real box; returns once OK is pressed
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.netTitle, title);
    QCOMPARE(seen.wmTitle, title);
    QCOMPARE(seen.buttons, 1);
    QVERIFY(!seen.icon);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestX11Shell::systemCloseIsRefusedOnAStage()
{
    Shell::start();
    auto *m = currentAs<milieu>();
    QVERIFY(QTest::qWaitForWindowExposed(m));
    MessageLog log;
    m->Reponse[0]->setText(QStringLiteral("plage"));
    m->Verif_Click(0);
    m->Reponse[1]->setText(QStringLiteral("zone"));
    // On a bare X server a request is now and then lost before it reaches the window: it is
    // sent again until the window has demonstrably received one, then it must have been
    // refused.
    int received = 0;
    EventSpy spy(m, QEvent::Close, [&] { ++received; });
    QElapsedTimer clock;
    clock.start();
    while (received == 0 && clock.elapsed() < 60000) {
        sendDeleteWindow(m);
        QTest::qWait(200);
    }
    QVERIFY2(received > 0, "no close request reached the window in a minute");
    QVERIFY(m->isVisible());
    QCOMPARE(Shell::currentStage(), m);
    QVERIFY(!m->Bon[0]->isHidden());
    QCOMPARE(m->Reponse[1]->text(), QStringLiteral("zone"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    setUpLook(app);
    TestX11Shell test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_x11_shell.moc"
