// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/form.h"

class CardDrag;
class Label;
class PictureBox;
class QPushButton;

// Stage 4: three landscape cards to drag into the frames of the three rocks, to show in
// which landscape each rock formed. "VERIFIER" judges the three frames at once; all three
// right reveals the way on to the last course sheet.
class Reconstituer2 : public Form {
    Q_OBJECT
public:
    static constexpr char kName[] = "Reconstituer2";
    static std::vector<PictureId> pictures(); // what a load of it shows, from its design

    Reconstituer2();

    static const Design &controls();

    void Resultat_DragDrop(int Index, PictureBox *Source);
    void Command1_Click();
    void Label5_Click(int Index);
    void BtnSuite_Click();
    void Command2_Click();

    PictureBox *Resultat[3];
    PictureBox *ImgRecons[3];
    PictureBox *ImgRoche[3];
    Label *Label5[3];
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *BtnSuite;

    // The cards' drag, whose outline tests and screenshots may look at.
    CardDrag *drag() const { return m_drag; }

private:
    void cardDropped(QWidget *source, QWidget *target);

    CardDrag *m_drag;
};
