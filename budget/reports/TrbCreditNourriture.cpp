/*
 * Lays out and fills the two forms of the food credit situation from one FCJ row and the
 * establishment row. The constructor gives both datasets their SQL, builds both layouts and only
 * then opens the data through FormCreate; no figure is written until a detail band is about to
 * print. At that moment readFoodCreditSheet turns the row into plain numbers, foodCredit derives
 * the credit, the gaps and the stock variation, and the rows helpers write them into items found
 * by name. The names given in buildReport and those used in ppDetailBandBeforePrint must therefore
 * stay the same.
 */
#include "budget/reports/TrbCreditNourriture.h"

#include "budget/reports/ReportRows.h"
#include "platform/core/DateFormat.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

// The order is that of the printed rows: index i fills lines[i], takes kLineCaptions[i] and lands
// in item ppCredit(i + 1), so FCJ_CREDNOUF goes to ppCredit1 and FCJ_CREDNOUAR to ppCredit7.
// Reordering one array without the other prints amounts under the wrong caption.
const char* const kLineFields[7] = { "FCJ_CREDNOUF", "FCJ_CREDNOUPE", "FCJ_CREDNOUCO",
    "FCJ_CREDNOURF", "FCJ_CREDNOUVF", "FCJ_CREDNOUON", "FCJ_CREDNOUAR" };
const char* const kLineCaptions[7] = { "CREDIT NOURRITURE ELEVES AU FORFAIT ",
    "CREDIT NOURRITURE ELEVES HORS FORFAIT  ", "CREDIT NOURRITURE COMMENSAUX ",
    "CREDIT NOURRITURE REPAS VENDUS", "VERSEMENTS FORFAITAIRES  ", "ONILAIT", "AUTRES RECETTES " };

double number(const db::DataSet& ds, const char* field)
{
    return ds.value(QString::fromLatin1(field)).toDouble();
}

} // namespace

FoodCreditSheet readFoodCreditSheet(const db::DataSet& fcj, double stockInitial)
{
    FoodCreditSheet s;
    for (size_t i = 0; i < 7; ++i)
        s.lines[i] = number(fcj, kLineFields[i]);
    s.crednou = number(fcj, "FCJ_CREDNOU");
    s.conso = number(fcj, "FCJ_CONSO");
    s.stock = number(fcj, "FCJ_STOCK");
    s.entreeEd = number(fcj, "FCJ_ENTREE_ED");
    s.entreeNed = number(fcj, "FCJ_ENTREE_NED");
    // The one figure that is not in the FCJ row; the detail band passes ETA_STOCKTTCINI from the
    // establishment.
    s.stockInitial = stockInitial;
    return s;
}

TrbCreditNourriture::TrbCreditNourriture(stock::WorkingState& state, stock::TdmMain& dm)
    : ReportHolder(state, dm, { &dm.ibtFCJ, &dm.ibtEtablissement })
    , ibdsFCJ(dm.ibtFCJ, QStringLiteral("ibdsFCJ"))
    , ibdseta(dm.ibtEtablissement, QStringLiteral("ibdseta"))
    , ppReportCreditNourriture(QStringLiteral("ppReportCreditNourriture"))
    , ppReportCreditNourriture2(QStringLiteral("ppReportCreditNourriture2"))
{
    setObjectName(QStringLiteral("rbCreditNourriture"));
    setWindowTitle(QStringLiteral("Edition du Crédit Nourriture"));
    ibdsFCJ.setSelectSql(QStringLiteral("select * from FCJ where fcj_date = :datetravail  "));
    ibdseta.setSelectSql(QStringLiteral("select * from etablissement"));
    // Both layouts are built before any sheet is read, so the choice between them stays open until
    // the caller knows FCJ_CREDNOU.
    buildReport(ppReportCreditNourriture, CreditSource::Lines);
    buildReport(ppReportCreditNourriture2, CreditSource::Total);
    FormCreate();
}

void TrbCreditNourriture::FormCreate()
{
    setModalResult(forms::mrOk);
    // The SELECT compares with equality, so the parameter is midnight of FDateCN: a sheet is found
    // only if its fcj_date carries no time of day.
    ibdsFCJ.setParam(QStringLiteral("datetravail"), QDateTime(state_.FDateCN, QTime(0, 0)));
    if (!openEditionData(ibdsFCJ))
        return;
    openEditionData(ibdseta, false);
}

