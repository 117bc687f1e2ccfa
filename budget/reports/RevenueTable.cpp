/*
 * Lays out a table of revenue lines, deductions, totals and notes at the top of a band, and fills
 * it from a RevenueTableValues. addRevenueTable must have run on the report before
 * fillRevenueTable, which finds the items by name. The name tables kLines and kFixed are shared by
 * both, and their order is also the order of the value arrays. The texts passed in set the
 * headings and decide which of two columns comes first; the fill does not depend on that, as the
 * names stay the same.
 */
#include "budget/reports/RevenueTable.h"

#include "budget/reports/ReportRows.h"

namespace budget
{

namespace
{

// The index links a line to its caption in kLineCaptions and to its amounts in brut and net, so
// the three orders must change together. The code itself becomes part of the names, such as ppIIE
// and ppnet_IIE.
const char* const kLines[8] = { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
const char* const kLineCaptions[8]
    = { "INTERNES + INT-EXT", "DEMI-PENSIONNAIRES", "ELEVES HORS FORFAIT", "COMMENSAUX",
          "REPAS VENDUS", "VERSEMENTS FORFAITAIRES", "ONILAIT", "AUTRES RECETTES" };
// Variable name, then caption. The position is also the index into depenses when the table is
// filled.
const char* const kFixed[4][2]
    = { { "ppValPair", "Maîtres au pair" }, { "ppValTrousseaux", "Trousseaux" },
          { "ppValRepas", "Repas" }, { "ppValVersforfd", "Vers. forfaitaire dû" } };

// Left edges in mm. The gap between kCucf and kOtherCaption holds the two columns whose places are
// chosen in addRevenueTable.
constexpr double kBrut = 40, kRct = 64, kFcsh = 86, kCucf = 108, kOtherCaption = 183, kOther = 206,
                 kTotal = 240, kCell = 22;

} // namespace

double addRevenueTable(report::Band& d, const RevenueTableTexts& texts, double width)
{
    using report::Rect;
    // The two columns swap places at 132 and 156. Headings, cells and totals below use these
    // variables, so they move together.
    const double net = texts.cucf2AfterNet ? 132 : 156;
    const double cucf2 = texts.cucf2AfterNet ? 156 : 132;
    auto head = [&](const QString& name, double left, double top, const QString& text) {
        // Headings are 4 mm wider than the cells under them and right-aligned, so their right edge
        // lies 4 mm beyond that of the amounts.
        auto& l = d.addLabel(name, Rect { left, top, kCell + 4, 4 }, text);
        l.font.bold = true;
        l.align = report::Align::Right;
    };
    d.addShape(QStringLiteral("shpEntete"), Rect { 0, 0, width, 13 });
    head(QStringLiteral("lblBruts1"), kBrut, 1, texts.gross[0]);
    head(QStringLiteral("lblBruts2"), kBrut, 5, texts.gross[1]);
    // Placed over the middle one of the three deduction columns, so that it reads as their common
    // heading.
    head(QStringLiteral("lblADeduire"), kFcsh, 1, QStringLiteral("A DEDUIRE"));
    head(QStringLiteral("lblRCT"), kRct, 7, QStringLiteral("RCT"));
    head(QStringLiteral("lblFCSH"), kFcsh, 7, QStringLiteral("FCSH"));
    head(QStringLiteral("lblCUCF"), kCucf, 7, QStringLiteral("CUCF"));
    head(QStringLiteral("lblNets1"), net, 1, texts.net[0]);
    head(QStringLiteral("lblNets2"), net, 5, texts.net[1]);
    head(QStringLiteral("lblCUCF2"), cucf2, 7, texts.cucf2);
    head(QStringLiteral("lblAutres1"), kOther, 1, QStringLiteral("AUTRES"));
    head(QStringLiteral("lblAutres2"), kOther, 5, QStringLiteral("COMPTES"));
    head(QStringLiteral("lblAutres3"), kOther, 9, QStringLiteral("A DEDUIRE"));
    head(QStringLiteral("lblTotal1"), kTotal, 1, texts.total[0]);
    head(QStringLiteral("lblTotal2"), kTotal, 5, texts.total[1]);

    for (int i = 0; i < 8; ++i) {
        const double y = 15 + i * 5;
        d.addLabel(QStringLiteral("lbl") + QLatin1String(kLines[i]), Rect { 4, y, 36, 4 },
             QString::fromUtf8(kLineCaptions[i]))
            .font.bold
            = true;
        rows::amountAt(
            d, QStringLiteral("pp") + QLatin1String(kLines[i]), Rect { kBrut, y, kCell, 4 });
        rows::amountAt(
            d, QStringLiteral("ppnet_") + QLatin1String(kLines[i]), Rect { net, y, kCell, 4 });
    }
    // This column has its own pitch of 4 mm, against 5 mm for the revenue lines, so its twelve
    // rows do not line up with the eight on the left. The last starts at 15 + 11 * 4 = 59 and ends
    // at 63, just where the totals line is drawn; a further row would run into the totals.
    for (int i = 0; i < 12; ++i) {
        const double y = 15 + i * 4;
        QString caption, label, value;
        if (i < 4) {
            caption = QString::fromUtf8(kFixed[i][1]);
            label = QStringLiteral("lblFixe%1").arg(i + 1);
            value = QLatin1String(kFixed[i][0]);
        } else if (i < 11) {
            // Rows 4 to 10 become accounts 1 to 7: i = 4 gives ppcpt1 and ppvalcpt1. Their
            // captions stay empty until fillRevenueTable sets them.
            label = QStringLiteral("ppcpt%1").arg(i - 3);
            value = QStringLiteral("ppvalcpt%1").arg(i - 3);
        } else {
            label = QStringLiteral("ppcptreste");
            value = QStringLiteral("ppvalcptreste");
        }
        d.addLabel(label, Rect { kOtherCaption, y, 26, 4 }, caption);
        rows::amountAt(d, value, Rect { kOther, y, kCell, 4 });
    }
    const double totals = 64;
    d.addLine(QStringLiteral("lnTotal"), Rect { 0, totals - 1, width, 0 });
    d.addLabel(QStringLiteral("lblTOTAUX"), Rect { 4, totals, 30, 4 }, QStringLiteral("TOTAL"))
        .font.bold
        = true;
    for (const auto& [name, left] :
        { std::pair { "ppTOTMB", kBrut }, std::pair { "ppTOTPartI", kRct },
            std::pair { "ppTOTFCSH", kFcsh }, std::pair { "ppTOTSG", kCucf },
            std::pair { "ppTOTnet", net }, std::pair { "ppTotCUCF2", cucf2 },
            std::pair { "ppTotcpt", kOther }, std::pair { "ppTotal", kTotal } })
        rows::amountAt(d, QLatin1String(name), Rect { left, totals, kCell, 4 }).font.bold = true;
    // The mark stands directly to the right of the net total, wherever that column is, and refers
    // to the first note below.
    d.addLabel(
        QStringLiteral("lblEtoile"), Rect { net + kCell, totals, 5, 4 }, QStringLiteral("(*)"));
    for (const auto& [label, name, text, y] :
        { std::tuple { "lblRepasI", "ppTotRepas_I", "TOTAL PAR REPAS (INT + INT-EXT)", 70.0 },
            std::tuple {
                "lblRepasDP", "ppTotRepas_DP", "TOTAL PAR REPAS (DEMI-PENSION)", 75.0 } }) {
        d.addLabel(QLatin1String(label), Rect { 156, y, 70, 4 }, QString::fromUtf8(text)).font.bold
            = true;
        rows::amountAt(d, QLatin1String(name), Rect { kTotal, y, kCell, 4 });
    }
    d.addLabel(QStringLiteral("lblNote1"), Rect { 4, 81, width - 8, 4 },
        QStringLiteral("(*) Ce total net correspond à la somme de la colonne '%1' moins les 3 "
                       "montants 'A déduire' (RCT, FCSH et CUCF).")
            .arg(texts.grossNote));
    d.addLabel(QStringLiteral("lblNote2"), Rect { 4, 85, width - 8, 4 },
        QStringLiteral("Si les 5 premières catégories ne sont pas saisies, ce total net ne "
                       "correspond pas à la somme de la colonne '%1'.")
            .arg(texts.netNote));
    // The second note starts at 85 and ends at 89, so a caller can place its next items from 90
    // on. Keep this in step when rows or notes are added.
    return 90;
}

void fillRevenueTable(report::Report& r, const RevenueTableValues& v)
{
    for (size_t i = 0; i < 8; ++i) {
        rows::set(r, QStringLiteral("pp") + QLatin1String(kLines[i]), v.brut[i]);
        rows::set(r, QStringLiteral("ppnet_") + QLatin1String(kLines[i]), v.net[i]);
    }
    for (int i = 0; i < 4; ++i)
        rows::set(r, QLatin1String(kFixed[i][0]), v.depenses[size_t(i)]);
    // An account keeps its row and prints only when its amount is not 0.
    for (int i = 0; i < 7; ++i) {
        // With three accounts, passes 0 to 2 are filled and 3 to 6 get an empty caption, a 0 and
        // no visibility. Writing the empty rows as well clears what an earlier fill left there.
        // Entries of shown after the seventh are not read.
        const bool filled = size_t(i) < v.accounts.shown.size();
        const double amount = filled ? v.accounts.shown[size_t(i)].budget : 0;
        r.item<report::Label>(QStringLiteral("ppcpt%1").arg(i + 1)).caption
            = filled ? v.accounts.shown[size_t(i)].label : QString();
        rows::set(r, QStringLiteral("ppvalcpt%1").arg(i + 1), amount);
        rows::setVisible(r, QStringLiteral("ppcpt%1").arg(i + 1), amount != 0);
        rows::setVisible(r, QStringLiteral("ppvalcpt%1").arg(i + 1), amount != 0);
    }
    // The remainder is tested against 0, not for being positive, so a negative amount prints too.
    r.item<report::Label>(QStringLiteral("ppcptreste")).caption
        = v.accounts.others != 0 ? QStringLiteral("Autres Cptes") : QString();
    rows::set(r, QStringLiteral("ppvalcptreste"), v.accounts.others);
    rows::setVisible(r, QStringLiteral("ppcptreste"), v.accounts.others != 0);
    rows::setVisible(r, QStringLiteral("ppvalcptreste"), v.accounts.others != 0);

    rows::set(r, QStringLiteral("ppTOTMB"), v.totalBrut);
    rows::set(r, QStringLiteral("ppTOTPartI"), v.rct);
    rows::set(r, QStringLiteral("ppTOTFCSH"), v.fcsh);
    rows::set(r, QStringLiteral("ppTOTSG"), v.cucf);
    rows::set(r, QStringLiteral("ppTOTnet"), v.totalNet);
    rows::set(r, QStringLiteral("ppTotCUCF2"), v.autresCucf);
    rows::set(r, QStringLiteral("ppTotcpt"), v.totalAccounts);
    rows::set(r, QStringLiteral("ppTotal"), v.total);
    rows::set(r, QStringLiteral("ppTotRepas_I"), v.perMealBoarders);
    rows::set(r, QStringLiteral("ppTotRepas_DP"), v.perMealHalfBoarders);
    // Labels and amounts are switched together; the amounts above are set even when they are not
    // shown.
    for (const char* name : { "lblRepasI", "ppTotRepas_I", "lblRepasDP", "ppTotRepas_DP" })
        rows::setVisible(r, QLatin1String(name), v.perMealShown);
}

} // namespace budget
