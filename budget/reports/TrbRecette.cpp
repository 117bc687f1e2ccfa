#include "budget/reports/TrbRecette.h"

#include "budget/reports/BudgetReads.h"
#include "budget/reports/ReportRows.h"
#include "budget/revenue/RevenueFigures.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportItem.h"

namespace budget
{

namespace
{

const char* const kLines[8] = { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
const char* const kLineCaptions[8]
    = { "INTERNES + INT-EXT", "DEMI-PENSIONNAIRES", "ELEVES HORS FORFAIT", "COMMENSAUX",
          "REPAS VENDUS", "VERSEMENTS FORFAITAIRES", "ONILAIT", "AUTRES RECETTES" };
const char* const kFixed[4][2]
    = { { "ppValPair", "Maîtres au pair" }, { "ppValTrousseaux", "Trousseaux" },
          { "ppValRepas", "Repas" }, { "ppValVersforfd", "Vers. forfaitaire dû" } };

constexpr double kBrut = 40, kRct = 66, kFcsh = 88, kCucf = 110, kNet = 132, kCucf2 = 155,
                 kOtherCaption = 183, kOther = 204, kTotal = 240, kCell = 22;

const MonthGridLayout kRealDays { QStringLiteral("pplbl"), QStringLiteral("pp"), QString(), true,
    38 };
const MonthGridLayout kRealisedSpread { QStringLiteral("pplbl"), QStringLiteral("pp"),
    QStringLiteral("_MP"), false, 44, true };
const MonthGridLayout kDifferences { QStringLiteral("pplbl"), QStringLiteral("pp"),
    QStringLiteral("_C"), false, 8, true };

// The establishment block with a fixed page number, and the title of the realised revenue.
void addHeader(
    report::Band& band, const stock::WorkingState& state, double width, const QString& page)
{
    stock::addEstablishmentHeader(band, state, width);
    for (const auto& item : band.items())
        if (item->name() == QLatin1String("ppPage"))
            item->visible = false;
    band.addLabel(QStringLiteral("ppPageFixe"), report::Rect { width - 31, 4, 31, 4 }, page);
    stock::addEditionTitle(band, QStringLiteral("RECETTE REALISEE"), 23, width, 90);
}

double num(const db::DataSet& ds, const QString& name)
{
    return ds.value(name).toDouble();
}

} // namespace

TrbRecette::TrbRecette(stock::WorkingState& state, stock::TdmMain& dm)
    : ReportHolder(state, dm, { &dm.ibTransaction1, &dm.ibtEtablissement })
    , ppReportRecette2(QStringLiteral("ppReportRecette2"))
    , ppReportRecette3(QStringLiteral("ppReportRecette3"))
{
    setObjectName(QStringLiteral("rbRecette"));
    setWindowTitle(QStringLiteral("rbRecette"));
    buildReport2();
    buildReport3();
    FormCreate();
}

void TrbRecette::FormCreate()
{
    setModalResult(forms::mrOk);
    if (state_.FPrevisionRecette == QLatin1String("N")) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("G_009")));
        setModalResult(forms::mrAbort);
        return;
    }
    state_.FImpressionAnnulee = QStringLiteral("N");

    db::DataSet ibdsBudget(dm_.ibTransaction1, QStringLiteral("ibdsBudget"));
    ibdsBudget.setSelectSql(QStringLiteral("select * from budget where bud_num = 0"));
    if (!openEditionData(ibdsBudget))
        return;
    const ForecastAmounts forecast
        = forecastFrom([&](const QString& name) { return ibdsBudget.value(name); });

    db::DataSet ibdsrecette(dm_.ibTransaction1, QStringLiteral("ibdsrecette"));
    ibdsrecette.setSelectSql(QStringLiteral("select * from recette where rcp_numper = 0"));
    if (!openEditionData(ibdsrecette, false))
        return;
    RealisedYear year;
    if (!ibdsrecette.isEmpty()) {
        for (size_t i = 0; i < 8; ++i) {
            year.brut[i] = num(ibdsrecette, QStringLiteral("RCP_MT") + QLatin1String(kLines[i]));
            year.net[i] = num(ibdsrecette, QStringLiteral("RCP_MN") + QLatin1String(kLines[i]));
        }
        year.rct = num(ibdsrecette, QStringLiteral("RCP_RCT"));
        year.fcsh = num(ibdsrecette, QStringLiteral("RCP_FCSH"));
        year.cucf = num(ibdsrecette, QStringLiteral("RCP_CUCF"));
        year.cucfAjout = num(ibdsrecette, QStringLiteral("RCP_CUCFAJOUT"));
        year.cucfDed = num(ibdsrecette, QStringLiteral("RCP_CUCFDED"));
        const char* const depenses[4]
            = { "RCP_PAIR", "RCP_TROUSSEAUX", "RCP_REPAS", "RCP_VERSFORFD" };
        for (size_t i = 0; i < 4; ++i)
            year.depenses[i] = num(ibdsrecette, QLatin1String(depenses[i]));
    }

    db::Query IBqrycpt(dm_.ibTransaction1, kAccountsOfForecast, QStringLiteral("IBqrycpt"));
    if (!stock::OuvreQuery(IBqrycpt, true)) {
        abandonReading();
        return;
    }
    const std::vector<DeductedAccount> accounts = accountsFrom(IBqrycpt);
    IBqrycpt.close();
    MealCounts meals;
    if (!readMealCounts(dm_.ibTransaction1, true, meals) || !readDays()) {
        abandonReading();
        return;
    }
    figures_ = realisedReport(year, accounts, meals.boarders, meals.halfBoarders);
    double accountsBudget = 0;
    for (const DeductedAccount& a : accounts)
        accountsBudget += a.budget;
    forecastTotal_ = forecastRevenue(forecast, accountsBudget);

    auto flat = [](const MonthValues& v) {
        std::vector<int> days;
        for (const auto& period : v)
            for (double d : period)
                days.push_back(int(d));
        return days;
    };
    const std::vector<double> realised
        = spreadByDays(figures_.realised, flat(FJoursReels), int(yearSum(FJoursReels)));
    const std::vector<double> forecastSpread
        = spreadByDays(forecastTotal_, flat(FJoursTheoriques), int(yearSum(FJoursTheoriques)));
    for (size_t i = 0; i < 15; ++i) {
        realisedSpread_[i / 5][i % 5] = realised[i];
        differences_[i / 5][i % 5] = realised[i] - forecastSpread[i];
    }
}

