// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/Reconstituer2_judge.h"

using namespace Qt::Literals::StringLiterals;

// Turns the count of right frames into the verdict: whether the way on opens, the message, and its
// title. Any count other than 1, 2 or 3 falls to the default and reads "0 sur 3".
Verdict judgeReconstruction(int rightFrames)
{
    switch (rightFrames) {
    case 3:
        return {true, u"Tout est bon ! Félicitations !"_s, u"BIEN"_s};
    case 2:
        return {false, u"1 erreur."_s, u"2 sur 3"_s};
    case 1:
        return {false, u"2 erreurs, reprendre chaque image..."_s, u"1 sur 3"_s};
    default:
        return {false, u"Malheureusement, tout est faux ! il faut revoir toutes les images."_s,
                u"0 sur 3"_s};
    }
}
