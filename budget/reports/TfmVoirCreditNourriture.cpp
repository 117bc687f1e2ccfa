/*
 * Shows the food credit figures of one daily sheet in three boxes (days and credit, consumption,
 * stock) and prints them. Both public classes share a single constructor and differ in the
 * CreditSource they pass, which decides the rows built, the credit computed and the report chosen.
 * buildWindow registers the value labels by name in values_; FormCreate then reads the
 * establishment and the sheet, computes the figures and writes them through that map. The label
 * names therefore tie the two methods together, and the window must be built before it is filled.
 */
#include "budget/reports/TfmVoirCreditNourriture.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "budget/reports/PrintButtons.h"
#include "budget/reports/TrbCreditNourriture.h"
#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/DataSet.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/ReportItem.h"

namespace budget
{

namespace
{

// The order matters: caption i labels lblCredit(i + 1), which FormCreate fills from
// sheet.lines[i].
const char* const kLineCaptions[7] = { "CREDIT NOURRITURE ELEVES AU FORFAIT",
    "CREDIT NOURRITURE ELEVES HORS FORFAIT", "CREDIT NOURRITURE COMMENSAUX",
    "CREDIT NOURRITURE REPAS VENDUS", "VERSEMENT FORFAITAIRE", "ONILAIT", "AUTRES RECETTES" };

const QString kGreen = QStringLiteral("color: green;");
const QString kRed = QStringLiteral("color: red;");

} // namespace

TfmVoirCreditNourriture::TfmVoirCreditNourriture(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : TfmVoirCreditNourriture(
        state, dm, CreditSource::Lines, QStringLiteral("fmVoirCreditNourriture"), parent)
{
}

TfmVoirCreditNourritureTALVO::TfmVoirCreditNourritureTALVO(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : TfmVoirCreditNourriture(
        state, dm, CreditSource::Total, QStringLiteral("fmVoirCreditNourritureTALVO"), parent)
{
}

// source_ is set in the initialiser list because buildWindow and FormCreate, called from the body,
// both depend on it.
TfmVoirCreditNourriture::TfmVoirCreditNourriture(stock::WorkingState& state, stock::TdmMain& dm,
    CreditSource source, const QString& objectName, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , source_(source)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("CREDIT NOURRITURE"));
    // Closing deletes the object, so it must be created with new, and a caller must not use its
    // pointer after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setHelpContext(100);
    buildWindow();
    FormCreate();
}

// Puts the caption in column 0, an optional date in column 1 and the value in column 2, and
// records the date and value labels in values_. The labels are created without a parent; the grid,
// already set on its box, gives them one. The value label is returned for callers that restyle it.
QLabel* TfmVoirCreditNourriture::value(QGridLayout* grid, int row, const QString& caption,
    const QString& name, const QString& dateName)
{
    auto* c = new QLabel(caption);
    c->setStyleSheet(QStringLiteral("color: blue;"));
    grid->addWidget(c, row, 0);
    if (!dateName.isEmpty()) {
        auto* d = new QLabel;
        d->setObjectName(dateName);
        values_.insert(dateName, d);
        grid->addWidget(d, row, 1);
    }
    auto* v = new QLabel;
    v->setObjectName(name);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    values_.insert(name, v);
    grid->addWidget(v, row, 2);
    return v;
}

void TfmVoirCreditNourriture::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("SITUATION DU CREDIT NOURRITURE"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* year = new QLabel(this);
    year->setObjectName(QStringLiteral("lblannee"));
    year->setFont(bold);
    // Registered by hand, as this label does not come from value().
    values_.insert(year->objectName(), year);
    auto* banner = new QHBoxLayout;
    banner->addWidget(title);
    banner->addStretch();
    banner->addWidget(year);
    layout->addLayout(banner);

    // Each call adds a new box under the previous ones and returns its grid, so the order of the
    // calls is the order on screen.
    auto group = [&] {
        auto* box = new QGroupBox(this);
        box->setStyleSheet(QStringLiteral("QGroupBox { color: purple; }"));
        auto* grid = new QGridLayout(box);
        layout->addWidget(box);
        return grid;
    };
    auto* days = group();
    int row = 0;
    value(days, row++, QStringLiteral("NBRE DE JOURS A LA FIN DE LA PERIODE"),
        QStringLiteral("lblNbJFinTrim"));
    value(days, row++, QStringLiteral("NBRE DE JOURS A LA DATE DU : "),
        QStringLiteral("lblNbJADate"), QStringLiteral("lblDate1"));
    // These rows exist for CreditSource::Lines alone. FormCreate repeats the test before filling
    // them, because values_ gives a null pointer for a label that was not built.
    if (source_ == CreditSource::Lines)
        for (int i = 0; i < 7; ++i)
            value(days, row++, QString::fromLatin1(kLineCaptions[i]),
                QStringLiteral("lblCredit%1").arg(i + 1));
    // The running row number closes the gap when the line credits are absent: this is row 9 with
    // the seven lines (2 to 8) and row 2 without them.
    auto* opened = value(days, row++, QStringLiteral("CREDIT NOURRITURE OUVERT (*)"),
        QStringLiteral("lblCreditOuvert"));
    opened->setFont(bold);
    opened->setStyleSheet(QStringLiteral("color: purple;"));

    // Places both the AVANCE and RETARD labels; showGap later hides one of them. These two are not
    // put in values_, so showGap finds them by object name, while the amount is registered like
    // the other values.
    auto gapRow = [&](QGridLayout* grid, int r, const QString& suffix, const QString& caption) {
        auto* advance = new QLabel(QStringLiteral("AVANCE"));
        advance->setObjectName(QStringLiteral("lblAvance") + suffix);
        advance->setStyleSheet(kGreen);
        auto* delay = new QLabel(QStringLiteral("RETARD"));
        delay->setObjectName(QStringLiteral("lblRetard") + suffix);
        delay->setStyleSheet(kRed);
        auto* labels = new QHBoxLayout;
        labels->addWidget(advance);
        labels->addWidget(delay);
        labels->addWidget(new QLabel(caption));
        labels->addStretch();
        grid->addLayout(labels, r, 0, 1, 2);
        auto* v = new QLabel;
        v->setObjectName(QStringLiteral("lblEcart") + suffix);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values_.insert(v->objectName(), v);
        grid->addWidget(v, r, 2);
    };

    auto* conso = group();
    value(conso, 0, QStringLiteral("CREDIT OUVERT A LA DATE DU :"),
        QStringLiteral("lblCreditOuvert2"), QStringLiteral("lblDate2"));
    value(conso, 1, QStringLiteral("CUMUL CONSOMMATIONS (**)  "), QStringLiteral("lblConso"));
    conso->addWidget(new QLabel(QStringLiteral(
                         "(Activité Gestion alimentaire / Sorties Alimentaires + Autres)")),
        2, 0, 1, 3);
    gapRow(conso, 3, QStringLiteral("Conso"), QStringLiteral(" / CUMUL DES CONSOMMATIONS"));

    auto* stock = group();
    value(stock, 0, QStringLiteral("STOCK INITIAL"), QStringLiteral("lblStockIni"));
    value(stock, 1, QStringLiteral("STOCK A LA DATE DU : "), QStringLiteral("lblStock"),
        QStringLiteral("lblDate3"));
    value(stock, 2, QStringLiteral("VARIATION DU STOCK"), QStringLiteral("lblVariation"));
    value(stock, 3, QStringLiteral("CUMUL DES ENTREES (**) "), QStringLiteral("lblEntrees"));
    stock->addWidget(new QLabel(QStringLiteral("(à vérifier avec R2 6011 de Dovren)")), 4, 0, 1, 3);
    gapRow(stock, 5, QStringLiteral("Entrees"), QStringLiteral(" / CUMUL DES ENTREES"));

    layout->addWidget(new QLabel(QStringLiteral("(*) hors comptes à déduire"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("(**) les entrées et les sorties saisies à une date "
                                  "ultérieure à la FCJ sont prises en compte"),
            this));

    // The parent is examined at the click and not here, since this runs during construction,
    // before the window can have been placed in a frame.
    buttons_ = addPrintButtons(
        this, layout, [this](report::Device device) { print(device); },
        [this] {
            // In the main window the frame around the window closes with it.
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                frame->close();
            else
                close();
        });
}

void TfmVoirCreditNourriture::FormCreate()
{
    setModalResult(forms::mrOk);
    values_.value(QStringLiteral("lblannee"))->setText(state_.FAnneeExercice);
    // The two queries run on separate transactions, which is why `end` below deals with both.
    db::DataSet eta(dm_.ibtEtablissement, QStringLiteral("ibdsEtablissement"));
    eta.setSelectSql(QStringLiteral("select * from etablissement, parametre"));
    db::DataSet fcj(dm_.ibtFCJ, QStringLiteral("ibdsFCJ"));
    fcj.setSelectSql(QStringLiteral("select * from fcj where fcj_date =:datetravail"));
    // Rolls back whichever of the two transactions is active, so it suits every exit, including
    // the one where the second was never started. It must come after the last field is read.
    auto end = [this] {
        for (db::Transaction* t : { &dm_.ibtEtablissement, &dm_.ibtFCJ })
            if (t->active())
                t->rollback();
    };
    if (!stock::OuvreTable(eta)) {
        setModalResult(forms::mrAbort);
        end();
        return;
    }
    fcj.setParam(QStringLiteral("datetravail"),
        QDateTime(core::parseDate(state_.FDateTravail).value_or(QDate()), QTime(0, 0)));
    // A working date without a daily sheet counts as a failure, just like a query that does not
    // open: the result is Abort and the value labels stay blank, except the year.
    if (!stock::OuvreTable(fcj, true) || fcj.isEmpty()) {
        setModalResult(forms::mrAbort);
        end();
        return;
    }

    // The initial stock comes from the establishment and not from the daily sheet, so it is passed
    // in separately.
    const FoodCreditSheet sheet
        = readFoodCreditSheet(fcj, eta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble());
    const FoodCredit f = foodCredit(sheet, source_, true);
    // Kept for print(), which needs the date of the sheet after the dataset is gone.
    dateFcj_ = fcj.value(QStringLiteral("FCJ_DATE")).toDateTime().date();
    const int decimals = state_.FNbDecimales;
    // The name must be one registered by buildWindow, because the label found is used without a
    // null test.
    auto show = [&](const char* name, const QString& text) {
        values_.value(QString::fromLatin1(name))->setText(text);
    };
    auto money = [&](const char* name, double v) { show(name, core::formatNumber(v, decimals)); };
    for (const char* name : { "lblDate1", "lblDate2", "lblDate3" })
        show(name, core::formatDate(dateFcj_));
    show("lblNbJFinTrim", fcj.value(QStringLiteral("FCJ_NBJFINTRIM")).toString());
    show("lblNbJADate", fcj.value(QStringLiteral("FCJ_NBJADATE")).toString());
    if (source_ == CreditSource::Lines)
        for (int i = 0; i < 7; ++i)
            values_.value(QStringLiteral("lblCredit%1").arg(i + 1))
                ->setText(core::formatNumber(sheet.lines[size_t(i)], decimals));
    money("lblCreditOuvert", f.credit);
    // The same credit appears twice: as the result of the first box and as the starting amount
    // that the second compares with consumption.
    money("lblCreditOuvert2", f.credit);
    money("lblConso", sheet.conso);
    money("lblStockIni", sheet.stockInitial);
    money("lblStock", sheet.stock);
    money("lblVariation", f.stockVariation);
    money("lblEntrees", f.entries);
    showGap(QStringLiteral("Conso"), f.consumption);
    showGap(QStringLiteral("Entrees"), f.entriesGap);
    end();
}

// Shows exactly one of the two words and gives the amount the matching colour, green for an
// advance and red for a delay. The sign is thus carried by the word and the colour as well as by
// the text.
void TfmVoirCreditNourriture::showGap(const QString& suffix, const CreditGap& g)
{
    findChild<QLabel*>(QStringLiteral("lblAvance") + suffix)->setVisible(g.advance());
    findChild<QLabel*>(QStringLiteral("lblRetard") + suffix)->setVisible(!g.advance());
    QLabel* v = values_.value(QStringLiteral("lblEcart") + suffix);
    v->setText(core::formatNumber(g.shown(), state_.FNbDecimales));
    v->setStyleSheet(g.advance() ? kGreen : kRed);
}

// An unregistered name gives an empty string, as does a label that was never filled. The AVANCE
// and RETARD labels are not covered, being absent from values_.
QString TfmVoirCreditNourriture::shown(const QString& name) const
{
    const QLabel* l = values_.value(name);
    return l ? l->text() : QString();
}

void TfmVoirCreditNourriture::print(report::Device device)
{
    lastOutcome_ = {};
    // The date of the sheet goes into the shared working state before the holder is created from
    // that state.
    state_.FDateCN = dateFcj_;
    stock::resetEditionImprimee(state_);
    TrbCreditNourriture holder(state_, dm_);
    if (holder.modalResult() == forms::mrOk)
        lastOutcome_ = stock::printEdition(holder.report(source_), device, state_, this);
    // Runs on both paths, and after printing, because the report belongs to the holder.
    holder.annule();
}

} // namespace budget
