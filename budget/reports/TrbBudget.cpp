#include "budget/reports/TrbBudget.h"

#include "budget/reports/BudgetReads.h"
#include "budget/reports/ReportRows.h"
#include "budget/revenue/RevenueFigures.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

const char* const kLines[8] = { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
const char* const kLineCaptions[8]
    = { "INTERNES + INT-EXT ", "DEMI-PENSIONNAIRES", "ELEVES HORS FORFAIT", "COMMENSAUX  ",
          "REPAS VENDUS", "VERSEMENTS FORFAITAIRES ", "ONILAIT ", "AUTRES RECETTES " };
const char* const kFixed[4] = { "Maîtres au pair", "Trousseaux", "Repas", "Vers. forfaitaire dû" };

// Columns of the table (left edges, mm).
constexpr double kBrut = 45, kRct = 72, kFcsh = 97, kCucf = 122, kCucf2 = 147, kNet = 172,
                 kOtherCaption = 200, kOther = 222, kTotal = 252, kCell = 24;

const MonthGridLayout kDays { QStringLiteral("pplbl"), QStringLiteral("pp"), QString(), true, 38 };
const MonthGridLayout kSpread { QStringLiteral("pplbl"), QStringLiteral("pp"),
    QStringLiteral("_prev"), false, 97, true };

} // namespace

TrbBudget::TrbBudget(stock::WorkingState& state, stock::TdmMain& dm)
    : ReportHolder(state, dm, { &dm.ibTransaction1, &dm.ibtParam })
    , ppReportBudget(QStringLiteral("ppReportBudget"))
{
    setObjectName(QStringLiteral("rbBudget"));
    buildReport();
    FormCreate();
}

void TrbBudget::FormCreate()
{
    setModalResult(forms::mrOk);
    if (state_.FPrevisionRecette == QLatin1String("N")) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("G_009")));
        setModalResult(forms::mrAbort);
        return;
    }
    db::DataSet ibdsBudget(dm_.ibTransaction1, QStringLiteral("ibdsBudget"));
    ibdsBudget.setSelectSql(QStringLiteral("select * from budget where bud_num = 0"));
    if (!openEditionData(ibdsBudget))
        return;
    forecast_ = forecastFrom([&](const QString& name) { return ibdsBudget.value(name); });

    db::Query IBqrycpt(dm_.ibTransaction1, kAccountsOfForecast, QStringLiteral("IBqrycpt"));
    if (!stock::OuvreQuery(IBqrycpt, true)) {
        abandonReading();
        return;
    }
    const std::vector<DeductedAccount> accounts = accountsFrom(IBqrycpt);
    IBqrycpt.close();

    db::DataSet ibdsParam(dm_.ibtParam, QStringLiteral("ibdsParam"));
    ibdsParam.setSelectSql(QStringLiteral("select * from parametre"));
    if (!openEditionData(ibdsParam, false))
        return;
    db::Query ibqryjt(dm_.ibTransaction1,
        QStringLiteral("select jtf_numper, jtf_nummois, jtf_nbjtmois from jourstheoriques"),
        QStringLiteral("ibqryjt"));
    if (!stock::OuvreQuery(ibqryjt)) {
        abandonReading();
        return;
    }
    MonthValues stored {};
    for (; !ibqryjt.eof(); ibqryjt.next()) {
        const int p = ibqryjt.field(QStringLiteral("JTF_NUMPER")).toInt();
        const int k = ibqryjt.field(QStringLiteral("JTF_NUMMOIS")).toInt();
        if (p >= 1 && p <= 3 && k >= 1 && k <= 5)
            stored[size_t(p - 1)][size_t(k - 1)]
                = ibqryjt.field(QStringLiteral("JTF_NBJTMOIS")).toInt();
    }
    ibqryjt.close();
    // A rank takes its days only when the period has that month.
    for (int p = 0; p < 3; ++p) {
        captions_[size_t(p)] = rankCaptions(
            ibdsParam.value(QStringLiteral("PAR_PERIODE%1DEBUT").arg(p + 1)).toDateTime().date(),
            ibdsParam.value(QStringLiteral("PAR_PERIODE%1FIN").arg(p + 1)).toDateTime().date());
        for (int k = 0; k < 5; ++k)
            days_[size_t(p)][size_t(k)]
                = captions_[size_t(p)][size_t(k)].isEmpty() ? 0 : stored[size_t(p)][size_t(k)];
    }

    MealCounts meals;
    if (!readMealCounts(dm_.ibTransaction1, false, meals)) {
        abandonReading();
        return;
    }
    figures_ = forecastReport(forecast_, accounts, meals.boarders, meals.halfBoarders);

    std::vector<int> days;
    for (const auto& period : days_)
        for (double d : period)
            days.push_back(int(d));
    const std::vector<double> spread = spreadByDays(figures_.finalTotal, days, int(yearSum(days_)));
    for (size_t i = 0; i < spread.size(); ++i)
        spread_[i / 5][i % 5] = spread[i];
}