// Works down the band with y as the running offset: after each box, y grows by the height of the
// box plus a gap of 3. A row added to a box must therefore enlarge the box, the step of y after it
// and the band height.
void TrbCreditNourriture::buildReport(report::Report& r, CreditSource source)
{
    using report::Rect;
    r.caption = windowTitle();
    const double width = printableWidth(r);
    // r names a member report, so the reference held by the callback stays valid after this method
    // returns. The format is applied at print time and follows the FFormatMontant of that moment.
    r.beforePrint = [this, &r] { rows::applyAmountFormat(r, state_.FFormatMontant); };

    auto& h = r.pageHeader(36);
    stock::addEstablishmentHeader(h, state_, width);
    stock::addEditionTitle(h, QStringLiteral("SITUATION DU CREDIT NOURRITURE"), 24, width, 110);
    stock::addTitleYear(h, state_, 24, width, 110);

    rows::Column col { 4, 120, 150 };
    // The two heights differ by 35, the seven line rows of 5 each.
    auto& d = r.detail(source == CreditSource::Lines ? 175 : 140);
    double y = 2;
    rows::boxed(d, QStringLiteral("shpJours"), y, 12, width);
    rows::caption(d, QStringLiteral("lblNbJFin"), col, y + 1,
        QStringLiteral("NOMBRE DE JOURS A LA FIN DE LA PERIODE"));
    rows::count(d, QStringLiteral("ppNbJFin"), col, y + 1);
    rows::caption(d, QStringLiteral("lblNbJDate"), col, y + 6,
        QStringLiteral("NOMBRE DE JOURS A LA  DATE DU  "));
    rows::text(d, QStringLiteral("ppDate1"), Rect { 60, y + 6, 22, 4 });
    rows::count(d, QStringLiteral("ppNbJDate"), col, y + 6);
    y += 15;

    // With no line rows the box is 6 high and holds just the total at y + 1; with seven it is 41
    // high and the total moves to y + 36.
    const int lines = source == CreditSource::Lines ? 7 : 0;
    rows::boxed(d, QStringLiteral("shpCredit"), y, 6.0 + lines * 5, width);
    for (int i = 0; i < lines; ++i) {
        rows::caption(d, QStringLiteral("lblCredit%1").arg(i + 1), col, y + 1 + i * 5,
            QString::fromUtf8(kLineCaptions[i]));
        rows::amount(d, QStringLiteral("ppCredit%1").arg(i + 1), col, y + 1 + i * 5);
    }
    rows::caption(d, QStringLiteral("lblCreditOuvert"), col, y + 1 + lines * 5,
        QStringLiteral("CREDIT NOURRITURE OUVERT (*)   "))
        .font.bold
        = true;
    rows::amount(d, QStringLiteral("ppCreditOuvert"), col, y + 1 + lines * 5).font.bold = true;
    y += 9 + lines * 5;

    rows::boxed(d, QStringLiteral("shpConso"), y, 22, width);
    rows::caption(d, QStringLiteral("lblCreditDate"), col, y + 1,
        QStringLiteral("CREDIT OUVERT A LA DATE DU  "));
    rows::text(d, QStringLiteral("ppDate2"), Rect { 60, y + 1, 22, 4 });
    rows::amount(d, QStringLiteral("ppCreditOuvert2"), col, y + 1);
    rows::caption(
        d, QStringLiteral("lblConso"), col, y + 6, QStringLiteral("CUMUL CONSOMMATIONS (**)   "));
    rows::amount(d, QStringLiteral("ppConso"), col, y + 6);
    rows::caption(d, QStringLiteral("lblNoteConso"), col, y + 11,
        QStringLiteral("(Activité Gestion Alimentaire / Sorties alimentaires + Autres)  "));
    // "Conso" is a stem, not an item name: setGap must be given the same stem to find what is
    // created here.
    rows::gap(
        d, QStringLiteral("Conso"), col, y + 16, QStringLiteral("/ CUMUL DES CONSOMMATIONS   "));
    y += 25;

    rows::boxed(d, QStringLiteral("shpStock"), y, 27, width);
    rows::caption(d, QStringLiteral("lblStockIni"), col, y + 1, QStringLiteral("STOCK INITIAL  "));
    rows::amount(d, QStringLiteral("ppStockIni"), col, y + 1);
    rows::caption(
        d, QStringLiteral("lblStockDate"), col, y + 6, QStringLiteral("STOCK A LA DATE DU  "));
    rows::text(d, QStringLiteral("ppDate3"), Rect { 60, y + 6, 22, 4 });
    rows::text(
        d, QStringLiteral("lblStockNote"), Rect { 84, y + 6, 15, 4 }, QStringLiteral("(**)    "));
    rows::amount(d, QStringLiteral("ppStock"), col, y + 6);
    rows::caption(
        d, QStringLiteral("lblVariation"), col, y + 11, QStringLiteral("VARIATION DU STOCK   "));
    rows::amount(d, QStringLiteral("ppVariation"), col, y + 11);
    rows::caption(d, QStringLiteral("lblEntrees"), col, y + 16,
        QStringLiteral("CUMUL DES ENTREES (**) (à vérifier avec R2 6011 de Dovren)"));
    rows::amount(d, QStringLiteral("ppEntrees"), col, y + 16);
    rows::gap(d, QStringLiteral("Entrees"), col, y + 21, QStringLiteral("/ CUMUL DES ENTREES   "));
    y += 30;

    rows::text(d, QStringLiteral("lblNote1"), Rect { 4, y, width - 8, 4 },
        QStringLiteral("(*) Hors comptes à déduire        "));
    auto& note = rows::text(d, QStringLiteral("lblNote2"), Rect { 4, y + 5, width - 8, 8 },
        QStringLiteral("(**) Le cumul des consommations, le stock à la date du... et le cumul "
                       "des entrées prennent en compte les entrées et les sorties saisies à une "
                       "date ultérieure à celle de la FCJ"));
    note.wordWrap = true;

    // source is captured by value because the parameter is gone by the time the band prints.
    d.beforePrint = [this, &r, source] { ppDetailBandBeforePrint(r, source); };
}

