/*
 * Checks rules that need neither a dialog nor a database: the order and length of the periods, the
 * working date, the path and title of the PDF documents, and the text of a VAT list item. The
 * larger rule sets run as tables of inputs and expected results, and a failing row prints its
 * inputs. Two of the period tests start from the bounds built by annee(), so a new row should be
 * worked out against those dates.
 */
#include <gtest/gtest.h>

#include "stockcore/base/PeriodRules.h"
#include "stockcore/parameters/PdfDocuments.h"
#include "stockcore/parameters/TfmEtablissement.h"

using namespace stock;

namespace
{

QDate d(int day, int month)
{
    return QDate(2026, month, day);
}

// Periods of 2026: 01/01-31/03, 01/04-30/06, 01/09-31/12 (a gap in July and August).
BornesPeriodes annee()
{
    return { d(1, 1), d(31, 3), d(1, 4), d(30, 6), d(1, 9), d(31, 12) };
}

TEST(PeriodRules, AMonthCountsByItsNumberOnly)
{
    EXPECT_EQ(nombreMoisPeriode(d(1, 1), d(31, 3)), 3);
    // Two days, but they touch January and February: 2 - 1 + 1 = 2. The day of the month plays no
    // part.
    EXPECT_EQ(nombreMoisPeriode(d(31, 1), d(1, 2)), 2);
    EXPECT_EQ(nombreMoisPeriode(d(15, 4), d(20, 4)), 1);
    EXPECT_EQ(nombreMoisPeriode(d(1, 1), d(31, 5)), 5);
}

TEST(PeriodRules, EachBoundKeepsItsOrderWithTheOthers)
{
    const struct {
        int field;
        QDate value;
        bool holds;
    } cases[] = {
        { Periode1Debut, d(1, 1), true },
        { Periode1Debut, QDate(2025, 12, 31), false }, // before 1 January
        { Periode1Debut, d(1, 4), false }, // after its end
        { Periode1Fin, d(31, 3), true },
        { Periode1Fin, d(1, 4), false }, // not before the start of period 2
        { Periode1Fin, QDate(2025, 12, 31), false }, // before its start
        { Periode2Debut, d(1, 4), true },
        { Periode2Debut, d(31, 3), false }, // not after the end of period 1
        { Periode2Debut, d(1, 7), false }, // after its end
        { Periode2Fin, d(31, 8), true },
        { Periode2Fin, d(1, 9), false }, // not before the start of period 3
        { Periode3Debut, d(1, 7), true }, { Periode3Debut, d(30, 6), false },
        { Periode3Fin, d(31, 12), true },
        { Periode3Fin, QDate(2027, 1, 1), false }, // after 31 December
        { Periode3Fin, d(31, 8), false }, // before its start
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, so that the bound under test is the sole change. The field
        // number doubles as the index: row Periode1Fin with 01/04 ends period 1 on the very day
        // period 2 starts, which is refused.
        BornesPeriodes b = annee();
        b[size_t(c.field)] = c.value;
        EXPECT_EQ(borneOrdonnee(c.field, b, 2026), c.holds)
            << c.field << " " << c.value.toString(Qt::ISODate).toStdString();
    }
    BornesPeriodes unset = annee();
    // The end of period 1 is still a good date here; it is refused because the neighbour it is
    // compared with is null.
    unset[Periode2Debut] = QDate();
    EXPECT_FALSE(borneOrdonnee(Periode1Fin, unset, 2026));
}

TEST(PeriodRules, APeriodHoldsFiveMonthsAtMost)
{
    BornesPeriodes b = { d(1, 1), d(31, 5), d(1, 6), d(30, 6), d(1, 9), d(31, 12) };
    EXPECT_FALSE(periodeTropLongue(Periode1Fin, b));
    // One day more, from 31/05 to 01/06, takes the period from five calendar months to six (6 - 1
    // + 1). It also meets the start of period 2, which is a matter for borneOrdonnee().
    b[Periode1Fin] = d(1, 6);
    EXPECT_TRUE(periodeTropLongue(Periode1Fin, b));
    EXPECT_FALSE(periodeTropLongue(Periode1Debut, b)); // starts are not measured
}

TEST(PeriodRules, TheWorkingDateLiesInAPeriodInTheFoodDomainOnly)
{
    // Today lies inside period 3, so 16/10 is refused for being after today and not for falling
    // between periods. Outside the food domain the gap is allowed, but the limits of period 1 and
    // of today still hold.
    const QDate today = d(15, 10);
    const struct {
        QDate date;
        bool food;
        bool other;
    } cases[] = {
        { d(1, 1), true, true },
        { d(30, 6), true, true },
        { d(15, 7), false, true }, // between two periods
        { d(1, 9), true, true },
        { d(16, 10), false, false }, // after today
        { QDate(2025, 12, 31), false, false }, // before period 1
        { QDate(), false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateTravailAutorisee(c.date, annee(), today, true), c.food)
            << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dateTravailAutorisee(c.date, annee(), today, false), c.other)
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST(PdfDocuments, LieInTheFolderOfTheHelpFile)
{
    // The folder is kept as written, separators included, and the document name replaces that of
    // the help file. An empty result means that the path was not accepted.
    const struct {
        const char* aide;
        const char* chemin;
    } cases[] = {
        { "/opt/app/torvel/aide/torvel.chm", "/opt/app/torvel/aide/manuel_torvel v3.pdf" },
        { "C:\\Pelgar\\torvel\\aide\\stock.hlp", "C:\\Pelgar\\torvel\\aide\\manuel_torvel v3.pdf" },
        { "/opt/app/TORVEL/AIDE/aide.chm", "" }, // the word must be in lower case
        { "/opt/aide/aide.chm", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            cheminDocumentPdf(QString::fromLatin1(c.aide), QStringLiteral("manuel_torvel v3.pdf")),
            QString::fromLatin1(c.chemin))
            << c.aide;
    // The help path has the expected word, so the empty result comes from the document name, which
    // would climb out of the folder.
    EXPECT_EQ(cheminDocumentPdf(QStringLiteral("/opt/torvel/aide/x"), QStringLiteral("../x.pdf")),
        QString());
}

TEST(PdfDocuments, TheOnlineHelpDependsOnTheDomain)
{
    EXPECT_EQ(documentPdf(QLatin1Char('M'), true).fichier, QStringLiteral("manuel_torvel v3.pdf"));
    EXPECT_EQ(documentPdf(QLatin1Char('M'), false).titre,
        QStringLiteral("LECTURE DU MANUEL UTILISATEUR AU FORMAT PDF"));
    EXPECT_EQ(documentPdf(QLatin1Char('A'), true).fichier,
        QStringLiteral("torvel stock alimentaire.pdf"));
    EXPECT_EQ(
        documentPdf(QLatin1Char('A'), false).fichier, QStringLiteral("torvel_autres_stocks.pdf"));
    EXPECT_EQ(documentPdf(QLatin1Char('A'), false).titre,
        QStringLiteral("LECTURE DE L'AIDE EN LIGNE AU FORMAT PDF"));
}

TEST(VatList, AnItemIsTheLabelPaddedToElevenThenTheRate)
{
    // The label is trimmed, then filled to eleven characters: "TVA" takes eight spaces, "TVA 5,50"
    // three and "TVA 19,60%" one. The rate follows with two decimals and a comma.
    EXPECT_EQ(
        TfmEtablissement::itemTva(QStringLiteral("TVA "), 5.5), QStringLiteral("TVA        5,50"));
    EXPECT_EQ(TfmEtablissement::itemTva(QStringLiteral(" TVA 5,50 "), 5.5),
        QStringLiteral("TVA 5,50   5,50"));
    EXPECT_EQ(TfmEtablissement::itemTva(QStringLiteral("TVA 19,60%"), 19.6),
        QStringLiteral("TVA 19,60% 19,60"));
}

} // namespace
