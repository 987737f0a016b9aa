// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class Label;
class PictureBox;
class QCheckBox;
class QPushButton;
class TextBox;

// Stage 3: the history of a region read in three sedimentary rocks, four questions about
// them. The red words and the rock pictures open large photographs in the photo viewer.
class reconstituer : public Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "reconstituer";
    static std::vector<PictureId> pictures(); // what a load of it shows, from its design

    reconstituer();

    static const Design &controls();

    void Verif_Click(int Index);
    void Reponse_KeyPress(int Index, int KeyAscii);
    void Q3_Click(int Index);
    void Q4_Click(int Index);
    void Interaction_Click(int Index);
    void ImgRoche_Click(int Index);
    void BtnSuite_Click();
    void BtnQuitter_Click();

    QPushButton *Verif[4];
    TextBox *Reponse[2];
    Label *Bon[4];
    QCheckBox *Q3[4];
    QCheckBox *Q4[4];
    Label *Interaction[4];
    PictureBox *ImgRoche[3];
    QPushButton *BtnQuitter;
    QPushButton *BtnSuite;

private:
    // Questions 3 and 4 share their rule: ticking "Aucune des 3" unticks the rocks.
    static void noneExcludesTheRocks(QCheckBox *(&boxes)[4]);
};
