// The language: declarations, labels, flags, jumps, blocks, loops, expressions, conditions,
// and the message of each error.
#include "appgate/tests/ScriptRunner.h"

namespace appgate::test
{
namespace
{

using appgate_Language = ScriptTest;

// The trace lines of a start that goes well, up to the first script line. Their order matters:
// DeclarationErrorsStopBeforeAnyLineRuns takes the first five, since a bad declaration ends the
// run before "Récupération des constantes et variables" is written.
const QStringList kPreamble {
    QStringLiteral("FormCreate"),
    QStringLiteral("FormActivate"),
    QStringLiteral("Vérification des paramètres"),
    QStringLiteral("Lecture du script"),
    QStringLiteral("Nettoyage du script"),
    QStringLiteral("Récupération des constantes et variables"),
    QStringLiteral("Récupération des labels"),
    QStringLiteral("Début interprétation"),
};

TEST_F(appgate_Language, AScriptOfCommentsAndBlankLinesRunsNothing)
{
    // The lone x is dropped like the comments and blanks; an unknown word such as FOO would end
    // the run with "Commande inconnue".
    const Outcome r = run(QStringLiteral("// nothing here\n\n   \nx\n  // indented comment\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.log,
        kPreamble
            + QStringList({ QStringLiteral("Fin interprétation"), QStringLiteral("FormDestroy") }));
}

TEST_F(appgate_Language, KeywordsAndNamesInLowerCaseWorkButStringsKeepTheirCase)
{
    // Names are kept in upper case, so `word` is read back as WORD. The comparison respects case,
    // and the false condition leaves the variable unchanged.
    const Outcome r = run(QStringLiteral("var word\n"
                                         "word = \"abc\"\n"
                                         "if word = \"ABC\"\n"
                                         "  word = \"changed\"\n"
                                         "endif\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(text("WORD"), "abc");
    EXPECT_TRUE(r.log.contains(QStringLiteral("Evaluation Condition \"abc\" = \"ABC\" = FALSE")));
}

TEST_F(appgate_Language, ConstantsVariablesAndExpressions)
{
    // Operators apply from left to right with equal rank: 10 + 5 = 15, 15 - 3 = 12, 12 - 20 = -8.
    // Grouping from the right would give 10 + (5 - (3 - 20)) = 32. Declarations are collected in a
    // pass before the run, so LATE may be declared after other statements.
    const Outcome r = run(QStringLiteral("CONST GREETING = \"Bonjour\"\n"
                                         "CONST TEN = 10\n"
                                         "VAR S\n"
                                         "VAR N\n"
                                         "S = GREETING + \" \" + \"Marie\"\n"
                                         "N = TEN + 5 - 3 - 20\n"
                                         "VAR LATE\n" // a declaration may stand anywhere
                                         "LATE = N\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(text("S"), "Bonjour Marie");
    EXPECT_EQ(value("N").number, -8);
    EXPECT_TRUE(value("N").isInteger());
    EXPECT_EQ(value("LATE").number, -8);
    EXPECT_EQ(value("TEN").number, 10);
    // Declarations leave the script before the run.
    EXPECT_FALSE(r.log.contains(QStringLiteral("Ligne : VAR S")));
}

TEST_F(appgate_Language, AnAssignmentIgnoresWhatFollowsItsExpression)
{
    run(QStringLiteral("VAR X\nX = 1 2\n"));
    EXPECT_EQ(value("X").number, 1);
}

TEST_F(appgate_Language, AVariableChangesTypeWithItsValue)
{
    run(QStringLiteral("VAR X\nX = 1\nX = \"un\"\n"));
    EXPECT_EQ(text("X"), "un");
}

TEST_F(appgate_Language, SubGivesNegativeNumbersThatLiteralsCannot)
{
    // A minus sign is an operator between two terms and not part of a number, so -5 has no valid
    // first term. SUB(0, 5) gets the value by computing it.
    run(QStringLiteral("VAR X\nX = SUB(0, 5)\n"));
    EXPECT_EQ(value("X").number, -5);
    EXPECT_EQ(
        run(QStringLiteral("VAR X\nX = -5\n")).error(), "Valeur numérique incorrecte (X = -5)");
}

TEST_F(appgate_Language, NestedIfWithAFalseOuterConditionSkipsToItsEndif)
{
    // Skipping a false IF counts the IFs it passes, so the inner ENDIF closes the inner IF and the
    // search goes on to the outer one. Stopping at the first ENDIF would run X = 2. X is still 0
    // at the second block, where two true conditions let it grow by 10.
    const Outcome r = run(QStringLiteral("VAR X\n"
                                         "X = 0\n"
                                         "IF 1 = 2\n"
                                         "  IF 1 = 1\n"
                                         "    X = 1\n"
                                         "  ENDIF\n"
                                         "  X = 2\n"
                                         "ENDIF\n"
                                         "IF 1 = 1\n"
                                         "  IF 2 > 1\n"
                                         "    X = X + 10\n"
                                         "  ENDIF\n"
                                         "ENDIF\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(value("X").number, 10);
    // The skip writes the matching ENDIF; the lines skipped are not written.
    const QStringList body = r.body();
    const qsizetype skip = body.indexOf(QStringLiteral("Evaluation Condition 1 = 2 = FALSE"));
    ASSERT_GE(skip, 0);
    EXPECT_EQ(body[skip + 1], "Ligne : ENDIF");
    EXPECT_EQ(body[skip + 2], "Ligne : IF 1 = 1");
}

TEST_F(appgate_Language, WhileFalseAtOnceSkipsTheLoopAndRepeatRunsOnce)
{
    // WHILE tests before its body, so W stays 0; UNTIL tests after it, so R reaches 1 though the
    // condition is true from the start.
    run(QStringLiteral("VAR W\nVAR R\nW = 0\nR = 0\n"
                       "WHILE 1 = 0\n  W = W + 1\nENDWHILE\n"
                       "REPEAT\n  R = R + 1\nUNTIL 1 = 1\n"));
    EXPECT_EQ(value("W").number, 0);
    EXPECT_EQ(value("R").number, 1);
}

TEST_F(appgate_Language, LoopsRunUntilTheirConditions)
{
    run(QStringLiteral("VAR I\nVAR J\nVAR S\nI = 0\nS = \"\"\n"
                       "WHILE I < 3\n"
                       "  J = 0\n"
                       "  REPEAT\n"
                       "    S = S + INTTOSTR(I) + INTTOSTR(J) + \" \"\n"
                       "    J = J + 1\n"
                       "  UNTIL J >= 2\n"
                       "  I = I + 1\n"
                       "ENDWHILE\n"));
    EXPECT_EQ(text("S"), "00 01 10 11 20 21 ");
}

TEST_F(appgate_Language, GotoGosubAndReturn)
{
    // S goes "a", "ab", "abb": each RETURN resumes after its own GOSUB. GOTO DONE then jumps over
    // the subroutine, whose RETURN would have no call to go back to.
    const Outcome r = run(QStringLiteral("VAR S\n"
                                         "S = \"a\"\n"
                                         "GOSUB ADDB\n"
                                         "GOSUB ADDB\n"
                                         "GOTO DONE\n"
                                         "S = S + \"never\"\n"
                                         ":ADDB\n"
                                         "S = S + \"b\"\n"
                                         "RETURN\n"
                                         ":DONE\n"
                                         "S = S + \"!\"\n"
                                         "EXIT\n"
                                         "S = S + \"after exit\"\n"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(text("S"), "abb!");
    EXPECT_EQ(r.log.mid(r.log.size() - 3),
        (QStringList { QStringLiteral("Ligne : EXIT"), QStringLiteral("Fin interprétation"),
            QStringLiteral("FormDestroy") }));
}

TEST_F(appgate_Language, AReturnInsideAnOpenWhileTakesTheLoopsEntry)
{
    // The loops and the calls share one stack: the RETURN finds the WHILE's line and
    // goes on after it, inside the subroutine.
    run(QStringLiteral("VAR S\nS = \"\"\n"
                       "GOSUB SUB1\n"
                       "S = S + \"back\"\n"
                       "EXIT\n"
                       ":SUB1\n"
                       "WHILE 1 = 1\n"
                       "S = S + \"w\"\n"
                       "IF S = \"ww\"\n"
                       "EXIT\n"
                       "ENDIF\n"
                       "RETURN\n"));
    // The first pass makes S "w" and RETURN resumes after the WHILE; the second makes it "ww" and
    // the IF exits. No "back" appears, so the caller was not returned to.
    EXPECT_EQ(text("S"), "ww");
}

TEST_F(appgate_Language, FlagsAreSetWhenTheirLineRuns)
{
    // A flag holds the value of the last line that set it, so $EXEC ends ON. The session outlives
    // run(), which lets the test read the flags afterwards.
    run(QStringLiteral("$TRACE ON\n$COPY OFF\n$EXEC OFF\n$EXEC ON\n"));
    EXPECT_TRUE(session->interpreter().traceOn());
    EXPECT_FALSE(session->interpreter().copyOn());
    EXPECT_TRUE(session->interpreter().execOn());
}

TEST_F(appgate_Language, AGotoForgetsTheIfDepth)
{
    // The jump drops the open IF, so the ENDIF after the label has nothing to close.
    EXPECT_EQ(run(QStringLiteral("IF 1 = 1\nGOTO L\nENDIF\n:L\nENDIF\n")).error(),
        "ENDIF sans IF trouvé (ENDIF)");
    // GOSUB keeps the depth: the ENDIF inside the subroutine closes the IF opened by the caller.
    // Were the depth reset as for GOTO, this would fail with the error above.
    EXPECT_EQ(run(QStringLiteral("IF 1 = 1\nGOSUB L\nEXIT\n:L\nENDIF\nRETURN\n")).error(), "");
}

TEST_F(appgate_Language, StringsCompareByCharacterCodes)
{
    struct Case {
        const char* condition;
        bool expected;
    };
    // Strings compare by code and not by alphabet: B is 66 and a is 97, é is 233 and z is 122, and
    // a prefix comes before the longer string. The last case would catch a comparison made by
    // 32-bit subtraction: 2147483647 - (-2147483647) does not fit.
    const Case cases[] = {
        { "\"abc\" < \"abd\"", true },
        { "\"B\" < \"a\"", true },
        { "\"ab\" < \"abc\"", true },
        { "\"é\" > \"z\"", true },
        { "\"a\" <> \"a\"", false },
        { "\"\" = \"\"", true },
        { "10 > 9", true },
        { "SUB(0, 1) < 0", true },
        { "5 >= 5", true },
        { "5 <= 4", false },
        { "2147483647 > SUB(0, 2147483647)", true },
    };
    for (const Case& c : cases) {
        const Outcome r = run(QStringLiteral("VAR X\nX = 0\nIF %1\nX = 1\nENDIF\n")
                                  .arg(QString::fromUtf8(c.condition)));
        EXPECT_EQ(r.error(), "") << c.condition;
        EXPECT_EQ(value("X").number, c.expected ? 1 : 0) << c.condition;
    }
}

TEST_F(appgate_Language, ConditionsAreTraced)
{
    const Outcome r = run(QStringLiteral("IF 3 <> SUB(5, 2)\nENDIF\nIF \"a\" <= \"b\"\nENDIF\n"));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Evaluation Condition 3 <> 3 = FALSE")));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Evaluation Condition \"a\" <= \"b\" = TRUE")));
}

// Each error of the language ends the run with its message, logged and shown.
TEST_F(appgate_Language, ErrorsEndTheRunWithTheirMessages)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // Methods, variables and labels share one set of names, hence VAR CONCAT is a duplicate. A new
    // variable holds a string, so X + 1 mixes types. A label with no line after it cannot be
    // jumped to. An argument's own error is replaced by "Paramètre incorrect": UNDEFINED gets that
    // inside LENGTH(), while the unknown Y in a plain assignment gives "Valeur numérique
    // incorrecte".
    const Case cases[] = {
        // declarations, before the run
        { "VAR X\nVAR X", "Identifiant dupliqué X" },
        { "VAR CONCAT", "Identifiant dupliqué CONCAT" },
        { "VAR X\n:X", "Identifiant dupliqué X" },
        { "VAR 1X", "Identifiant incorrect" },
        { "VAR X_Y\nVAR ÉTÉ", "Identifiant incorrect" },
        { "VAR", "Variable mal déclarée (VAR)" },
        { "CONST A 5", "Constante CONST A 5 mal déclarée" },
        { "CONST A = B", "Constante CONST A = B mal déclarée" },
        { "CONST A = -1", "Constante CONST A = -1 mal déclarée" },
        { "CONST A = \"open", "Chaîne mal déclarée (CONST A = \"open)" },
        { ":1", "Identifiant incorrect" },
        // statements
        { "FOO", "Commande inconnue (FOO)" },
        { "CONST C = 1\nC = 2", "Commande inconnue (C = 2)" },
        { ":L\nL = 2", "Commande inconnue (L = 2)" },
        { "\"X\"", "Commande inconnue (\"X\")" },
        { "VAR X\nX := 1", "Erreur de syntaxe (X := 1)" },
        { "VAR X\nX == 1", "Erreur de syntaxe (X == 1)" },
        { "$DEBUG ON", "Flag inconnu ($DEBUG ON)" },
        { "$COPY YES", "Erreur de syntaxe ($COPY YES)" },
        { "GOTO NOWHERE", "Identifiant non défini NOWHERE" },
        { "VAR X\nGOTO X", "Identifiant de saut inconnu X" },
        { "GOTO LAST\n:LAST", "Libellé de saut hors script (GOTO LAST)" },
        { "GOSUB LAST\n:LAST", "Libellé de saut hors script (GOSUB LAST)" },
        { "RETURN", "RETURN sans GOSUB (RETURN)" },
        { "UNTIL 1 = 1", "UNTIL sans REPEAT (UNTIL 1 = 1)" },
        { "UNTIL 1 = 2", "UNTIL sans REPEAT (UNTIL 1 = 2)" },
        { "ENDWHILE", "ENDWHILE sans WHILE (ENDWHILE)" },
        { "ENDIF", "ENDIF sans IF trouvé (ENDIF)" },
        { "IF 1 = 2\nIF 1 = 1\nENDIF", "ENDIF non trouvé (IF 1 = 2)" },
        { "WHILE 1 = 2\nX", "ENDWHILE non trouvé (WHILE 1 = 2)" },
        // expressions and conditions
        { "VAR X\nX = X + 1", "Calcul ou concaténation sur des types différents (X = X + 1)" },
        { "VAR X\nX = \"a\" - \"b\"",
            "Opération de calcul interdite sur des chaînes (X = \"a\" - \"b\")" },
        { "VAR X\nX = Y", "Valeur numérique incorrecte (X = Y)" },
        { "VAR X\nX =", "Valeur numérique incorrecte (X =)" },
        { "VAR X\nX = \"abc", "Chaîne mal déclarée (X = \"abc)" },
        { "VAR X\n:L\nX = L", "Identifiant incorrect (X = L)" },
        { "VAR X\nX = 2147483647 + 1", "Dépassement de capacité des entiers (X = 2147483647 + 1)" },
        { "IF 1 = \"1\"\nENDIF", "Types d'opérandes incompatibles (IF 1 = \"1\")" },
        { "IF 1 ! 1\nENDIF", "Opérateur de comparaison incorrect (IF 1 ! 1)" },
        { "IF 1 => 1\nENDIF", "Opérateur de comparaison incorrect (IF 1 => 1)" },
        // calls
        { "CONCAT \"a\"", "Erreur de syntaxe (CONCAT \"a\")" },
        { "VAR X\nX = CONCAT(\"a\")", "Paramètre manquant (X = CONCAT(\"a\"))" },
        { "VAR X\nX = CONCAT(\"a\" \"b\")", "Paramètre manquant (X = CONCAT(\"a\" \"b\"))" },
        { "VAR X\nX = CONCAT(\"a\",\"b\",\"c\")",
            "Fermeture de paramètres manquante (X = CONCAT(\"a\",\"b\",\"c\"))" },
        { "VAR X\nX = CONCAT(1,\"b\")", "Paramètre de type incorrect (X = CONCAT(1,\"b\"))" },
        { "VAR X\nX = LENGTH(UNDEFINED)", "Paramètre incorrect (X = LENGTH(UNDEFINED))" },
        { "VAR X\nX = LENGTH(LEFT(\"a\", 0))", "Paramètre incorrect (X = LENGTH(LEFT(\"a\", 0)))" },
        { "GETWINDIR(", "Fermeture de paramètres manquante (GETWINDIR()" },
    };
    for (const Case& c : cases) {
        // The host lives across runs and collects their errors; without this the exact comparison
        // below would see the messages of earlier cases too.
        host.errors.clear();
        const Outcome r = run(QString::fromUtf8(c.script));
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.error(), message) << c.script;
        EXPECT_EQ(host.errors, QStringList { QStringLiteral("Vantor : ") + message }) << c.script;
        EXPECT_EQ(r.log.last(), "FormDestroy");
    }
}

TEST_F(appgate_Language, DeclarationErrorsStopBeforeAnyLineRuns)
{
    const Outcome r = run(QStringLiteral("$TRACE ON\nVAR X\nVAR X\n"));
    // $TRACE ON stands first yet is not traced: the duplicate is found while names are collected,
    // before the interpreter starts.
    EXPECT_EQ(r.log,
        (QStringList { kPreamble.mid(0, 5) }
            + QStringList { QStringLiteral("AppError - Vantor : Identifiant dupliqué X"),
                QStringLiteral("FormDestroy") }));
}

TEST_F(appgate_Language, RunawayScriptsMeetTheirGuards)
{
    struct Case {
        const char* script;
        const char* message;
    };
    // Small limits bring the guards within reach of a few lines. REPEAT without UNTIL fills the
    // same stack as GOSUB, hence the same message. S doubles from 2 characters to 512 in eight
    // passes and the ninth, 1024, is refused; REPLICATE is refused at 1001, one over.
    options.maxStackDepth = 50;
    options.maxCallNesting = 20;
    options.maxStringLength = 1000;
    options.maxSteps = 10000;
    const Case cases[] = {
        { ":L\nGOSUB L", "Pile d'appels pleine (GOSUB L)" },
        { ":L\nREPEAT\nGOTO L", "Pile d'appels pleine (REPEAT)" },
        { "VAR S\nS = \"ab\"\n:L\nS = S + S\nGOTO L",
            "Chaîne de plus de 1000 caractères (S = S + S)" },
        { "VAR S\nS = REPLICATE(\"a\", 1001)",
            "Chaîne de plus de 1000 caractères (S = REPLICATE(\"a\", 1001))" },
        { ":L\nGOTO L", "Script arrêté après 10000 étapes (GOTO L)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.script)).error(), QString::fromUtf8(c.message))
            << c.script;

    // The guard's message goes through an argument unchanged.
    QString nested = QStringLiteral("\"x\"");
    // 25 nested calls exceed the limit of 20. The error arises deep inside arguments, where others
    // become "Paramètre incorrect"; ScriptError::limit marks it to be kept.
    for (int i = 0; i < 25; ++i)
        nested = QStringLiteral("TRIM(%1)").arg(nested);
    EXPECT_EQ(run(QStringLiteral("VAR X\nX = ") + nested).error(),
        QStringLiteral("Plus de 20 appels de méthodes imbriqués (X = %1)").arg(nested));
}

// A script that never ends is stopped after ten million steps, with an error.
TEST_F(appgate_Language, AnEndlessLoopStopsAtTheStepLimit)
{
    // Each pass takes three steps: WHILE, the assignment, ENDWHILE. With one step for N = 0,
    // 3333333 passes make 1 + 3 × 3333333 = 10000000 steps, so the next WHILE is the line that
    // stops. A line added to the script changes this count.
    const Outcome r = run(QStringLiteral("VAR N\nN = 0\nWHILE 1 = 1\nN = N + 1\nENDWHILE\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error(), "Script arrêté après 10000000 étapes (WHILE 1 = 1)");
    EXPECT_EQ(host.errors,
        QStringList {
            QStringLiteral("Vantor : Script arrêté après 10000000 étapes (WHILE 1 = 1)") });
    EXPECT_EQ(value("N").number, 3333333);
}

// A long line, and a long text a line carries, count for as many steps as their length: a
// loop over them ends within the limit too.
TEST_F(appgate_Language, LongTextsCountForTheirLength)
{
    // 64000 characters for 2000 steps is one step per 32. Four passes take a little over 8000
    // steps and the fifth LEFT would go past 10000, so the message names that line and N stays at
    // 4.
    options.maxSteps = 10000;
    const Outcome r = run(QStringLiteral("VAR S\nVAR N\nN = 0\nS = REPLICATE(\"a\", 32000)\n"
                                         ":L\nS = LEFT(S, 32000)\nN = N + 1\nGOTO L\n"));
    EXPECT_EQ(r.error(), "Script arrêté après 10000 étapes (S = LEFT(S, 32000))");
    EXPECT_EQ(value("N").number, 4); // each pass carries 2 × 32000 characters: 2 000 steps
}

TEST_F(appgate_Language, ALongExpressionIsEvaluatedWhole)
{
    QString sum = QStringLiteral("1");
    QString concatenation = QStringLiteral("\"a\"");
    // The loop starts at 1 because each text already holds one term: 199999 additions give 200000
    // terms. An evaluation that recursed once per term would be 200000 calls deep and could
    // exhaust the stack.
    for (int i = 1; i < 200000; ++i) {
        sum += QStringLiteral(" + 1");
        concatenation += QStringLiteral(" + \"a\"");
    }
    const Outcome r = run(QStringLiteral("VAR X\nVAR S\nX = %1\nS = %2\nIF X - 200000 = 0\nENDIF\n")
                              .arg(sum, concatenation));
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(value("X").number, 200000);
    EXPECT_EQ(text("S"), QString(200000, QLatin1Char('a')));
}

TEST_F(appgate_Language, DeeplyNestedCallsWithinTheDefaultGuardRun)
{
    QString nested = QStringLiteral("\"x\"");
    // 150 levels must stay within the default nesting limit, which this test leaves alone;
    // lowering that default below 150 fails here. Each TRIM returns "x" unchanged, so the value
    // comes out through all the levels.
    for (int i = 0; i < 150; ++i)
        nested = QStringLiteral("TRIM(%1)").arg(nested);
    const Outcome r = run(QStringLiteral("VAR X\nX = ") + nested);
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(text("X"), "x");
}

} // namespace
} // namespace appgate::test
