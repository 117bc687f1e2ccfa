/*
 * Reads purchase orders and lays them out as a printable report. The constructor does all the
 * work: read() loads the establishment and the order lines, fills the in-memory pipeline, notes
 * which lines are printed and computes the totals per order; build() then creates the bands, but
 * only when there is something to print. Captions that depend on the order are set later by
 * beforePrint handlers, which take their values from the pipeline. The field list, the query's
 * columns and the row assembly in read() are tied together by position and must be changed
 * together.
 */
#include "purchasing/orders/TrbBonCommande.h"

#include <QLocale>

#include <set>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The order must match the cells that read() puts in each row, 23 in all: the first 20 come
// straight from the query, LIG_TTC is computed, and LIG_DATE and LIG_OBSERVATION follow it. A name
// moved here alone would label the wrong cell.
const QStringList kFields {
    QStringLiteral("CDE_ID"),
    QStringLiteral("CDE_DATE"),
    QStringLiteral("CDE_COMPTE1"),
    QStringLiteral("CDE_COMPTE2"),
    QStringLiteral("FOU_LIBELLE"),
    QStringLiteral("FOU_ADRESSE"),
    QStringLiteral("FOU_ADRESSE2"),
    QStringLiteral("FOU_CODEPOSTAL"),
    QStringLiteral("FOU_VILLE"),
    QStringLiteral("FOU_TELEPHONE"),
    QStringLiteral("FOU_FAX"),
    QStringLiteral("FOU_MAIL"),
    QStringLiteral("FOU_NOCLIENT"),
    QStringLiteral("ART_ID"),
    QStringLiteral("ART_LIBELLE"),
    QStringLiteral("LIG_REFFOU"),
    QStringLiteral("LIG_QTECDE"),
    QStringLiteral("UNI_LIBELLE"),
    QStringLiteral("LIG_PU"),
    QStringLiteral("TAX_TAUX"),
    QStringLiteral("LIG_TTC"),
    QStringLiteral("LIG_DATE"),
    QStringLiteral("LIG_OBSERVATION"),
};

const QString kTaux = QStringLiteral("#,0.00;-#,0.00");

// Adds a label of the usual height of 4. The returned reference lets the caller adjust it or keep
// it and set its caption later from a handler.
report::Label& text(report::Band& band, const QString& name, double left, double top, double width,
    const QString& caption = {}, bool bold = false)
{
    report::Label& l = band.addLabel(name, { left, top, width, 4 }, caption);
    l.font.bold = bold;
    return l;
}

} // namespace

// Builds the from and where parts shared by the report and by orderNumbers(), so both see the same
// orders. It appends the values to params in step with the conditions. The inner joins drop an
// order without lines, while an article without a unit stays, thanks to the outer join. The "1 =
// 1" lets each condition simply begin with "and".
QString TrbBonCommande::selectionClause(
    const PurchaseOrderSelection& selection, db::Query::Params& params)
{
    QString sql = QStringLiteral(
        "from lignecde l join commande c on (c.cde_id = l.cde_id) "
        "join fournisseur f on (f.fou_id = c.fou_id) join article a on (a.art_id = l.art_id) "
        "left outer join unite u on (u.uni_id = a.uni_id) where 1 = 1");
    // An order number overrides the supplier and the period, which are then ignored; the state
    // still applies.
    if (selection.cdeId != 0) {
        sql += QStringLiteral(" and c.cde_id = :nocde");
        params.emplace_back(QStringLiteral("nocde"), selection.cdeId);
    } else {
        if (selection.fouId != 0) {
            sql += QStringLiteral(" and c.fou_id = :fou");
            params.emplace_back(QStringLiteral("fou"), selection.fouId);
        }
        // The period counts only when both dates are valid, and both end days are included. With
        // just one valid date there is no limit on the date at all.
        if (selection.debut.isValid() && selection.fin.isValid()) {
            sql += QStringLiteral(" and c.cde_date >= :datedebut and c.cde_date <= :datefin");
            params.push_back({ QStringLiteral("datedebut"), db::Value(selection.debut) });
            params.push_back({ QStringLiteral("datefin"), db::Value(selection.fin) });
        }
    }
    if (!selection.etat.isEmpty()) {
        // The state must hold for the order and for the line, so a line in another state is left
        // out even though its order matches. The single parameter serves both places.
        sql += QStringLiteral(" and c.cde_etat = :etat and l.lig_etat = :etat");
        params.push_back({ QStringLiteral("etat"), db::Value(selection.etat) });
    }
    return sql;
}

