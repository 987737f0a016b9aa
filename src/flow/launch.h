#pragma once

class QApplication;

// What the start can do before the application object exists, on a second core while Qt
// connects to the display: reading the machine's font configuration. Called first in main.
void startEarly();

// Everything the lesson sets up once, before its first window: its version, its desktop
// entry, Qt's own strings in French and the shared look. The first window's pictures start
// decoding on a thread of their own meanwhile.
void prepareLesson(QApplication &app);
