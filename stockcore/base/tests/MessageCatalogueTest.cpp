/*
 * Fixes the contents of the message catalogue and the way it is read. TexteMessage either fills a
 * string of the caller or returns the text, and both forms are used here. The list of codes is
 * checked for its size, order and families, and chosen messages are compared character by
 * character, since users see them as they are stored.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "stockcore/base/MessageCatalogue.h"

using stock::TexteMessage;

namespace
{

TEST(MessageCatalogue, GivesTheTextOfAKnownCode)
{
    // Starts empty, so the text compared below can only have come from the catalogue.
    QString text;
    TexteMessage(QStringLiteral("MVT_006"), text);
    EXPECT_EQ(text, QStringLiteral("DATE ANTERIEURE A LA DATE DE LA DERNIERE FCJ."));
    EXPECT_EQ(TexteMessage(QStringLiteral("G_009")), QStringLiteral("AUCUN ELEMENT A EDITER !"));
}

// An unknown code is no error: the string passed in is left alone, so a caller can put a default
// text there first.
TEST(MessageCatalogue, LeavesTheCallersTextForACodeItDoesNotHold)
{
    // A gap of the numbering, an unknown family, another case, a longer code.
    for (const char* code : { "G_007", "XYZ_001", "g_001", "G_0010", "MAR_021", "" }) {
        QString empty;
        TexteMessage(QString::fromLatin1(code), empty);
        EXPECT_TRUE(empty.isEmpty()) << code;
        // The empty string shows that nothing is written; this second one shows that an existing
        // text is not cleared either.
        QString own = QStringLiteral("texte de l'appelant");
        TexteMessage(QString::fromLatin1(code), own);
        EXPECT_EQ(own, QStringLiteral("texte de l'appelant")) << code;
    }
}

TEST(MessageCatalogue, Holds158CodesInItsNineteenFamilies)
{
    const QStringList codes = stock::catalogueCodes();
    EXPECT_EQ(codes.size(), 158);
    // The set drops duplicates, so an equal size proves that no code is listed twice.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 158);
    QMap<QString, int> families;
    QStringList order;
    for (const QString& code : codes) {
        // The family is what stands before the underscore: "MVT_006" belongs to "MVT".
        const QString family = code.section(QLatin1Char('_'), 0, 0);
        if (!order.contains(family))
            order << family;
        // A family met for the first time is created with 0 and then counted.
        ++families[family];
        EXPECT_FALSE(TexteMessage(code).isEmpty()) << code.toStdString();
    }
    // Order of first appearance in the list: the general family "G" leads, the others follow
    // alphabetically.
    EXPECT_EQ(order,
        QStringList({ "G", "ACT", "ART", "CAT", "CDE", "DOT", "ETA", "FCJ", "FIN", "FOU", "JUS",
            "LAI", "LOC", "MAR", "MVT", "NAT", "PER", "TAX", "UNI" }));
    // The counts add up to the 158 codes above. Adding a message means changing its family here as
    // well as both totals.
    const QMap<QString, int> expected { { "G", 10 }, { "ACT", 5 }, { "ART", 16 }, { "CAT", 7 },
        { "CDE", 4 }, { "DOT", 22 }, { "ETA", 4 }, { "FCJ", 17 }, { "FIN", 9 }, { "FOU", 7 },
        { "JUS", 2 }, { "LAI", 5 }, { "LOC", 3 }, { "MAR", 18 }, { "MVT", 14 }, { "NAT", 3 },
        { "PER", 3 }, { "TAX", 6 }, { "UNI", 3 } };
    EXPECT_EQ(families, expected);
}

TEST(MessageCatalogue, KeepsAccentsBlanksAndLineBreaksAsWritten)
{
    // Compared in full, so the two blanks after "RECETTE." in CAT_004 and those before the line
    // break in FCJ_012 count too.
    const struct {
        const char* code;
        QString text;
    } cases[] = {
        { "G_003", QStringLiteral("Problème lors de la MAJ de la base de données") },
        { "CDE_004", QStringLiteral("LA DATE DE LA COMMANDE doit être renseignée.") },
        { "MAR_006", QStringLiteral("LA DATE DE DEBUT DOIT ÊTRE ANTERIEURE A LA DATE FIN.") },
        { "DOT_022",
            QStringLiteral("ATTENTION : Votre prévision de recette annuelle doit être "
                           "obligatoirement positive!") },
        { "FCJ_015",
            QStringLiteral(
                "ATTENTION : VOUS AVEZ DEJA SAISI UN PETIT-DEJEUNER. VOULEZ-VOUS QUAND MÊME "
                "RECUPERER LE PETIT-DEJEUNER TYPE ET PERDRE VOTRE SAISIE ?") },
        { "CAT_004",
            QStringLiteral("ATTENTION : CETTE MODIFICATION PEUT NECESSITER UNE RECTIFICATION DE "
                           "VOS PREVISIONS "
                           "DE RECETTE.  < Fonctionnalité PREVISIONS DE RECETTE du menu "
                           "GESTION/DOTATIONS >") },
        { "FCJ_012",
            QStringLiteral(
                "ATTENTION : LA MODIFICATION DES EFFECTIFS REELS VA ENTRAINER UNE MAJ DES CUMULS "
                "ANNUELS DES REPAS SERVIS SUR TOUTES LES FCJ POSTERIEURES A CETTE DATE. IL FAUDRA "
                "DONC REEDITER TOUTES CES FCJ!!!  \r\nVOULEZ-VOUS POURSUIVRE LE TRAITEMENT ?") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TexteMessage(QString::fromLatin1(c.code)), c.text) << c.code;

    // Four pieces mean three line breaks, each a carriage return with a line feed.
    EXPECT_EQ(TexteMessage(QStringLiteral("FIN_003")).split(QStringLiteral("\r\n")).size(), 4);
    // The blank after the question mark is part of the stored text and must not be trimmed.
    EXPECT_TRUE(TexteMessage(QStringLiteral("FCJ_017")).endsWith(QStringLiteral("? ")));
    EXPECT_TRUE(TexteMessage(QStringLiteral("FIN_009")).endsWith(QStringLiteral("? ")));
}

} // namespace
