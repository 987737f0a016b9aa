// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class Label;
class PictureBox;
class QPushButton;
class TextBox;

// Stage 1, the start window: which sedimentation environment does each of three rocks
// record? Six photographs open large versions in the photo viewer.
class milieu : public Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "milieu";
    static std::vector<PictureId> pictures(); // what a load of it shows, from its design

    milieu();

    static const Design &controls();

    void Verif_Click(int Index);
    void Reponse_KeyPress(int Index, int KeyAscii);
    void ImgRoche_Click(int Index);
    void ImgMilieu_Click(int Index);
    void BtnQuitter_Click();

    QPushButton *Verif[3];
    TextBox *Reponse[3];
    Label *Bon[3];
    PictureBox *ImgRoche[3];
    PictureBox *ImgMilieu[3];
    QPushButton *BtnQuitter;
};