bool TrbRecette::readDays()
{
    db::DataSet ibdseta(dm_.ibtEtablissement, QStringLiteral("ibdseta"));
    ibdseta.setSelectSql(QStringLiteral("select * from etablissement, parametre"));
    if (!openEditionData(ibdseta, false))
        return false;
    for (int p = 0; p < 3; ++p)
        captions_[size_t(p)] = rankCaptions(
            ibdseta.value(QStringLiteral("PAR_PERIODE%1DEBUT").arg(p + 1)).toDateTime().date(),
            ibdseta.value(QStringLiteral("PAR_PERIODE%1FIN").arg(p + 1)).toDateTime().date());

    // The theoretical days of the columns that have a month; the real days of every column
    // of activity 1, month or not.
    db::Query ibqryjt(dm_.ibTransaction1,
        QStringLiteral("select jtf_numper, jtf_nummois, jtf_nbjtmois from jourstheoriques"),
        QStringLiteral("ibqryjt"));
    db::Query ibqryjr(dm_.ibTransaction1,
        QStringLiteral("select jrf_numper, jrf_nummois, jrf_nbjrmois from joursreels where "
                       "act_id = 1 order by jrf_numper, jrf_nummois"),
        QStringLiteral("ibqryjr"));
    for (auto [query, values, prefix, needsCaption] :
        { std::tuple { &ibqryjt, &FJoursTheoriques, "JTF", true },
            std::tuple { &ibqryjr, &FJoursReels, "JRF", false } }) {
        if (!stock::OuvreQuery(*query))
            return false;
        const QString pre = QLatin1String(prefix);
        for (; !query->eof(); query->next()) {
            const int p = query->field(pre + QStringLiteral("_NUMPER")).toInt();
            const int k = query->field(pre + QStringLiteral("_NUMMOIS")).toInt();
            if (p < 1 || p > 3 || k < 1 || k > 5)
                continue;
            if (needsCaption && captions_[size_t(p - 1)][size_t(k - 1)].isEmpty())
                continue;
            (*values)[size_t(p - 1)][size_t(k - 1)]
                = query
                      ->field(pre
                          + (needsCaption ? QStringLiteral("_NBJTMOIS")
                                          : QStringLiteral("_NBJRMOIS")))
                      .toInt();
        }
        query->close();
    }
    return true;
}

