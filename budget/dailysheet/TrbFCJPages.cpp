// The layouts of the three pages of the daily sheet.
#include "budget/dailysheet/TrbFCJ.h"

#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

using report::Align;

// The items whose display format follows the working state: the amounts and quantities marked
// at design time, and every variable holding a double.
bool amountItem(report::Item* item)
{
    // An item that is not text has no display format to set, so it is refused first. A caller may
    // therefore cast any item accepted here to TextItem without checking again.
    auto* text = dynamic_cast<report::TextItem*>(item);
    if (!text)
        return false;
    // "amount" is a marker, not a usable format: the beforePrint handler of the page replaces it
    // with the format from the working state. On a second run of the same report the field no
    // longer matches here and keeps the format it was given the first time.
    if (text->displayFormat == QLatin1String("amount"))
        return true;
    // A variable carries no marker, so its data type decides. It still matches on later runs,
    // since setting the display format does not change the type; a variable holding an integer is
    // refused and keeps its plain form.
    auto* variable = dynamic_cast<report::Variable*>(item);
    return variable && variable->dataType == report::Variable::DataType::Double;
}

using report::Rect;

// The box of a gap's "AVANCE" or "RETARD", in bold, and a space.
constexpr double kGapWidth = 14;

const QString kSheetTitle = QStringLiteral("FEUILLE DE CONSOMMATION JOURNALIERE ");

// The title of the sheet with its day and its activity under the establishment block; returns
// the top of what follows.
double sheetTitle(report::Band& h, double width, const QString& dateItem, bool dateFromSheet,
    report::Pipeline* fcj)
{
    stock::addEditionTitle(h, kSheetTitle, 23, width, 110);
    h.addLabel(QStringLiteral("lblDu"), Rect { 60, 33, 10, 4 }, QStringLiteral("DU : "));
    // Pages whose data include the sheet's row bind the date to FCJ_DATE. Page 1 runs on the
    // movements, so it gets an empty label instead, to be filled by its name. With a null pipeline
    // the field reads from the report's own one, which suits page 2; page 3 runs on the categories
    // and has to pass the sheet's pipeline.
    if (dateFromSheet)
        h.addDBText(dateItem, Rect { 70, 33, 30, 4 }, QStringLiteral("FCJ_DATE"), fcj);
    else
        h.addLabel(dateItem, Rect { 70, 33, 30, 4 });
    h.addLabel(QStringLiteral("lblActivite"), Rect { 0, 38, 20, 4 }, QStringLiteral("ACTIVITE : "));
    h.addLabel(QStringLiteral("pplblActivite"), Rect { 20, 38, 80, 4 });
    // The activity line occupies 38 to 42 mm, and one more millimetre separates it from what
    // follows. Pages 1 and 3 place their column heads relative to this value, so moving the title
    // block moves them too; page 2 ignores it and starts its dishes at a fixed height.
    return 43;
}

// The heads of the columns under each group (a prefix of names and a left edge), right-aligned,
// `width` mm each.
void columnHeads(report::Band& h, std::initializer_list<const char*> heads, double top,
    double width, std::initializer_list<std::pair<const char*, double>> groups)
{
    // Names are the prefix and the rank of the head. For "lblEnt" at 67 with a width of 18, the
    // heads are lblEnt0 at 67, lblEnt1 at 85 and lblEnt2 at 103, the same left edges as the entry
    // amounts of page 1's detail. Both must change together for the figures to stay under their
    // heads.
    for (const auto& [prefix, left] : groups) {
        int k = 0;
        for (const char* head : heads) {
            h.addLabel(QString::fromLatin1(prefix) + QString::number(k),
                 Rect { left + width * k, top, width, 4 }, QString::fromLatin1(head))
                .align
                = Align::Right;
            ++k;
        }
    }
}

// Returns the label in the band, so that a caller can still adjust it, as page 3 does with the
// size of its main heading.
report::Label& heading(report::Band& band, const char* name, const Rect& rect, const QString& text)
{
    auto& l = band.addLabel(QString::fromLatin1(name), rect, text);
    l.font.bold = true;
    l.align = Align::Center;
    return l;
}

} // namespace