void TrbCreditNourriture::ppDetailBandBeforePrint(report::Report& r, CreditSource source)
{
    const FoodCreditSheet sheet
        = readFoodCreditSheet(ibdsFCJ, ibdseta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble());
    // With false, a stock of 0 is subtracted like any other: an initial stock of 400 then gives a
    // variation of -400, where true would give 0.
    const FoodCredit f = foodCredit(sheet, source, false);
    const QString date
        = core::formatDate(ibdsFCJ.value(QStringLiteral("FCJ_DATE")).toDateTime().date());
    for (const char* name : { "ppDate1", "ppDate2", "ppDate3" })
        r.item<report::Label>(QString::fromLatin1(name)).caption = date;
    rows::set(
        r, QStringLiteral("ppNbJFin"), ibdsFCJ.value(QStringLiteral("FCJ_NBJFINTRIM")).toInt());
    rows::set(
        r, QStringLiteral("ppNbJDate"), ibdsFCJ.value(QStringLiteral("FCJ_NBJADATE")).toInt());
    // Items ppCredit1 to ppCredit7 exist just in the Lines layout, so the other report must not
    // look them up.
    if (source == CreditSource::Lines)
        for (int i = 0; i < 7; ++i)
            rows::set(r, QStringLiteral("ppCredit%1").arg(i + 1), sheet.lines[size_t(i)]);
    rows::set(r, QStringLiteral("ppCreditOuvert"), f.credit);
    rows::set(r, QStringLiteral("ppCreditOuvert2"), f.credit);
    rows::set(r, QStringLiteral("ppConso"), sheet.conso);
    // The gap is the credit less the consumption: 71448.52 - 71265.91 gives 182.61, shown as
    // AVANCE.
    rows::setGap(r, QStringLiteral("Conso"), f.consumption);
    rows::set(r, QStringLiteral("ppStockIni"), sheet.stockInitial);
    rows::set(r, QStringLiteral("ppStock"), sheet.stock);
    rows::set(r, QStringLiteral("ppVariation"), f.stockVariation);
    // Entries are the sum of FCJ_ENTREE_ED and FCJ_ENTREE_NED. With 70000 + 1500 against a credit
    // of 71448.52, the gap below is -51.48, which prints as 51.48 with RETARD.
    rows::set(r, QStringLiteral("ppEntrees"), f.entries);
    rows::setGap(r, QStringLiteral("Entrees"), f.entriesGap);
}

} // namespace budget