void TrbRecette::buildReport2()
{
    using report::Rect;
    auto& r = ppReportRecette2;
    r.caption = QStringLiteral("Recette réalisée");
    r.page.orientation = report::Orientation::Landscape;
    const double width = printableWidth(r);
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportRecette2, state_.FFormatMontant); };
    r.afterPrint = [this] { globale::gParamImpression = ppReportRecette2.printerSetup; };

    auto& t = r.title(58);
    addHeader(t, state_, width, QStringLiteral("1"));
    t.addLabel(QStringLiteral("lblJoursReels"), Rect { 4, 33, 120, 4 },
         QStringLiteral("NOMBRE DE JOURS REELS DE FONCTIONNEMENT"))
        .font.bold
        = true;
    addMonthGrid(t, kRealDays, width);
    t.beforePrint = [this] { ppTitleBandPage2BeforePrint(); };

    auto& d = r.detail(100);
    auto head = [&](const char* name, double left, double top, const char* text) {
        auto& l = d.addLabel(
            QLatin1String(name), Rect { left, top, kCell + 4, 4 }, QString::fromUtf8(text));
        l.font.bold = true;
        l.align = report::Align::Right;
    };
    d.addShape(QStringLiteral("shpEntete"), Rect { 0, 0, width, 13 });
    head("lblBruts1", kBrut, 1, "TOTAUX");
    head("lblBruts2", kBrut, 5, "BRUTS");
    head("lblADeduire", kFcsh, 1, "A DEDUIRE");
    head("lblRCT", kRct, 7, "RCT");
    head("lblFCSH", kFcsh, 7, "FCSH");
    head("lblCUCF", kCucf, 7, "CUCF");
    head("lblNets1", kNet, 1, "TOTAUX");
    head("lblNets2", kNet, 5, "NETS");
    head("lblCUCF2", kCucf2, 5, "Autres CUCF");
    head("lblAutres1", kOther, 1, "AUTRES");
    head("lblAutres2", kOther, 5, "COMPTES");
    head("lblAutres3", kOther, 9, "A DEDUIRE");
    head("lblRealisee1", kTotal, 1, "RECETTE");
    head("lblRealisee2", kTotal, 5, "REALISEE");
    for (int i = 0; i < 8; ++i) {
        const double y = 15 + i * 5;
        d.addLabel(QStringLiteral("lbl") + QLatin1String(kLines[i]), Rect { 4, y, 36, 4 },
             QString::fromUtf8(kLineCaptions[i]))
            .font.bold
            = true;
        rows::amountAt(
            d, QStringLiteral("pp") + QLatin1String(kLines[i]), Rect { kBrut, y, kCell, 4 });
        rows::amountAt(
            d, QStringLiteral("ppnet_") + QLatin1String(kLines[i]), Rect { kNet, y, kCell, 4 });
    }
    for (int i = 0; i < 12; ++i) {
        const double y = 15 + i * 4;
        QString caption, label, value;
        if (i < 4) {
            caption = QString::fromUtf8(kFixed[i][1]);
            label = QStringLiteral("lblFixe%1").arg(i + 1);
            value = QLatin1String(kFixed[i][0]);
        } else if (i < 11) {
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
    d.addLabel(QStringLiteral("lblTOTAUX"), Rect { 4, totals, 30, 4 }, QStringLiteral("TOTAUX"))
        .font.bold
        = true;
    for (const auto& [name, left] :
        { std::pair { "ppTOTMB", kBrut }, std::pair { "ppTOTPartI", kRct },
            std::pair { "ppTOTFCSH", kFcsh }, std::pair { "ppTOTSG", kCucf },
            std::pair { "ppTOTnet", kNet }, std::pair { "ppTotCUCF2", kCucf2 },
            std::pair { "ppTotcpt", kOther }, std::pair { "ppTotal", kTotal } })
        rows::amountAt(d, QLatin1String(name), Rect { left, totals, kCell, 4 }).font.bold = true;
    d.addLabel(
        QStringLiteral("lblEtoile"), Rect { kNet + kCell, totals, 5, 4 }, QStringLiteral("(*)"));
    for (const auto& [label, name, text, y] :
        { std::tuple { "lblRepasI", "ppTotRepas_I", "TOTAL PAR REPAS (INT + INT-EXT)", 70.0 },
            std::tuple {
                "lblRepasDP", "ppTotRepas_DP", "TOTAL PAR REPAS (DEMI-PENSION)", 75.0 } }) {
        d.addLabel(QLatin1String(label), Rect { kCucf2, y, 70, 4 }, QString::fromUtf8(text))
            .font.bold
            = true;
        rows::amountAt(d, QLatin1String(name), Rect { kTotal, y, kCell, 4 });
    }
    d.addLabel(QStringLiteral("lblNote1"), Rect { 4, 82, width - 8, 4 },
        QStringLiteral(
            "(*) Ce total net correspond à la somme de la colonne 'Totaux bruts' moins les 3 "
            "montants 'A déduire' (RCT, FCSH et CUCF)."));
    d.addLabel(QStringLiteral("lblNote2"), Rect { 4, 86, width - 8, 4 },
        QStringLiteral(
            "Si les 5 premières catégories ne sont pas saisies, ce total net ne correspond pas "
            "à la somme de la colonne 'Totaux nets'."));
    d.beforePrint = [this] { ppDetailBandPage2BeforePrint(); };
}

void TrbRecette::buildReport3()
{
    using report::Rect;
    auto& r = ppReportRecette3;
    r.caption = QStringLiteral("Recette réalisée");
    r.page.orientation = report::Orientation::Landscape;
    r.showPrintDialog = false;
    const double width = printableWidth(r);
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportRecette3, state_.FFormatMontant); };

    auto& t = r.title(78);
    addHeader(t, state_, width, QStringLiteral("2"));
    t.addLabel(QStringLiteral("lblMensuelle"), Rect { 4, 36, 150, 4 },
         QStringLiteral("RECETTE REALISEE MENSUELLE ET PERIODIQUE"))
        .font.bold
        = true;
    addMonthGrid(t, kRealisedSpread, width);
    t.beforePrint = [this] { ppTitleBandPage3BeforePrint(); };

    auto& d = r.detail(42);
    d.addLabel(QStringLiteral("lblDifference"), Rect { 4, 1, 150, 4 },
         QStringLiteral("DIFFERENCE AVEC PREVISIONS RECETTE"))
        .font.bold
        = true;
    addMonthGrid(d, kDifferences, width);
    d.beforePrint = [this] { ppDetailBandPage3BeforePrint(); };
}

