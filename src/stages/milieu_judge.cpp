// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/milieu_judge.h"

#include <QStringList>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// A rule applies when the answer is one of its texts; a rule with no texts takes every
// answer that reached it. The first rule that applies decides.
struct Rule {
    // Whole texts that select this rule; an empty list makes the rule a catch-all.
    QStringList answers;
    // Whether the answer counts as right; it becomes the verdict's first member, which the stage
    // reads as verdict.right.
    bool identifies;
    // Body and title of the message the stage shows; the catch-all rules leave the title empty.
    QString text;
    QString title;
};

// A list holding one empty string, so it matches only an empty answer, unlike kAnyOther whose
// empty list matches every answer.
const QStringList kEmpty{QString()};
const QStringList kAnyOther{};

// Shared by all three rocks: any of these sea phrasings is judged too vague, never right.
const QStringList kSea{u"la mer"_s,       u"mer"_s,         u"en mer"_s,
                       u"c'est en mer"_s, u"dans la mer"_s, u"c'est dans la mer"_s,
                       u"sous la mer"_s};

const QString kNoAnswer = u"Tu n'as pas donné de réponse !"_s;
const QString kSeaTooVague = u"La mer... c'est un peu vague  ;-)  sois plus précis(e)."_s;
// Two sentences joined by a newline, so the message shows them on two lines.
const QString kHint = u"Lis bien les textes qui accompagne les photos de droite:"_s + u'\n' +
                      u"il y a des indices pour répondre plus précisement."_s;
const QString kUnknown = u"Je ne comprends pas ta réponse ou elle est fausse"_s;

// The empty-answer rule comes first and the catch-all last, so an answer with no text gets
// kNoAnswer and every other unmatched answer gets kUnknown.
const std::vector<Rule> kRock0 = {
    {kEmpty, false, kNoAnswer, u"Attention"_s},
    {{u"plage"_s, u"une plage"_s, u"c'est sur une plage"_s, u"c'est une plage"_s},
     true,
     u"Oui: c'est une ancienne plage ! "_s,
     u"BIEN"_s},
    {kSea, false, kSeaTooVague, u"Corrige"_s},
    {{u"dans l'eau"_s}, false, kHint, u"Plouf"_s},
    {kAnyOther, false, kUnknown, QString()},
};

// Matching is on whole texts, so "zone sableuse" alone falls to the partial rule while "zone
// sableuse sous l'eau" is accepted.
const std::vector<Rule> kRock1 = {
    {kEmpty, false, kNoAnswer, u"Attention"_s},
    {{u"zone sableuse sous l'eau (douce ou salée), agitée par les courants"_s,
      u"zone sableuse sous l'eau"_s, u"zone argileuse sous l'eau"_s,
      u"zone agitée par le courant"_s, u"zone agitée par les courants"_s,
      u"zone sableuse agitée par des courants"_s, u"zone sableuse agitée par les courants"_s,
      u"zone sableuse agitée"_s, u"zone agitée par des courants"_s},
     true,
     u"Oui: c'est une zone sableuse soumise à un courant d'eau"_s,
     u"BIEN"_s},
    {{u"zone sableuse"_s, u"zone argileuse"_s, u"zone sableuse ou argileuse"_s},
     false,
     u"C'est effectivement une zone sableuse ou argileuse mais dans des conditions "
     u"particulières..."_s,
     u"Précise encore"_s},
    {{u"plage"_s, u"la plage"_s, u"une plage"_s},
     false,
     u"C'est effectivement une plage mais dans des conditions particulières... lis bien les "
     u"indices"_s,
     u"Précise encore"_s},
    {kSea, false, kSeaTooVague, u"Corrige"_s},
    {{u"dans l'eau"_s}, false, kHint, u"Plouf"_s},
    {kAnyOther, false, kUnknown, QString()},
};

// Close spellings of rivière are caught before the catch-all: "lit de riviere" matches the third
// rule and gets the Orthographe message instead of kUnknown.
const std::vector<Rule> kRock2 = {
    {kEmpty, false, kNoAnswer, u"Attention"_s},
    {{u"lit d'une rivière"_s, u"lit de rivière"_s, u"le lit de rivière"_s,
      u"le lit d'une rivière"_s, u"lit d'une rivière en crue"_s, u"le lit d'une rivière en crue"_s},
     true,
     u"Oui, c'est le lit d'une rivière !"_s,
     u"BIEN"_s},
    {{u"lit d'une riviére"_s, u"lit de riviére"_s, u"le lit d'une riviére"_s,
      u"lit d'une riviére en crue"_s, u"lit de riviere"_s, u"le lit de riviere"_s,
      u"le lit d'une riviére en crue"_s, u"lit d'une riviere"_s, u"le lit d'une riviere"_s,
      u"lit d'une riviere en crue"_s, u"le lit d'une riviere en crue"_s},
     false,
     u"Corrige l'accent sur rivière"_s,
     u"Orthographe"_s},
    {{u"lit"_s, u"le lit"_s},
     false,
     u"Tu es sur la bonne voie... le lit de quoi ?."_s,
     u"Précise encore"_s},
    {{u"une rivière"_s, u"rivière"_s, u"riviére"_s, u"riviere"_s, u"une riviére"_s,
      u"une riviere"_s},
     false,
     u"Tu es sur la bonne voie... quelle partie exacte de la rivière ?."_s,
     u"Précise encore"_s},
    {{u"lit des rivières"_s, u"le lit des rivières"_s, u"lit des rivières en crue"_s,
      u"le lit de rivières en crue"_s},
     false,
     u"DES rivières ? Attention: on trouve cette roche à UN endroit."_s,
     u"Corrige"_s},
    {{u"dans l'eau"_s}, false, kHint, u"Plouf"_s},
    {kAnyOther, false, kUnknown, QString()},
};

} // namespace

Verdict judgeEnvironment(int rock, const QString &answer)
{
    // rock must be 0, 1 or 2; it indexes this array directly.
    const std::vector<Rule> *rules[] = {&kRock0, &kRock1, &kRock2};
    // Every list ends with a catch-all rule, so the loop returns on or before its last rule.
    for (const Rule &rule : *rules[rock]) {
        // QStringList::contains compares whole texts, case and accents included.
        if (rule.answers.isEmpty() || rule.answers.contains(answer, Qt::CaseSensitive))
            return {rule.identifies, rule.text, rule.title};
    }
    // Not reached with the three lists above; it yields a default Verdict.
    return {};
}