// The clause gives one row per order line, so without "distinct" an order of five lines would come
// back five times. The numbers are returned in ascending order.
std::vector<qint64> TrbBonCommande::orderNumbers(
    db::Database& stock, const PurchaseOrderSelection& selection)
{
    db::Query::Params params;
    const QString sql = QStringLiteral("select distinct c.cde_id ")
        + selectionClause(selection, params) + QStringLiteral(" order by 1");
    std::vector<qint64> numbers;
    db::readEachRow(
        stock, sql, params, [&](const db::Query& q) { numbers.push_back(q.field(0).toInt64()); });
    return numbers;
}

TrbBonCommande::TrbBonCommande(
    WorkingState& state, TdmMain& dm, const PurchaseOrderSelection& selection)
    : ReportHolder(state, dm, {})
    , ppReportBonCommande(QStringLiteral("ppReportBonCommande"))
    , pipeline_(QStringLiteral("ppDBPipelineLcde"), kFields)
{
    setObjectName(QStringLiteral("rbBonCommande"));
    ppReportBonCommande.caption = QStringLiteral("BON DE COMMANDE");
    ppReportBonCommande.page.orientation = report::Orientation::Landscape;
    // The report is given the address of a member, so the pipeline lasts as long as the holder.
    ppReportBonCommande.setPipeline(&pipeline_);
    // Callers go on only when the modal result is mrOk, so the abort keeps them from using a
    // report that has no bands.
    if (!read(selection)) {
        setModalResult(forms::mrAbort);
        return;
    }
    // A successful read may still have found no rows; build() is then skipped.
    if (somethingToPrint(pipeline_.recordCount()))
        build();
}

TrbBonCommande::~TrbBonCommande() = default;

// Reduces the printed lines to their orders: the set drops repeats and sorts, so lines of orders
// 7, 7 and 3 give 3, 7.
std::vector<qint64> TrbBonCommande::printedOrders() const
{
    std::set<qint64> orders;
    for (const PrintedLine& l : printed_)
        orders.insert(l.cdeId);
    return { orders.begin(), orders.end() };
}

QString TrbBonCommande::codePostal(const db::Value& value)
{
    // None, or 0 as an establishment without a postcode holds it: nothing printed.
    if (value.isNull() || value.toInt64() == 0)
        return {};
    // The postcode is held as a number, which loses a leading zero: 1000 is printed as "01000",
    // while 75001 already has five digits and stays as it is.
    const QString digits = QString::number(value.toInt64());
    return digits.size() < 5 ? QStringLiteral("0") + digits : digits;
}

