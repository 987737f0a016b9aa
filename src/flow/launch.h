#pragma once

class QApplication;

// Everything the lesson sets up once, before its first window: its version, its desktop
// entry, Qt's own strings in French and the shared look.
void prepareLesson(QApplication &app);
