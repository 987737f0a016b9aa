// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/milieu_judge.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Every accepted answer of every rule of the three rocks, and the near misses that show the
// answer is compared letter for letter.
class TestMilieuJudge : public QObject {
    Q_OBJECT

private slots:
    // One row per answer and rock, with the expected correctness, message text and message title.
    void judge_data();
    void judge();
};

namespace {
// Texts shared by several rows are compared letter for letter, double spaces included.
const QString kEmpty = u"Tu n'as pas donné de réponse !"_s;
const QString kSea = u"La mer... c'est un peu vague  ;-)  sois plus précis(e)."_s;
const QString kHint = u"Lis bien les textes qui accompagne les photos de droite:\n"
                      u"il y a des indices pour répondre plus précisement."_s;
const QString kUnknown = u"Je ne comprends pas ta réponse ou elle est fausse"_s;
const QString kBeach = u"Oui: c'est une ancienne plage ! "_s;
const QString kZone = u"Oui: c'est une zone sableuse soumise à un courant d'eau"_s;
const QString kRiver = u"Oui, c'est le lit d'une rivière !"_s;
// Seven ways of saying "the sea", which get the same reply on rocks 0 and 1.
const QStringList kSeaGroup{u"la mer"_s,       u"mer"_s,         u"en mer"_s,
                            u"c'est en mer"_s, u"dans la mer"_s, u"c'est dans la mer"_s,
                            u"sous la mer"_s};

// The row name holds the rock and the quoted answer, so a failing row shows exactly what was
// typed.
void row(int rock, const QString &answer, bool right, const QString &text, const QString &title)
{
    QTest::addRow("rock %d: \"%s\"", rock, qPrintable(answer))
        << rock << answer << right << text << title;
}
} // namespace