// Returns false only when there is no establishment row. A selection that matches nothing still
// returns true, with an empty pipeline, and the constructor deals with that case.
bool TrbBonCommande::read(const PurchaseOrderSelection& selection)
{
    const bool establishment = db::readFirstRow(dm_.STOCKDatabase,
        QStringLiteral("select eta_livraison, eta_chapitre, eta_nbfac, eta_diffusion, "
                       "eta_horaires1, eta_horaires2, eta_horaires3, eta_horaires4, "
                       "eta_horaires5, eta_horaires6, eta_horaires7 from etablissement"),
        {}, [&](const db::Query& eta) {
            livraison_ = eta.field(0).toString();
            chapitre_ = eta.field(1).toString().trimmed();
            nbFac_ = eta.field(2).toInt();
            diffusion_ = eta.field(3).toString();
            // The seven opening-hours columns are fields 4 to 10 of the query. They are stored
            // from index 0, which build() relies on when it picks the entry for a weekday.
            for (int i = 0; i < 7; ++i)
                horaires_[i] = eta.field(4 + i).toString();
        });
    if (!establishment) {
        forms::showMessage(
            QStringLiteral("Problème lors de l'ouverture de la table ibdsEtablissement"));
        return false;
    }

    // The fields are read by number below, so articleVatColumn() has to add exactly one column:
    // the VAT rate is field 19, the delivery date 20 and the observation 21.
    QString sql
        = QStringLiteral(
              "select c.cde_id, c.cde_date, c.cde_compte1, c.cde_compte2, f.fou_libelle, "
              "f.fou_adresse, f.fou_adresse2, f.fou_codepostal, f.fou_ville, f.fou_telephone, "
              "f.fou_fax, f.fou_mail, f.fou_noclient, l.art_id, a.art_libelle, l.lig_reffou, "
              "l.lig_qtecde, u.uni_libelle, l.lig_pu, ")
        + articleVatColumn(QStringLiteral("a"))
        + QStringLiteral(", l.lig_date, l.lig_observation ");
    db::Query::Params params;
    sql += selectionClause(selection, params);
    // The report groups by order and then by delivery date, so the rows must arrive in that order;
    // otherwise one order or date would be split into several groups. Within a date, the articles
    // are sorted by label.
    sql += QStringLiteral(" order by c.cde_id, l.lig_date, a.art_libelle collate PXW_INTL");
    std::map<qint64, std::vector<PurchaseOrderLine>> byOrder;
    db::readEachRow(dm_.STOCKDatabase, sql, params, [&](const db::Query& lines) {
        std::vector<db::Value> row;
        // Fields 0 to 19 keep their positions. The computed total then takes position 20, which
        // moves the delivery date from 20 in the query to 21 in the row, and the observation from
        // 21 to 22.
        for (int i = 0; i < 20; ++i)
            row.push_back(lines.field(i));
        // Quantity, unit price and VAT rate, in that order. The same values give the line's total
        // and, later, the order's totals.
        const PurchaseOrderLine line { lines.field(16).toDouble(), lines.field(18).toDouble(),
            lines.field(19).toDouble() };
        row.emplace_back(purchaseOrderLineTtc(line));
        row.push_back(lines.field(20));
        row.push_back(lines.field(21));
        const qint64 cdeId = lines.field(0).toInt64();
        // Order, article and delivery date together identify a line, since an order has one line
        // per article and date. This is the list a caller can use to validate just what was
        // printed.
        printed_.push_back({ cdeId, lines.field(13).toInt64(), lines.field(20).toDate() });
        byOrder[cdeId].push_back(line);
        pipeline_.addRow(std::move(row));
    });
    // Totals need all the lines of an order, so they are computed once the reading is over. Each
    // order that has a row in the pipeline gets an entry here, and the footer depends on that.
    for (const auto& [cdeId, orderLines] : byOrder)
        totals_[cdeId] = purchaseOrderTotals(orderLines, state_.FNbDecimales);
    return true;
}