void TrbBudget::buildReport()
{
    using report::Rect;
    auto& r = ppReportBudget;
    r.caption = QStringLiteral("Prévisions de recette");
    r.page.orientation = report::Orientation::Landscape;
    const double width = printableWidth(r);
    r.beforePrint = [this] { rows::applyAmountFormat(ppReportBudget, state_.FFormatMontant); };

    auto& t = r.title(58);
    stock::addEstablishmentHeader(t, state_, width);
    stock::addEditionTitle(t, QStringLiteral("PREVISIONS DE RECETTE"), 23, width, 90);
    t.addLabel(QStringLiteral("lblJoursTheoriques"), Rect { 4, 33, 120, 4 },
         QStringLiteral("NOMBRE DE JOURS THEORIQUES DE FONCTIONNEMENT     "))
        .font.bold
        = true;
    addMonthGrid(t, kDays, width);
    t.beforePrint = [this] { ppTitleBand1BeforePrint(); };

    auto& d = r.detail(130);
    auto head = [&](const char* name, double left, double top, const char* text) {
        auto& l = d.addLabel(
            QLatin1String(name), Rect { left, top, kCell + 4, 4 }, QString::fromUtf8(text));
        l.font.bold = true;
        l.align = report::Align::Right;
    };
    d.addShape(QStringLiteral("shpEntete"), Rect { 0, 0, width, 13 });
    head("lblBruts1", kBrut, 1, "MONTANTS ");
    head("lblBruts2", kBrut, 5, "BRUTS ");
    head("lblADeduire", kFcsh, 1, "A DEDUIRE  ");
    head("lblRCT", kRct, 7, "RCT");
    head("lblFCSH", kFcsh, 7, "FCSH");
    head("lblCUCF", kCucf, 7, "CUCF");
    head("lblCUCF2", kCucf2, 7, "Autres CUCF ");
    head("lblNet1", kNet, 1, "TOTAL");
    head("lblNet2", kNet, 5, "NET");
    head("lblAutres1", kOther, 1, "AUTRES");
    head("lblAutres2", kOther, 5, "COMPTES  ");
    head("lblAutres3", kOther, 9, "A DEDUIRE");
    head("lblTotal", kTotal, 5, "TOTAL");

    for (int i = 0; i < 8; ++i) {
        const double y = 15 + i * 5;
        d.addLabel(QStringLiteral("lbl") + QLatin1String(kLines[i]), Rect { 4, y, 40, 4 },
             QString::fromUtf8(kLineCaptions[i]))
            .font.bold
            = true;
        rows::amountAt(
            d, QStringLiteral("ppMB") + QLatin1String(kLines[i]), Rect { kBrut, y, kCell, 4 });
        rows::amountAt(
            d, QStringLiteral("ppMN") + QLatin1String(kLines[i]), Rect { kNet, y, kCell, 4 });
    }
    for (int i = 0; i < 12; ++i) {
        const double y = 15 + i * 4;
        const QString caption = i < 4 ? QString::fromUtf8(kFixed[i]) : QString();
        const QString suffix = i < 4 ? QStringLiteral("F%1").arg(i + 1)
            : i < 11                 ? QStringLiteral("%1").arg(i - 3)
                                     : QStringLiteral("reste");
        d.addLabel(QStringLiteral("ppcpt") + suffix, Rect { kOtherCaption, y, 26, 4 }, caption);
        rows::amountAt(d, QStringLiteral("ppvalcpt") + suffix, Rect { kOther, y, kCell, 4 });
    }
    const double totals = 64;
    d.addLine(QStringLiteral("lnTotal"), Rect { 0, totals - 1, width, 0 });
    d.addLabel(QStringLiteral("lblTOTAL"), Rect { 4, totals, 30, 4 }, QStringLiteral("TOTAL"))
        .font.bold
        = true;
    for (const auto& [name, left] :
        { std::pair { "ppTotBrut", kBrut }, std::pair { "ppTotRCT", kRct },
            std::pair { "ppTotFCSH", kFcsh }, std::pair { "ppTotCUCF", kCucf },
            std::pair { "ppTotCUCF2", kCucf2 }, std::pair { "ppTotNet", kNet },
            std::pair { "ppTotAutres", kOther }, std::pair { "ppTotal", kTotal } })
        rows::amountAt(d, QLatin1String(name), Rect { left, totals, kCell, 4 }).font.bold = true;
    d.addLabel(
        QStringLiteral("lblEtoile"), Rect { kNet + kCell, totals, 5, 4 }, QStringLiteral("(*)"));

    for (const auto& [label, name, text, y] :
        { std::tuple { "lblRepasI", "ppTotRepas_I", "TOTAL PAR REPAS (INT + INT-EXT)", 70.0 },
            std::tuple {
                "lblRepasDP", "ppTotRepas_DP", "TOTAL PAR REPAS (DEMI-PENSION)", 75.0 } }) {
        d.addLabel(QLatin1String(label), Rect { kNet, y, 70, 4 }, QString::fromUtf8(text)).font.bold
            = true;
        rows::amountAt(d, QLatin1String(name), Rect { kTotal, y, kCell, 4 });
    }
    d.addLabel(QStringLiteral("lblNote1"), Rect { 4, 81, width - 8, 4 },
        QStringLiteral(
            "(*) Ce total net correspond à la somme de la colonne 'Montants bruts' moins les 3 "
            "montants 'A déduire' (RCT, FCSH et CUCF)."));
    d.addLabel(QStringLiteral("lblNote2"), Rect { 4, 85, width - 8, 4 },
        QStringLiteral(
            "Si les 5 premières catégories ne sont pas saisies, ce total net ne correspond pas "
            "à la somme de la colonne 'Total net'."));
    d.addLabel(QStringLiteral("lblMensuelles"), Rect { 4, 91, 150, 4 },
         QStringLiteral("PREVISIONS DE RECETTE MENSUELLES ET PERIODIQUES "))
        .font.bold
        = true;
    addMonthGrid(d, kSpread, width);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
}