void TestMilieuJudge::judge_data()
{
    QTest::addColumn<int>("rock");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // Four rows common to all three rocks. An empty answer gets a warning, and "dans l'eau" gets
    // the hint. Three spaces count as an unknown answer with an empty title, so blank answers are
    // not trimmed to empty.
    for (int rock = 0; rock < 3; ++rock) {
        row(rock, QString(), false, kEmpty, u"Attention"_s);
        row(rock, u"dans l'eau"_s, false, kHint, u"Plouf"_s);
        row(rock, u"   "_s, false, kUnknown, QString());
        row(rock, u"n'importe quoi"_s, false, kUnknown, QString());
    }

    // Rock 0: a beach.
    for (const QString &a :
         {u"plage"_s, u"une plage"_s, u"c'est sur une plage"_s, u"c'est une plage"_s})
        row(0, a, true, kBeach, u"BIEN"_s);
    // On rock 0 the sea answers get their own correction rather than the unknown reply.
    for (const QString &a : kSeaGroup)
        row(0, a, false, kSea, u"Corrige"_s);
    // Near misses: a space before or after, a capital letter, "la plage" (not in the list), and
    // rock 1's answer all count as unknown.
    row(0, u" plage"_s, false, kUnknown, QString());
    row(0, u"Plage"_s, false, kUnknown, QString());
    row(0, u"plage "_s, false, kUnknown, QString());
    row(0, u"la plage"_s, false, kUnknown, QString());
    row(0, u"zone sableuse"_s, false, kUnknown, QString());

    // Rock 1: a sandy zone under water, stirred by currents.
    for (const QString &a :
         {u"zone sableuse sous l'eau (douce ou salée), agitée par les courants"_s,
          u"zone sableuse sous l'eau"_s, u"zone argileuse sous l'eau"_s,
          u"zone agitée par le courant"_s, u"zone agitée par les courants"_s,
          u"zone sableuse agitée par des courants"_s, u"zone sableuse agitée par les courants"_s,
          u"zone sableuse agitée"_s, u"zone agitée par des courants"_s})
        row(1, a, true, kZone, u"BIEN"_s);
    // Half-right answers for rock 1 get a request to be more precise.
    for (const QString &a :
         {u"zone sableuse"_s, u"zone argileuse"_s, u"zone sableuse ou argileuse"_s})
        row(1, a, false,
            u"C'est effectivement une zone sableuse ou argileuse mais dans des conditions "
            u"particulières..."_s,
            u"Précise encore"_s);
    for (const QString &a : {u"plage"_s, u"la plage"_s, u"une plage"_s})
        row(1, a, false,
            u"C'est effectivement une plage mais dans des conditions particulières... lis bien "
            u"les indices"_s,
            u"Précise encore"_s);
    // The sea group repeats here, so the same answers are judged per rock.
    for (const QString &a : kSeaGroup)
        row(1, a, false, kSea, u"Corrige"_s);
    // A capital Z or a missing accent on "agitée" is unknown: no case folding and no accent
    // folding.
    row(1, u"Zone sableuse sous l'eau"_s, false, kUnknown, QString());
    row(1, u"zone agitee par les courants"_s, false, kUnknown, QString());

    // Rock 2: the bed of a river.
    for (const QString &a : {u"lit d'une rivière"_s, u"lit de rivière"_s, u"le lit de rivière"_s,
                             u"le lit d'une rivière"_s, u"lit d'une rivière en crue"_s,
                             u"le lit d'une rivière en crue"_s})
        row(2, a, true, kRiver, u"BIEN"_s);
    // An acute accent or no accent on "rivière" brings the spelling message instead of unknown.
    for (const QString &a :
         {u"lit d'une riviére"_s, u"lit de riviére"_s, u"le lit d'une riviére"_s,
          u"lit d'une riviére en crue"_s, u"lit de riviere"_s, u"le lit de riviere"_s,
          u"le lit d'une riviére en crue"_s, u"lit d'une riviere"_s, u"le lit d'une riviere"_s,
          u"lit d'une riviere en crue"_s, u"le lit d'une riviere en crue"_s})
        row(2, a, false, u"Corrige l'accent sur rivière"_s, u"Orthographe"_s);
    // Only the bed, or only the river, is half right; the two rows differ in what they ask for.
    for (const QString &a : {u"lit"_s, u"le lit"_s})
        row(2, a, false, u"Tu es sur la bonne voie... le lit de quoi ?."_s, u"Précise encore"_s);
    for (const QString &a : {u"une rivière"_s, u"rivière"_s, u"riviére"_s, u"riviere"_s,
                             u"une riviére"_s, u"une riviere"_s})
        row(2, a, false, u"Tu es sur la bonne voie... quelle partie exacte de la rivière ?."_s,
            u"Précise encore"_s);
    // Plural rivers bring their own correction.
    for (const QString &a : {u"lit des rivières"_s, u"le lit des rivières"_s,
                             u"lit des rivières en crue"_s, u"le lit de rivières en crue"_s})
        row(2, a, false, u"DES rivières ? Attention: on trouve cette roche à UN endroit."_s,
            u"Corrige"_s);
    // The one accepted answer with no acute-accent form in the spelling rule.
    row(2, u"le lit de riviére"_s, false, kUnknown, QString());
    // Rock 0's answers are unknown on rock 2.
    row(2, u"mer"_s, false, kUnknown, QString());
    row(2, u"plage"_s, false, kUnknown, QString());
    // A decomposed accent (e + combining grave) is another text: nothing is normalised.
    row(2, u"lit de rivie\u0300re"_s, false, kUnknown, QString());
}

void TestMilieuJudge::judge()
{
    QFETCH(int, rock);
    QFETCH(QString, answer);
    QFETCH(bool, right);
    QFETCH(QString, text);
    QFETCH(QString, title);

    // The judge needs only the rock number and the raw text, so this test runs without any window.
    const Verdict verdict = judgeEnvironment(rock, answer);
    QCOMPARE(verdict.right, right);
    QCOMPARE(verdict.text, text);
    QCOMPARE(verdict.title, title);
}

// QTEST_APPLESS_MAIN builds no application object; judging answers only compares strings.
QTEST_APPLESS_MAIN(TestMilieuJudge)
#include "tst_milieu_judge.moc"