// Lays out the report once. Text that is the same for all orders is set here; labels created with
// an empty caption are filled in by the beforePrint handlers.
void TrbBonCommande::build()
{
    report::Report& r = ppReportBonCommande;
    const QString montant = state_.FFormatPUMilliers;
    // These two helpers are copied into the handlers, which run after build() has returned. They
    // therefore capture only the holder and none of the local variables.
    auto value = [this](const char* field) { return pipeline_.value(QLatin1String(field)); };
    auto str
        = [this](const char* field) { return pipeline_.value(QLatin1String(field)).toString(); };

    // The page header: the establishment, the order and its supplier.
    report::Band& head = r.pageHeader(50);
    text(head, QStringLiteral("pplblEtab"), 0, 0, 110, globale::gLibelleEtab, true);
    text(head, QStringLiteral("pplblAdresse"), 0, 5, 110, globale::gAdresse);
    text(head, QStringLiteral("pplblAdresse2"), 0, 10, 110, globale::gAdresse2);
    text(head, QStringLiteral("pplblVille"), 0, 15, 110,
        (codePostal(db::Value(globale::gCodePostal)) + QStringLiteral(" ") + globale::gVille)
            .trimmed());
    text(head, QStringLiteral("pplblTelephone"), 0, 20, 110,
        QStringLiteral("Téléphone :   ") + globale::gTelephone);
    text(head, QStringLiteral("pplblFax"), 0, 25, 110, QStringLiteral("Fax :   ") + globale::gFax);
    text(head, QStringLiteral("pplblMail"), 0, 30, 110,
        QStringLiteral("Adresse Mail :") + globale::gMail);
    report::Label& client = text(head, QStringLiteral("pplblCodeClient"), 0, 35, 110);
    report::Label& titre = text(
        head, QStringLiteral("pplblTitre"), 115, 0, 85, QStringLiteral("BON DE COMMANDE"), true);
    titre.font.size = 14;
    titre.rect.height = 7;
    titre.align = report::Align::Center;
    text(head, QStringLiteral("pplblPage"), 140, 9, 12, QStringLiteral("Page"));
    head.addSystemValue(
        QStringLiteral("ppPage"), { 152, 9, 10, 4 }, report::SystemValue::Kind::PageNumber);
    text(head, QStringLiteral("pplblLivraison"), 115, 18, 85,
        QStringLiteral("Point de livraison :") + livraison_);
    report::Label& numero = text(head, QStringLiteral("pplblNumero"), 115, 23, 85, {}, true);
    text(head, QStringLiteral("pplblChapitre"), 115, 30, 85,
        QStringLiteral("Chapitre et comptes d'imputation :  "));
    report::Label& compte1 = text(head, QStringLiteral("pplblCompte1"), 120, 35, 80);
    report::Label& compte2 = text(head, QStringLiteral("pplblCompte2"), 120, 40, 80);
    report::Label& fournisseur
        = text(head, QStringLiteral("pplblFournisseur"), 205, 0, 79, {}, true);
    report::Label& fouAdresse = text(head, QStringLiteral("pplblFouAdresse"), 205, 5, 79);
    report::Label& fouAdresse2 = text(head, QStringLiteral("pplblFouAdresse2"), 205, 10, 79);
    report::Label& fouVille = text(head, QStringLiteral("pplblFouVille"), 205, 15, 79);
    report::Label& fouTel = text(head, QStringLiteral("pplblFouTelephone"), 205, 20, 79);
    report::Label& fouFax = text(head, QStringLiteral("pplblFouFax"), 205, 25, 79);
    report::Label& fouMail = text(head, QStringLiteral("pplblFouMail"), 205, 30, 79);
    // The labels are captured by reference, which binds to the labels held by the band and not to
    // the local names, so they are still valid after build() returns. The rest is captured by
    // copy.
    head.beforePrint = [=, this, &client, &numero, &compte1, &compte2, &fournisseur, &fouAdresse,
                           &fouAdresse2, &fouVille, &fouTel, &fouFax, &fouMail] {
        const qint64 cdeId = value("CDE_ID").toInt64();
        client.caption = QStringLiteral("Code Client :") + str("FOU_NOCLIENT");
        numero.caption = QStringLiteral("Numéro du bon : %1 - %2")
                             .arg(orderYear(cdeId))
                             .arg(orderSequence(cdeId));
        // An account that is null leaves its line blank. Otherwise the chapter comes first:
        // chapter "60" and account "611" give "60 - 611".
        auto account = [this](const db::Value& v) {
            return v.isNull() ? QString() : chapitre_ + QStringLiteral(" - ") + v.toString();
        };
        compte1.caption = account(value("CDE_COMPTE1"));
        compte2.caption = account(value("CDE_COMPTE2"));
        fournisseur.caption = QStringLiteral("Fournisseur :   ") + str("FOU_LIBELLE");
        fouAdresse.caption = str("FOU_ADRESSE");
        fouAdresse2.caption = str("FOU_ADRESSE2");
        fouVille.caption
            = codePostal(value("FOU_CODEPOSTAL")) + QStringLiteral(" ") + str("FOU_VILLE");
        fouTel.caption = QStringLiteral("Téléphone :   ") + str("FOU_TELEPHONE");
        fouFax.caption = QStringLiteral("Fax :   ") + str("FOU_FAX");
        fouMail.caption = QStringLiteral("Adresse mail :   ") + str("FOU_MAIL");
    };

    // A new page for each order, numbered from 1; its delivery dates kept together.
    report::Group& order = r.addGroup(QStringLiteral("grpCommande"), QStringLiteral("CDE_ID"));
    order.newPage = true;
    order.resetPageNumber = true;
    // The group is there for its page break and its footer. Its header takes no room because the
    // page header already shows the order and the supplier.
    order.header().height = 0;
    report::Group& day = r.addGroup(QStringLiteral("grpDate"), QStringLiteral("LIG_DATE"));
    day.keepTogether = true;
    report::Band& dayHead = day.header();
    dayHead.height = 12;
    report::Label& livraison
        = text(dayHead, QStringLiteral("pplblDateLivraison"), 0, 1, 284, {}, true);
    dayHead.beforePrint = [=, this, &livraison] {
        const QDate date = value("LIG_DATE").toDate();
        // Qt numbers the days from Monday = 1 to Sunday = 7, so the index runs from 0 for Monday,
        // (1 + 6) % 7, to 6 for Sunday, (7 + 6) % 7. An invalid date has day 0 and gives 6, still
        // inside the array. The locale is set so that the day and month are in French whatever the
        // system's language.
        livraison.caption = QStringLiteral("Date de livraison : ")
            + QLocale(QLocale::French).toString(date, QStringLiteral("dddd d MMMM yyyy"))
            + QStringLiteral("   ") + horaires_[(date.dayOfWeek() + 6) % 7];
    };
    struct Column {
        const char* name;
        const char* title;
        const char* field;
        double left, width;
        report::Align align;
    };
    // Each row describes both a title and the data below it, so the two share the same position
    // and width. The field must be one of kFields. The last column ends at 188 + 96 = 284, the
    // full width used by the date line.
    const Column columns[] = {
        { "Designation", "Désignation", "ART_LIBELLE", 0, 60, report::Align::Left },
        { "Reffou", "Code article", "LIG_REFFOU", 61, 22, report::Align::Left },
        { "Quantite", "Quantité", "LIG_QTECDE", 84, 20, report::Align::Right },
        { "Unite", "Unité", "UNI_LIBELLE", 106, 18, report::Align::Left },
        { "PU", "PU HT", "LIG_PU", 125, 22, report::Align::Right },
        { "TVA", "TVA (%)", "TAX_TAUX", 148, 13, report::Align::Right },
        { "TTC", "Tot. TTC", "LIG_TTC", 162, 24, report::Align::Right },
        { "Observation", "Observations", "LIG_OBSERVATION", 188, 96, report::Align::Left },
    };
    report::Band& detail = r.detail(5);
    for (const Column& c : columns) {
        // The titles are in the date group's header, below the date line, so they are repeated for
        // each delivery date. They have accents and are read as UTF-8; the names are plain ASCII.
        report::Label& t = text(dayHead, QStringLiteral("pplbl") + QLatin1String(c.name), c.left, 7,
            c.width, QString::fromUtf8(c.title), true);
        t.align = c.align;
        report::DBText& d = detail.addDBText(QStringLiteral("ppDBTxt") + QLatin1String(c.name),
            { c.left, 0.5, c.width, 4 }, QLatin1String(c.field));
        d.align = c.align;
    }
    // The items are found by the names built in the loop above, so a column renamed in the table
    // has to be renamed here too.
    r.item<report::DBText>(QStringLiteral("ppDBTxtQuantite")).displayFormat
        = state_.FFormatQuantite;
    r.item<report::DBText>(QStringLiteral("ppDBTxtPU")).displayFormat = montant;
    r.item<report::DBText>(QStringLiteral("ppDBTxtTVA")).displayFormat = kTaux;
    r.item<report::DBText>(QStringLiteral("ppDBTxtTTC")).displayFormat = montant;
    // Its 50 characters fit in a smaller face.
    r.item<report::DBText>(QStringLiteral("ppDBTxtObservation")).font.size = 7;

    // The order's totals, place and date, signatories and conditions.
    report::Band& foot = order.footer();
    // The height has to hold the last condition line: it starts at 42 + 4.5 * 6 = 69 and is 4
    // high, so it ends at 73.
    foot.height = 74;
    struct Total {
        const char* name;
        const char* caption;
        double top;
    };
    const Total totals[] = { { "ppTotHT", "TOTAL HT :", 2 }, { "ppTotTVA", "TOTAL TVA :", 7 },
        { "ppTotTTC", "TOTAL TTC :", 12 } };
    for (const Total& t : totals) {
        // Dropping the first two letters turns "ppTotHT" into the caption label's name
        // "pplblTotHT". The label for the amount keeps the full name, by which the handler below
        // finds it.
        text(foot, QStringLiteral("pplbl") + QLatin1String(t.name).mid(2), 130, t.top, 30,
            QLatin1String(t.caption), true);
        text(foot, QLatin1String(t.name), 162, t.top, 24).align = report::Align::Right;
    }
    report::Label& lieu = text(foot, QStringLiteral("pplblLieuDate"), 0, 20, 150);
    text(foot, QStringLiteral("pplblTitreOrdonnateur"), 10, 26, 100, globale::gTitreOrdonnateur);
    text(foot, QStringLiteral("pplblOrdonnateur"), 10, 31, 100, globale::gOrdonnateur);
    text(foot, QStringLiteral("pplblTitreGestionnaire"), 150, 26, 100, globale::gTitreGestionnaire);
    text(foot, QStringLiteral("pplblGestionnaire"), 150, 31, 100, globale::gGestionnaire);
    const QString conditions[] = {
        QStringLiteral("Facture à établir en ") + QString::number(nbFac_)
            + QStringLiteral("exemplaire(s)."),
        QStringLiteral("Afin d'éviter tout retard de paiement et en cas de modification, veuillez "
                       "joindre un nouveau R.I.B. ou R.I.P."),
        QStringLiteral("Une facture comportant des codes fournitures doit être accompagnée d'une "
                       "liste donnant la signification des codes."),
        QStringLiteral("Le taux, l'assiette et le montant de la T.V.A. doivent être précisés."),
        QStringLiteral("Une facture établie manuellement doit être arrêtée en toutes lettres et "
                       "signée."),
        QStringLiteral("NB:Seules ne seront reconnues que les prestations exécutées ou fournitures "
                       "livrées à partir de ce bon de commande dûment signé et numéroté."),
        QStringLiteral("Diffusion interne : ") + diffusion_,
    };
    // The bound must match the number of conditions in the array. Index 5, the sixth one, which
    // begins with "NB:", is the one printed in bold.
    for (int i = 0; i < 7; ++i)
        text(foot, QStringLiteral("pplblCondition%1").arg(i + 1), 0, 42 + 4.5 * i, 284,
            conditions[i], i == 5);
    // The report is a member of the holder, so capturing it by reference is valid after build()
    // returns; the amount format is copied.
    foot.beforePrint = [=, this, &r, &lieu] {
        const qint64 cdeId = value("CDE_ID").toInt64();
        // at() throws for an unknown order, but read() stores totals for each order it puts in the
        // pipeline, so the current record's order is found.
        const PurchaseOrderTotals& t = totals_.at(cdeId);
        r.item<report::Label>(QStringLiteral("ppTotHT")).caption = core::formatFloat(montant, t.ht);
        r.item<report::Label>(QStringLiteral("ppTotTVA")).caption
            = core::formatFloat(montant, t.tva);
        r.item<report::Label>(QStringLiteral("ppTotTTC")).caption
            = core::formatFloat(montant, t.ttc);
        lieu.caption = QStringLiteral("A ") + globale::gVille + QStringLiteral(" LE ")
            + core::formatDate(value("CDE_DATE").toDate());
    };
}

} // namespace stock