// Builds the list of movements, one detail line for each row of the movement pipeline. Items are
// found again later by name, in the handlers below, so a name changed here must be changed there
// as well.
void TrbFCJ::buildPage1()
{
    auto& r = ppReportFCJ;
    r.caption = QStringLiteral("Feuille de consommation journalière");
    r.setPipeline(&ppDBPipelineMvt);
    r.twoPass = true;
    const double width = printableWidth(r);
    auto& h = r.pageHeader(58);
    stock::addEstablishmentHeader(h, state_, width);
    const double top = sheetTitle(h, width, QStringLiteral("pplbldate2"), false, nullptr);
    // The correction title is built with the page but hidden, so it prints only once its visible
    // flag has been set. Centring uses the printable width: the 110 mm box leaves equal margins on
    // both sides.
    auto& correction = h.addLabel(QStringLiteral("pplblTitre2"),
        Rect { (width - 110) / 2, 24, 110, 6 }, QStringLiteral("FEUILLE DE CORRECTION"));
    correction.align = Align::Center;
    correction.font.bold = true;
    correction.font.size = 10;
    correction.visible = false;
    h.addLabel(
        QStringLiteral("lblArticle"), Rect { 0, top + 6, 50, 4 }, QStringLiteral("ARTICLE  "));
    h.addLabel(QStringLiteral("lblNumMvt"), Rect { 56, top + 6, 10, 4 }, QStringLiteral("N° MVT"));
    heading(h, "lblEntrees", Rect { 67, top + 1, 54, 4 }, QStringLiteral("ENTREES"));
    heading(h, "lblSorties", Rect { 122, top + 1, 54, 4 }, QStringLiteral("SORTIES"));
    columnHeads(h, { "QUANTITE", "PU HT", "TOTAL TTC" }, top + 6, 18,
        { { "lblEnt", 67 }, { "lblSor", 122 } });
    h.addLabel(
         QStringLiteral("lblStock"), Rect { width - 20, top + 6, 20, 4 }, QStringLiteral("STOCK "))
        .align
        = Align::Right;
    h.addLine(QStringLiteral("linEntete"), Rect { 0, top + 11, width, 0 });

    auto& d = r.detail(4.5);
    d.addDBText(QStringLiteral("ppDBTxtCode"), Rect { 0, 0, 12, 4 }, QStringLiteral("ART_CODE"));
    d.addDBText(
        QStringLiteral("ppDBTxtLibelle"), Rect { 13, 0, 42, 4 }, QStringLiteral("ART_LIBELLE"));
    d.addDBText(QStringLiteral("ppDBTxtMvt"), Rect { 56, 0, 10, 4 }, QStringLiteral("MVT_ID"));
    // Adds one right-aligned figure of a movement line. The format stored here is a marker,
    // "quantity" or "amount", which the report's beforePrint turns into the user's format; a
    // figure added without one would be skipped there.
    const auto amount = [&d](const char* name, double left, const char* field, bool quantity) {
        auto& t = d.addDBText(
            QString::fromLatin1(name), Rect { left, 0, 18, 4 }, QString::fromLatin1(field));
        t.align = Align::Right;
        t.displayFormat = quantity ? QStringLiteral("quantity") : QStringLiteral("amount");
    };
    // The entry and exit columns read the same MVT_QUANTITE and TOTAL fields, so the binding alone
    // cannot tell an entry from an exit. The side that shows has to be settled row by row, before
    // the band prints.
    amount("ppDBTxtQTEE", 67, "MVT_QUANTITE", true);
    amount("ppDBTxtpuhte", 85, "PUHT", false);
    amount("ppDBTxtTotalE", 103, "TOTAL", false);
    // TTC lies in exactly the same rectangle as ppDBTxtTotalE, so at most one of the two may be
    // visible on a line, otherwise they print over each other.
    amount("TTC", 103, "TTC", false);
    amount("ppDBTxtQteS", 122, "MVT_QUANTITE", true);
    amount("ppDBTxtPUS", 140, "MVT_PU", false);
    amount("ppDBTxtTotalS", 158, "TOTAL", false);
    auto& stock = d.addVariable(QStringLiteral("ppnouvStock"), Rect { width - 20, 0, 20, 4 });
    stock.align = Align::Right;
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    // The stock figure goes back to zero after each line, so the value set for one movement cannot
    // remain on the next.
    d.afterPrint
        = [this] { ppReportFCJ.item<report::Variable>(QStringLiteral("ppnouvStock")).value = 0.0; };

    auto& s = r.summary(8);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 0.5, width, 0 });
    s.addLabel(
         QStringLiteral("lblTotalGeneral"), Rect { 13, 2, 48, 4 }, QStringLiteral("TOTAL GENERAL "))
        .font.bold
        = true;
    // The totals are 24 mm wide where the columns above have 18, which leaves room for longer
    // figures, and they keep the same right edges: 97 + 24 and 103 + 18 both give 121, 152 + 24
    // and 158 + 18 both give 176.
    auto& somTTC = s.addVariable(QStringLiteral("ppsomTTC"), Rect { 97, 2, 24, 4 });
    auto& totS = s.addVariable(QStringLiteral("pptotS"), Rect { 152, 2, 24, 4 });
    for (auto* v : { &somTTC, &totS }) {
        v->align = Align::Right;
        v->font.bold = true;
    }
    // The totals are copied when the summary is about to print and not when the page is built,
    // because they are known only once the detail lines have gone through.
    s.beforePrint = [this] {
        ppReportFCJ.item<report::Variable>(QStringLiteral("ppsomTTC")).value = somTTC_;
        ppReportFCJ.item<report::Variable>(QStringLiteral("pptotS")).value = totS_;
    };

    r.beforePrint = [this] {
        // Both totals are members and keep their value after a run, so each run has to start them
        // from zero; a preview followed by a printing would otherwise begin with the figures of
        // the preview.
        totS_ = somTTC_ = 0;
        for (report::Item* item : ppReportFCJ.items()) {
            auto* text = dynamic_cast<report::TextItem*>(item);
            if (!text)
                continue;
            // Quantities are dealt with before the amounts. The new stock is a variable without a
            // marker and is recognised by its name; left to amountItem, it would take the price
            // format if its type is Double.
            if (text->displayFormat == QLatin1String("quantity")
                || item->name() == QLatin1String("ppnouvStock"))
                text->displayFormat = state_.FFormatQuantite;
            else if (amountItem(item))
                text->displayFormat = state_.FFormatPUMilliers;
        }
    };
    r.afterPrint = [] {};
}

