// SPDX-License-Identifier: GPL-3.0-or-later
#include "stages/reconstituer_judge.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Every rule of the two typed questions with the near misses that show the answer is compared
// whole, and every tick code of the two box questions.
class TestReconstituerJudge : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills a table of rows, and QtTest runs the matching slot once per row, so
    // typed, code and ticks each check one case per run.
    void typed_data();
    void typed();
    void code_data();
    void code();
    void ticks_data();
    void ticks();
};

namespace {
// Both typed questions give this text for a null answer, while a blank answer such as three spaces
// gets the question's own fallback text, so blanks are not treated as an empty answer.
const QString kEmpty = u"Tu n'as pas donné de réponse !"_s;
const QString kQ1Right = u"Oui: parmi ces roches, les plus anciennes se trouvent dans le bas "_s;
const QString kQ1Minus =
    u"Si tu t'es fié(e) aux datations des roches, tu n'as pas vu le signe 'moins' ! ."_s;
// Question 1 falls back to this text for any answer that is neither empty, "3,1" nor "1,3",
// including answers that differ only by spacing or separator.
const QString kQ1Other = u"Revois ta réponse"_s;
const QString kQ2Right =
    u"Oui: c'est un empilement qui correspond à des roches sédimentaires superposées"_s;
const QString kQ2No = u"Roches anciennes au fond, roches récentes au dessus... "_s;
const QString kQ2Other = u"Il suffit de répondre par 'oui' ou 'non'"_s;

// Both box questions give this text for code 0, that is, when nothing is ticked.
const QString kNothing = u"Tu n'as coché aucune réponse !"_s;
// Both box questions give this text for codes 9 to 15, where "Aucune des 3" is ticked together
// with at least one rock.
const QString kNoneWithRock = u"Revoir ta réponse"_s;
// Question 3 gives this for codes 2 and 4, where exactly one of its two right rocks is ticked
// alone.
const QString kQ3Continental =
    u"Cette roche est bien d'origine continentale (= pas d'origine marine) mais ce n'est pas la "
    u"seule"_s;
// Question 3 gives this for codes 3 and 5, where rock n°1 is ticked together with one of the right
// rocks.
const QString kQ3Clues = u"Revois les indices pour ces deux milieux de sédimentation"_s;
// Question 4 gives this for codes 3, 5 and 6, where two of its three rocks are ticked.
const QString kQ4Both = u"Ces deux là, oui... mais encore ?"_s;
} // namespace

void TestReconstituerJudge::typed_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // The row name shows q + 1 because q is the zero-based index that judgeTypedAnswer receives,
    // so question 1 is q = 0.
    const auto row = [](int q, const QString &answer, bool right, const QString &text,
                        const QString &title) {
        QTest::addRow("question %d: \"%s\"", q + 1, qPrintable(answer))
            << q << answer << right << text << title;
    };

    // A null QString stands for "no answer", which is kept apart from the blank "   " row further
    // down.
    row(0, QString(), false, kEmpty, u"Attention"_s);
    row(0, u"3,1"_s, true, kQ1Right, u"BIEN"_s);
    row(0, u"1,3"_s, false, kQ1Minus, u"Attention"_s);
    // Each near miss differs from "3,1" by one space, the separator, the digits or the order. "1,
    // 3" gets kQ1Other rather than kQ1Minus, so the minus hint matches only "1,3" exactly.
    for (const QString &a : {u"3, 1"_s, u" 3,1"_s, u"3,1 "_s, u"3;1"_s, u"3.1"_s, u"31"_s,
                             u"-290,-200"_s, u"1, 3"_s, u"   "_s, u"oui"_s})
        row(0, a, false, kQ1Other, u"Non"_s);

    row(1, QString(), false, kEmpty, u"Attention"_s);
    row(1, u"oui"_s, true, kQ2Right, u"BIEN"_s);
    row(1, u"non"_s, false, kQ2No, u"recommence"_s);
    // Capitals, surrounding spaces, a trailing dot and an accented letter all fall to kQ2Other
    // with an empty title, so "oui" and "non" are compared whole and case-sensitively.
    for (const QString &a : {u"Oui"_s, u"OUI"_s, u" oui"_s, u"oui "_s, u"Non"_s, u"non."_s,
                             u"   "_s, u"3,1"_s, u"ouí"_s})
        row(1, a, false, kQ2Other, QString());
}

void TestReconstituerJudge::typed()
{
    QFETCH(int, question);
    QFETCH(QString, answer);
    QFETCH(bool, right);
    QFETCH(QString, text);
    QFETCH(QString, title);

    const Verdict verdict = judgeTypedAnswer(question, answer);
    QCOMPARE(verdict.right, right);
    QCOMPARE(verdict.text, text);
    QCOMPARE(verdict.title, title);
}

