// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/reconstituer_judge.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// A typed-answer rule applies when the answer is its text; the last rule takes every answer
// that reached it. The first rule that applies decides.
struct TypedRule {
    QString answer;
    bool anyOther;
    Verdict verdict;
};

const QString kNoAnswer = u"Tu n'as pas donné de réponse !"_s;

const std::array<TypedRule, 4> kQuestion1 = {{
    {QString(), false, {false, kNoAnswer, u"Attention"_s}},
    {u"3,1"_s,
     false,
     {true, u"Oui: parmi ces roches, les plus anciennes se trouvent dans le bas "_s, u"BIEN"_s}},
    // The pupil read the ages without their minus sign.
    {u"1,3"_s,
     false,
     {false, u"Si tu t'es fié(e) aux datations des roches, tu n'as pas vu le signe 'moins' ! ."_s,
      u"Attention"_s}},
    {QString(), true, {false, u"Revois ta réponse"_s, u"Non"_s}},
}};

const std::array<TypedRule, 4> kQuestion2 = {{
    {QString(), false, {false, kNoAnswer, u"Attention"_s}},
    {u"oui"_s,
     false,
     {true, u"Oui: c'est un empilement qui correspond à des roches sédimentaires superposées"_s,
      u"BIEN"_s}},
    {u"non"_s,
     false,
     {false, u"Roches anciennes au fond, roches récentes au dessus... "_s, u"recommence"_s}},
    {QString(), true, {false, u"Il suffit de répondre par 'oui' ou 'non'"_s, QString()}},
}};

const QString kNothingTicked = u"Tu n'as coché aucune réponse !"_s;
// "Aucune des 3" together with a rock: the box rule never leaves such ticks, but a code read
// from the boxes is judged whatever it is.
const Verdict kNoneWithRock{false, u"Revoir ta réponse"_s, u"Non"_s};

// Question 3: which rocks were not laid down in a sea (n°2 and n°3).
const QString kQ3NotAlone = u"Cette roche est bien d'origine continentale (= pas d'origine "
                            u"marine) mais ce n'est pas la seule"_s;
const QString kQ3Clues = u"Revois les indices pour ces deux milieux de sédimentation"_s;

const std::array<Verdict, 9> kQuestion3 = {{
    {false, kNothingTicked, u"Attention"_s},
    {false,
     u"Les coraux vivent dans une eau de mer peu profonde... mais dans de l'eau de mer tout de "
     u"même !"_s,
     u"Non"_s},
    {false, kQ3NotAlone, u"Complète"_s},
    {false, kQ3Clues, u"Erreur"_s},
    {false, kQ3NotAlone, u"Complète"_s},
    {false, kQ3Clues, u"Erreur"_s},
    {true,
     u"Oui ! Les fentes de dessication montrent une sécheresse liée à un manque d'eau"_s + u'\n' +
         u"Et les fougères arborescentes sont continentales également ! C'est bien."_s,
     u"OUI !"_s},
    {false, u"Non, tout n'est pas à cocher ! Vérifie les indices pour chaque roche."_s,
     u"Attention"_s},
    {false,
     u"Si, il y a au moins une roche qui est d'origine continentale (= pas d'origine marine)"_s,
     u"Corrige"_s},
}};

// Question 4: which rocks formed in a hot climate (all three).
const QString kQ4Both = u"Ces deux là, oui... mais encore ?"_s;

const std::array<Verdict, 9> kQuestion4 = {{
    {false, kNothingTicked, u"Attention"_s},
    {false, u"Les coraux vivent dans une eau de mer chaude... mais ce ne sont pas les seuls !"_s,
     u"Complète"_s},
    {false,
     u"La dessication montre une sécheresse, donc un milieu chaud...mais ce n'est pas tout"_s,
     u"Complète"_s},
    {false, kQ4Both, u"Complète"_s},
    {false,
     u"Les fougères arborescentes vivent bien en milieu chaud mais ce ne sont pas les seules !"_s,
     u"Complète"_s},
    {false, kQ4Both, u"Complète"_s},
    {false, kQ4Both, u"Complète"_s},
    {true,
     u"Les coraux vivent dans une eau de mer chaude... "_s + u'\n' +
         u"La dessication montre une sécheresse, donc un milieu chaud..."_s + u'\n' +
         u"Les fougères arborescentes vivent bien en milieu chaud "_s + u'\n' +
         u"Il fallait bien tout cocher !"_s,
     u"Bien"_s},
    {false, u"Faux, il y a des roches qui montrent un climat chaud"_s, u"Corrige"_s},
}};

constexpr int kNone = 8;

} // namespace

Verdict judgeTypedAnswer(int question, const QString &answer)
{
    const auto &rules = question == 0 ? kQuestion1 : kQuestion2;
    for (const TypedRule &rule : rules) {
        // Whole-text equality: an empty rule text only matches the empty answer.
        if (rule.anyOther || rule.answer == answer)
            return rule.verdict;
    }
    return {};
}

int tickCode(bool rock1, bool rock2, bool rock3, bool none)
{
    return (rock1 ? 1 : 0) + (rock2 ? 2 : 0) + (rock3 ? 4 : 0) + (none ? kNone : 0);
}

TickVerdict judgeTicks(int question, int code)
{
    if (code > kNone)
        return {kNoneWithRock, false};
    if (question == 2)
        return {kQuestion3[std::size_t(code)], code == kNone};
    // Question 4 keeps "Aucune des 3" ticked after its message.
    return {kQuestion4[std::size_t(code)], false};
}