void TrbRecette::ppTitleBandPage2BeforePrint()
{
    fillMonthGrid(ppReportRecette2, kRealDays, captions_, FJoursReels, true);
}

void TrbRecette::ppDetailBandPage2BeforePrint()
{
    auto& r = ppReportRecette2;
    const RealisedReport& f = figures_;
    for (size_t i = 0; i < 8; ++i) {
        rows::set(r, QStringLiteral("pp") + QLatin1String(kLines[i]), f.year.brut[i]);
        rows::set(r, QStringLiteral("ppnet_") + QLatin1String(kLines[i]), f.year.net[i]);
    }
    for (int i = 0; i < 4; ++i)
        rows::set(r, QLatin1String(kFixed[i][0]), f.year.depenses[size_t(i)]);
    for (int i = 0; i < 7; ++i) {
        const bool filled = size_t(i) < f.accounts.shown.size();
        const double amount = filled ? f.accounts.shown[size_t(i)].budget : 0;
        r.item<report::Label>(QStringLiteral("ppcpt%1").arg(i + 1)).caption
            = filled ? f.accounts.shown[size_t(i)].label : QString();
        rows::set(r, QStringLiteral("ppvalcpt%1").arg(i + 1), amount);
        rows::setVisible(r, QStringLiteral("ppcpt%1").arg(i + 1), amount != 0);
        rows::setVisible(r, QStringLiteral("ppvalcpt%1").arg(i + 1), amount != 0);
    }
    r.item<report::Label>(QStringLiteral("ppcptreste")).caption
        = f.accounts.others != 0 ? QStringLiteral("Autres Cptes") : QString();
    rows::set(r, QStringLiteral("ppvalcptreste"), f.accounts.others);
    rows::setVisible(r, QStringLiteral("ppcptreste"), f.accounts.others != 0);
    rows::setVisible(r, QStringLiteral("ppvalcptreste"), f.accounts.others != 0);

    rows::set(r, QStringLiteral("ppTOTMB"), f.totalBrut);
    rows::set(r, QStringLiteral("ppTOTPartI"), f.year.rct);
    rows::set(r, QStringLiteral("ppTOTFCSH"), f.year.fcsh);
    rows::set(r, QStringLiteral("ppTOTSG"), f.year.cucf);
    rows::set(r, QStringLiteral("ppTOTnet"), f.totalNet);
    rows::set(r, QStringLiteral("ppTotCUCF2"), f.autresCucf);
    rows::set(r, QStringLiteral("ppTotcpt"), f.totalAccounts);
    rows::set(r, QStringLiteral("ppTotal"), f.realised);
    rows::set(r, QStringLiteral("ppTotRepas_I"), f.perMealBoarders);
    rows::set(r, QStringLiteral("ppTotRepas_DP"), f.perMealHalfBoarders);
    for (const char* name : { "lblRepasI", "ppTotRepas_I", "lblRepasDP", "ppTotRepas_DP" })
        rows::setVisible(r, QLatin1String(name), f.perMealShown);
}

void TrbRecette::ppTitleBandPage3BeforePrint()
{
    fillMonthGrid(ppReportRecette3, kRealisedSpread, captions_, realisedSpread_, false);
}

void TrbRecette::ppDetailBandPage3BeforePrint()
{
    fillMonthGrid(ppReportRecette3, kDifferences, captions_, differences_, false);
}

std::array<report::PrintOutcome, 2> TrbRecette::printSeries(report::Device device, QWidget* parent)
{
    std::array<report::PrintOutcome, 2> outcomes;
    outcomes[0] = stock::printEdition(ppReportRecette2, device, state_, parent);
    if (outcomes[0].jobSent)
        state_.FImpressionAnnulee = QStringLiteral("O");
    if (device == report::Device::Printer) {
        if (state_.FImpressionAnnulee != QLatin1String("O"))
            return outcomes;
        state_.FImpressionAnnulee = QStringLiteral("N");
    }
    ppReportRecette3.printerSetup = globale::gParamImpression;
    outcomes[1] = stock::printEdition(ppReportRecette3, device, state_, parent);
    return outcomes;
}

} // namespace budget
