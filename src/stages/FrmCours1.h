// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class ComboBox;
class Drawing;
class Label;
class PictureBox;
class QPushButton;
class QTimer;

// Stage 2, the first course sheet: three drop-down gaps over a paragraph; a right pick hides
// its drop-down and uncovers the printed words. Once all three are uncovered the sheet shows
// an illustrated example and, after the copy time, the button that leads on.
class FrmCours1 : public Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmCours1";
    static std::vector<PictureId> pictures(); // what a load of it shows, from its design

    FrmCours1();

    void Form_Load() override;
    void Combo1_Click(int Index);
    void Combo1_Change(int Index);
    void Timer1_Timer();
    void Command1_Click();

    ComboBox *Combo1[3];
    QPushButton *Command1;
    QTimer *Timer1;
    Label *Compte;
    Label *Label1;
    Drawing *Line1;
    Drawing *Line2;
    PictureBox *Image1;
    PictureBox *Image2;

private:
    void reveal();
};