void TrbBudget::ppTitleBand1BeforePrint()
{
    fillMonthGrid(ppReportBudget, kDays, captions_, days_, true);
}

void TrbBudget::ppDetailBand1BeforePrint()
{
    auto& r = ppReportBudget;
    const ForecastReport& f = figures_;
    for (size_t i = 0; i < 8; ++i) {
        rows::set(r, QStringLiteral("ppMB") + QLatin1String(kLines[i]), f.brut[i]);
        rows::set(r, QStringLiteral("ppMN") + QLatin1String(kLines[i]), f.net[i]);
    }
    // The four fixed deductions, then the accounts, each shown when not 0.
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
    for (int i = 0; i < 4; ++i)
        rows::set(r, QStringLiteral("ppvalcptF%1").arg(i + 1), forecast_.depenses[size_t(i)]);

    rows::set(r, QStringLiteral("ppTotBrut"), f.totalBrut);
    rows::set(r, QStringLiteral("ppTotRCT"), forecast_.rct);
    rows::set(r, QStringLiteral("ppTotFCSH"), forecast_.fcsh);
    rows::set(r, QStringLiteral("ppTotCUCF"), forecast_.cucf);
    rows::set(r, QStringLiteral("ppTotCUCF2"), f.autresCucf);
    rows::set(r, QStringLiteral("ppTotNet"), f.totalNet);
    rows::set(r, QStringLiteral("ppTotAutres"), f.otherDeductions);
    rows::set(r, QStringLiteral("ppTotal"), f.finalTotal);
    rows::set(r, QStringLiteral("ppTotRepas_I"), f.perMealBoarders);
    rows::set(r, QStringLiteral("ppTotRepas_DP"), f.perMealHalfBoarders);
    for (const char* name : { "lblRepasI", "ppTotRepas_I", "lblRepasDP", "ppTotRepas_DP" })
        rows::setVisible(r, QLatin1String(name), f.perMealShown);
    fillMonthGrid(r, kSpread, captions_, spread_, true);
}

} // namespace budget