void TestReconstituerJudge::code_data()
{
    QTest::addColumn<bool>("rock1");
    QTest::addColumn<bool>("rock2");
    QTest::addColumn<bool>("rock3");
    QTest::addColumn<bool>("none");
    QTest::addColumn<int>("expected");

    // The expected values give rock n°1 the value 1, rock n°2 the value 2, rock n°3 the value 4
    // and "Aucune des 3" the value 8. For example "n°2, n°3" is 2 + 4 = 6, and everything ticked
    // is 1 + 2 + 4 + 8 = 15.
    QTest::newRow("nothing") << false << false << false << false << 0;
    QTest::newRow("n°1") << true << false << false << false << 1;
    QTest::newRow("n°2") << false << true << false << false << 2;
    QTest::newRow("n°3") << false << false << true << false << 4;
    QTest::newRow("Aucune des 3") << false << false << false << true << 8;
    QTest::newRow("n°2, n°3") << false << true << true << false << 6;
    QTest::newRow("everything") << true << true << true << true << 15;
}

void TestReconstituerJudge::code()
{
    QFETCH(bool, rock1);
    QFETCH(bool, rock2);
    QFETCH(bool, rock3);
    QFETCH(bool, none);
    QFETCH(int, expected);
    QCOMPARE(tickCode(rock1, rock2, rock3, none), expected);
}

void TestReconstituerJudge::ticks_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("untickNone");

    // untick defaults to false, so only rows that pass true expect judgeTicks to set untickNone.
    const auto row = [](int q, int code, bool right, const QString &text, const QString &title,
                        bool untick = false) {
        QTest::addRow("question %d, code %d", q + 1, code)
            << q << code << right << text << title << untick;
    };

    // Question 3: rocks n°2 and n°3 were not laid down in a sea.
    row(2, 0, false, kNothing, u"Attention"_s);
    row(2, 1, false,
        u"Les coraux vivent dans une eau de mer peu profonde... mais dans de l'eau de mer tout de "
        u"même !"_s,
        u"Non"_s);
    row(2, 2, false, kQ3Continental, u"Complète"_s);
    row(2, 3, false, kQ3Clues, u"Erreur"_s);
    row(2, 4, false, kQ3Continental, u"Complète"_s);
    row(2, 5, false, kQ3Clues, u"Erreur"_s);
    // Code 6, rocks n°2 and n°3, is the only code that question 3 accepts.
    row(2, 6, true,
        u"Oui ! Les fentes de dessication montrent une sécheresse liée à un manque d'eau\n"
        u"Et les fougères arborescentes sont continentales également ! C'est bien."_s,
        u"OUI !"_s);
    row(2, 7, false, u"Non, tout n'est pas à cocher ! Vérifie les indices pour chaque roche."_s,
        u"Attention"_s);
    // For question 3 only, code 8 also asks the caller to clear the "Aucune des 3" box. Question
    // 4's code-8 row keeps the default false.
    row(2, 8, false,
        u"Si, il y a au moins une roche qui est d'origine continentale (= pas d'origine marine)"_s,
        u"Corrige"_s, true);

    // Question 4: all three rocks formed in a hot climate.
    row(3, 0, false, kNothing, u"Attention"_s);
    row(3, 1, false,
        u"Les coraux vivent dans une eau de mer chaude... mais ce ne sont pas les seuls !"_s,
        u"Complète"_s);
    row(3, 2, false,
        u"La dessication montre une sécheresse, donc un milieu chaud...mais ce n'est pas tout"_s,
        u"Complète"_s);
    row(3, 3, false, kQ4Both, u"Complète"_s);
    row(3, 4, false,
        u"Les fougères arborescentes vivent bien en milieu chaud mais ce ne sont pas les seules !"_s,
        u"Complète"_s);
    row(3, 5, false, kQ4Both, u"Complète"_s);
    row(3, 6, false, kQ4Both, u"Complète"_s);
    // Code 7, all three rocks, is the only code that question 4 accepts.
    row(3, 7, true,
        u"Les coraux vivent dans une eau de mer chaude... \n"
        u"La dessication montre une sécheresse, donc un milieu chaud...\n"
        u"Les fougères arborescentes vivent bien en milieu chaud \n"
        u"Il fallait bien tout cocher !"_s,
        u"Bien"_s);
    // Question 4 leaves "Aucune des 3" ticked.
    row(3, 8, false, u"Faux, il y a des roches qui montrent un climat chaud"_s, u"Corrige"_s);

    // "Aucune des 3" with a rock, in both questions.
    for (int q = 2; q < 4; ++q) {
        // Codes 9 to 15 are 8 plus at least one rock, and both questions give the same verdict for
        // them with untickNone left false.
        for (int code = 9; code <= 15; ++code)
            row(q, code, false, kNoneWithRock, u"Non"_s);
    }
}

void TestReconstituerJudge::ticks()
{
    QFETCH(int, question);
    QFETCH(int, code);
    QFETCH(bool, right);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(bool, untickNone);

    // TickVerdict wraps the same Verdict fields checked in typed, plus the untickNone flag
    // compared last.
    const TickVerdict verdict = judgeTicks(question, code);
    QCOMPARE(verdict.verdict.right, right);
    QCOMPARE(verdict.verdict.text, text);
    QCOMPARE(verdict.verdict.title, title);
    QCOMPARE(verdict.untickNone, untickNone);
}

QTEST_APPLESS_MAIN(TestReconstituerJudge)
#include "tst_reconstituer_judge.moc"