// Builds the dishes in the page header and the credit situation in the detail band. The vertical
// position is carried in running totals, so a line inserted in the middle pushes down those after
// it, and the page has little height to spare.
void TrbFCJ::buildPage2()
{
    auto& r = ppReportFCJ2;
    r.caption = QStringLiteral("Feuille de consommation journalière");
    r.setPipeline(&ppDBPipelineFCJ);
    // Only page 1 shows the print dialog. Pages 2 and 3 belong to the same sheet and follow it
    // without asking again.
    r.showPrintDialog = false;
    const double width = printableWidth(r);
    // The header carries the 49 dish lines and the detail the credit situation: both fit one
    // A4 page, so the sheet's row never moves to a page of its own.
    constexpr double kLine = 3.1;
    constexpr double kDishesTop = 45;
    // The height comes from the left column, the longer one: 45 mm to the first dish, three
    // captions of 4 mm (12), 6 + 20 + 14 = 40 lines of 3.1 mm (124) and 2 mm to spare, 183 mm in
    // all. Changing the number of lines of a meal on the left means changing the 12 or the 40
    // here.
    auto& h = r.pageHeader(kDishesTop + 12 + 40 * kLine + 2);
    stock::addEstablishmentHeader(h, state_, width, QStringLiteral("pplblp2"));
    sheetTitle(h, width, QStringLiteral("ppDBTxtDate2"), true, nullptr);
    // One block of dishes: its caption, the prefix naming its labels, its number of lines and its
    // left edge, which also selects the column.
    struct Meal {
        const char* caption;
        const char* prefix;
        int lines;
        double left;
    };
    // The order is the one down each column of the page, and it differs from the dialog's tabs,
    // where the Goûter comes before the Dîner. Dishes must therefore be matched with their labels
    // by prefix and not by position in this array.
    const Meal meals[] = { { "PETIT DEJEUNER", "pplblpd", 6, 0 }, { "DEJEUNER", "pplblDej", 20, 0 },
        { "DINER", "pplblDin", 14, 0 }, { "GOUTER", "pplblgou", 3, 100 },
        { "AUTRES", "pplblaut", 6, 100 } };
    double leftTop = kDishesTop;
    double rightTop = kDishesTop;
    for (const Meal& m : meals) {
        // A reference to the running height of the meal's column, so each meal starts where the
        // previous one of the same column ended. GOUTER starts again at 45 mm beside PETIT
        // DEJEUNER, and AUTRES follows it at 45 + 4 + 3 × 3.1 = 58.3 mm.
        double& top = m.left == 0 ? leftTop : rightTop;
        auto& caption = h.addLabel(QStringLiteral("lbl") + QString::fromLatin1(m.prefix),
            Rect { m.left, top, 60, 4 }, QString::fromLatin1(m.caption));
        caption.font.bold = true;
        caption.font.underline = true;
        top += 4;
        for (int n = 1; n <= m.lines; ++n) {
            // The dish labels are numbered from 1 and built empty: pplblDej1 to pplblDej20 for
            // lunch. With a left edge of 4 and a width of 90, those of the left column stop at 94
            // mm, before the right column begins at 100.
            h.addLabel(QString::fromLatin1(m.prefix) + QString::number(n),
                 Rect { m.left + 4, top, 90, kLine }, QString())
                .font.size
                = 7;
            top += kLine;
        }
    }

    // Built with no height; the real one is set at the end, when the last line has been placed.
    auto& d = r.detail(0);
    double top = 1;
    // Adds one line of the situation and moves top down by 3.4 mm. The value comes from a field if
    // one is given, otherwise from a variable; with neither, the place stays empty for the caller.
    // Anything added to the same line afterwards must use top - 3.4, since top already points to
    // the next one.
    const auto line = [&](const char* name, const QString& text, const char* field,
                          const char* variable, bool bold = false) -> report::Label& {
        auto& l = d.addLabel(QString::fromLatin1(name), Rect { 0, top, 120, 4 }, text);
        l.font.bold = bold;
        const Rect value { 140, top, 40, 4 };
        if (field) {
            auto& t = d.addDBText(QStringLiteral("ppDBTxt") + QString::fromLatin1(field), value,
                QString::fromLatin1(field));
            t.align = Align::Right;
            t.displayFormat = QStringLiteral("amount");
        } else if (variable) {
            auto& v = d.addVariable(QString::fromLatin1(variable), value);
            v.align = Align::Right;
        }
        top += 3.4;
        return l;
    };
    // The caption that follows the gap's "AVANCE" or "RETARD" starts after it.
    const auto afterGap = [](report::Label& l) {
        // The left edge moves by 14 mm and the width shrinks by as much, so the right edge remains
        // at 120 mm, clear of the value at 140.
        l.rect.left = kGapWidth;
        l.rect.width -= kGapWidth;
    };
    auto& situation = d.addLabel(QStringLiteral("lblSituation"), Rect { 0, top, 80, 4 },
        QStringLiteral("SITUATION DU CREDIT NOURRITURE AU   "));
    situation.font.bold = true;
    d.addDBText(QStringLiteral("ppDBTxtDateSituation"), Rect { 80, top, 30, 4 },
         QStringLiteral("FCJ_DATE"))
        .font.bold
        = true;
    top += 5;
    line("lblNbJoursFin", QStringLiteral("NOMBRE DE JOURS A LA FIN DE LA PERIODE"), nullptr,
        nullptr);
    // The numbers of days are added by hand because line would mark them "amount", and they would
    // print as sums of money.
    d.addDBText(QStringLiteral("ppDBTxtNbJFinTrim"), Rect { 140, top - 3.4, 40, 4 },
         QStringLiteral("FCJ_NBJFINTRIM"))
        .align
        = Align::Right;
    line("lblNbJoursADate", QStringLiteral("NOMBRE DE JOURS A LA  DATE DU  "), nullptr, nullptr);
    d.addDBText(QStringLiteral("ppDBTxtDateADate"), Rect { 80, top - 3.4, 30, 4 },
        QStringLiteral("FCJ_DATE"));
    d.addDBText(QStringLiteral("ppDBTxtNbJADate"), Rect { 140, top - 3.4, 40, 4 },
         QStringLiteral("FCJ_NBJADATE"))
        .align
        = Align::Right;
    top += 1.5;
    line("lblCredF", QStringLiteral("CREDIT NOURRITURE ELEVES AU FORFAIT "), "FCJ_CREDNOUF",
        nullptr);
    line("lblCredPE", QStringLiteral("CREDIT NOURRITURE PRESTATIONS ELEVES  "), "FCJ_CREDNOUPE",
        nullptr);
    line("lblCredCO", QStringLiteral("CREDIT NOURRITURE COMMENSAUX "), "FCJ_CREDNOUCO", nullptr);
    line("lblCredRF", QStringLiteral("CREDIT NOURRITURE REPAS FOURNIS"), "FCJ_CREDNOURF", nullptr);
    line("lblCredVF", QStringLiteral("VERSEMENTS FORFAITAIRES  "), "FCJ_CREDNOUVF", nullptr);
    line("lblCredON", QStringLiteral("ONILAIT"), "FCJ_CREDNOUON", nullptr);
    line("lblCredAR", QStringLiteral("AUTRES RECETTES "), "FCJ_CREDNOUAR", nullptr);
    line("lblCreditOuvert", QStringLiteral("CREDIT NOURRITURE OUVERT (*)   "), nullptr,
        "ppcreditnour1", true);
    top += 1.5;
    line("lblCreditDate", QStringLiteral("CREDIT OUVERT A LA DATE DU  "), nullptr, "ppcreditnour2");
    d.addDBText(QStringLiteral("ppDBTxtDateCredit"), Rect { 80, top - 3.4, 30, 4 },
        QStringLiteral("FCJ_DATE"));
    line("lblCumulConso", QStringLiteral("CUMUL CONSOMMATIONS (**)   "), "FCJ_CONSO", nullptr);
    line("lblActiviteGA", QStringLiteral("(Activité G. A. (sorties alim.+Autres)  "), nullptr,
        nullptr);
    // The gap's box goes in before the call to line, which moves top on; added after it, the box
    // would land one line too low. It is built empty, to be filled by name with "AVANCE" or
    // "RETARD".
    d.addLabel(QStringLiteral("pplblAvance1"), Rect { 0, top, kGapWidth, 4 }).font.bold = true;
    afterGap(line("lblCumulDesConso", QStringLiteral("/ CUMUL DES CONSOMMATIONS   "), nullptr,
        "ppvarcumulconso", true));
    top += 1.5;
    line("lblStockInitial", QStringLiteral("STOCK INITIAL  "), nullptr, "ppStockInitial");
    line("lblStockDate", QStringLiteral("STOCK A LA DATE DU  "), "FCJ_STOCK", nullptr);
    d.addDBText(QStringLiteral("ppDBTxtStockDate"), Rect { 80, top - 3.4, 30, 4 },
        QStringLiteral("FCJ_DATE"));
    d.addLabel(
        QStringLiteral("lblEtoiles"), Rect { 110, top - 3.4, 10, 4 }, QStringLiteral("(**)"));
    line("lblVariation", QStringLiteral("VARIATION DU STOCK   "), nullptr, "ppvarStock");
    top += 1.5;
    line("lblEntreesEd", QStringLiteral("CUMUL ENTREES EDITEES SUR FICHE FOURNISSEUR  "),
        "FCJ_ENTREE_ED", nullptr);
    line("lblEntreesNed", QStringLiteral("CUMUL ENTREES NON EDITEES SUR FICHE FOURNISSEUR "),
        "FCJ_ENTREE_NED", nullptr);
    line("lblCumulEntrees",
        QStringLiteral("CUMUL DES ENTREES (**) (à vérifier avec R2 6011 de Dovren)"), nullptr,
        "ppdbtxtCumulentrees");
    d.addLabel(QStringLiteral("pplblAvance2"), Rect { 0, top, kGapWidth, 4 }).font.bold = true;
    afterGap(line("lblCumulDesEntrees", QStringLiteral("/ CUMUL DES ENTREES   "), nullptr,
        "ppvarCumulentrees", true));
    top += 2;
    for (const auto& [name, text] :
        { std::pair { "lblNote1", QStringLiteral("(*) Hors comptes à déduire        ") },
            std::pair { "lblNote2",
                QStringLiteral("(**) Le cumul des consommations, le stock à la date du... et le "
                               "cumul des entrées prennent en compte les entrées et les sorties "
                               "saisies à une date ultérieure à celle de la FCJ") } }) {
        // The length of the text decides the height: the first note fits on one line of 4 mm,
        // while the second has well over 100 characters and gets 7 mm to wrap.
        const double height = text.size() > 100 ? 7 : 4;
        auto& note = d.addLabel(QString::fromLatin1(name), Rect { 0, top, width, height }, text);
        note.font.size = 7;
        note.wordWrap = true;
        top += height;
    }
    // With the present lines top ends at 96.4 mm. Added to the 183 mm of the header this makes
    // 279.4 of the 297 mm of an A4 page, so 17.6 mm remain for the margins; a few more lines would
    // push the detail onto a second page.
    d.height = top;
    d.beforePrint = [this] { ppDetailBand3BeforePrint(); };

    r.beforePrint = [this] {
        for (report::Item* item : ppReportFCJ2.items())
            if (amountItem(item))
                static_cast<report::TextItem*>(item)->displayFormat = state_.FFormatMontant;
    };
}

