// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class Label;
class PictureBox;
class QPushButton;
class QTimer;
class TextBox;

// Stage 5, the last course sheet: two typed gaps over a paragraph; a box whose text becomes
// the right word disappears and uncovers the printed word. Once both are uncovered the sheet
// shows its reminder and, after the copy time, the button that ends the lesson.
class FrmCours2 : public Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmCours2";
    static std::vector<PictureId> pictures(); // what a load of it shows, from its design

    FrmCours2();

    static const Design &controls();

    void Trou_Change(int Index);
    void Timer1_Timer();
    void Command1_Click();

    TextBox *Trou[2];
    QPushButton *Command1;
    QTimer *Timer1;
    Label *Compte;
    Label *Label1;

private:
    void reveal();
};
