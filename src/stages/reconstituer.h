#pragma once

#include "flow/form.h"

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

    reconstituer();

    static const Design &design();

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
};