// Builds the headcounts, one detail line for each category, with the cost indicators in the
// summary. The report runs on the categories, so every field of the sheet itself has to name
// ppDBPipelineFCJ.
void TrbFCJ::buildPage3()
{
    auto& r = ppReportFCJ3;
    r.caption = QStringLiteral("Feuille de consommation journalière");
    r.setPipeline(&ppDBPipelinecat);
    r.showPrintDialog = false;
    const double width = printableWidth(r);
    auto& h = r.pageHeader(62);
    stock::addEstablishmentHeader(h, state_, width, QStringLiteral("pplblp3"));
    const double top = sheetTitle(h, width, QStringLiteral("ppDBTxtDate3"), true, &ppDBPipelineFCJ);
    heading(h, "lblIndicateurs", Rect { 0, top + 1, width, 5 },
        QStringLiteral("INDICATEURS JOURNALIERS DE GESTION   "))
        .font.size
        = 10;
    h.addLabel(
        QStringLiteral("lblCategorie"), Rect { 0, top + 13, 50, 4 }, QStringLiteral("CATEGORIE  "));
    heading(h, "lblEffMidi", Rect { 60, top + 8, 50, 4 }, QStringLiteral("EFFECTIF MIDI"));
    heading(h, "lblEffSoir", Rect { 120, top + 8, 50, 4 }, QStringLiteral("EFFECTIF SOIR"));
    // The heads are named lblMidi0, lblMidi1, lblSoir0 and lblSoir1, which keeps them distinct
    // from the lblMidi and lblSoir labels of the summary.
    columnHeads(h, { "THEOR. ", "REEL" }, top + 13, 25, { { "lblMidi", 60 }, { "lblSoir", 120 } });
    h.addLine(QStringLiteral("linEntete3"), Rect { 0, top + 18, width, 0 });

    // The two arrays go together by index, and the detail and the totals both use them, so each
    // total falls under its column. The left edges repeat those given to columnHeads: 60 and 60 +
    // 25, 120 and 120 + 25.
    const char* const counts[] = { "EFF_NBTMIDI", "EFF_NBRMIDI", "EFF_NBTSOIR", "EFF_NBRSOIR" };
    const double lefts[] = { 60, 85, 120, 145 };
    auto& d = r.detail(4.5);
    d.addDBText(
        QStringLiteral("ppDBTxtCatLibelle"), Rect { 0, 0, 55, 4 }, QStringLiteral("CAT_LIBELLE"));
    for (int k = 0; k < 4; ++k)
        d.addDBText(QStringLiteral("ppDBTxt") + QString::fromLatin1(counts[k]),
             Rect { lefts[k], 0, 25, 4 }, QString::fromLatin1(counts[k]))
            .align
            = Align::Right;

    auto& s = r.summary(40);
    s.addLine(QStringLiteral("linTotaux"), Rect { 0, 0.5, width, 0 });
    s.addLabel(QStringLiteral("lblTotalEffectifs"), Rect { 0, 2, 55, 4 },
         QStringLiteral("TOTAL EFFECTIFS : "))
        .font.bold
        = true;
    for (int k = 0; k < 4; ++k) {
        auto& sum = s.addDBCalc(QStringLiteral("ppDBCalc") + QString::fromLatin1(counts[k]),
            Rect { lefts[k], 2, 25, 4 }, QString::fromLatin1(counts[k]));
        sum.align = Align::Right;
        sum.displayFormat = QStringLiteral("#,0;-#,0");
    }
    // Adds a right-aligned variable to the summary. The counts of meals are integers and the
    // prices doubles; the type is given at each call because it decides what the variable can
    // hold.
    const auto figure = [&s](const char* name, const Rect& rect, report::Variable::DataType type) {
        auto& v = s.addVariable(QString::fromLatin1(name), rect, type);
        v.align = Align::Right;
        return &v;
    };
    s.addLabel(
        QStringLiteral("lblCoutReel"), Rect { 0, 10, 30, 4 }, QStringLiteral("COUT REEL POUR  "));
    figure("ppnbrepas", Rect { 30, 10, 20, 4 }, report::Variable::DataType::Integer);
    s.addLabel(QStringLiteral("lblRepasServis"), Rect { 52, 10, 35, 4 },
        QStringLiteral("REPAS SERVIS :  "));
    s.addDBText(QStringLiteral("ppDBTxtprixjour"), Rect { 120, 10, 50, 4 },
         QStringLiteral("FCJ_CONSOJOUR"), &ppDBPipelineFCJ)
        .align
        = Align::Right;
    s.addLabel(QStringLiteral("lblPrixRepas"), Rect { 0, 15, 110, 4 },
        QStringLiteral("PRIX DE REVIENT MOYEN PAR REPAS SERVI"));
    figure("ppprixrepas", Rect { 120, 15, 50, 4 }, report::Variable::DataType::Double);
    s.addLabel(QStringLiteral("lblCumulRepas"), Rect { 0, 21, 50, 4 },
        QStringLiteral("CUMUL DES REPAS SERVIS   "));
    s.addLabel(QStringLiteral("lblMidi"), Rect { 52, 21, 12, 4 }, QStringLiteral("Midi : "));
    s.addDBText(QStringLiteral("ppDBTxtCumulMidi"), Rect { 64, 21, 18, 4 },
         QStringLiteral("FCJ_NBREPMIDI"), &ppDBPipelineFCJ)
        .align
        = Align::Right;
    s.addLabel(QStringLiteral("lblSoir"), Rect { 86, 21, 12, 4 }, QStringLiteral("Soir : "));
    s.addDBText(QStringLiteral("ppDBTxtCumulSoir"), Rect { 98, 21, 18, 4 },
         QStringLiteral("FCJ_NBREPSOIR"), &ppDBPipelineFCJ)
        .align
        = Align::Right;
    s.addLabel(QStringLiteral("lblTotal"), Rect { 120, 21, 12, 4 }, QStringLiteral("Total : "));
    figure("ppTotalCumulRepas", Rect { 132, 21, 20, 4 }, report::Variable::DataType::Integer);
    s.addLabel(QStringLiteral("lblPrixAn"), Rect { 0, 27, 110, 4 },
        QStringLiteral("PRIX DE REVIENT MOYEN PAR AN  :  "));
    figure("ppprixan", Rect { 120, 27, 50, 4 }, report::Variable::DataType::Double);
    s.beforePrint = [this] { ppSummaryBand3BeforePrint(); };

    // The three prices are formatted by name: none of them carries the "amount" marker, so each
    // new price on this page has to be added here.
    r.beforePrint = [this] {
        for (const char* name : { "ppprixrepas", "ppprixan" })
            ppReportFCJ3.item<report::Variable>(QString::fromLatin1(name)).displayFormat
                = state_.FFormatPUMilliers;
        ppReportFCJ3.item<report::DBText>(QStringLiteral("ppDBTxtprixjour")).displayFormat
            = state_.FFormatPUMilliers;
    };
}

} // namespace budget
