/*
 * Runs the supplier sheet dialog, for several ticked suppliers or for a single one. fillSuppliers
 * loads the tick list and the two combos, and the edition row decides which group is shown and how
 * the list is sorted. checkRequest validates the period and the chosen movements, then runEdition
 * gathers the choices into one SupplierSheetChoice for the report. The printed ids and the sheet
 * total are kept together until writeMarks records both in the confirmation's save.
 */
#include "editions/sheets/TfmVoirFicheFournisseur.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editions/sheets/SheetWrites.h"
#include "editions/sheets/TfmvoirFicheFournisseurMouvement.h"
#include "editions/sheets/TrbFicheFournisseur.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

// Each further digit takes away two blanks, which evens out the labels where a blank is half as
// wide as a digit. Five digits would give 9 - 10 = -1, and qMax raises it to 1 so that number and
// label stay apart.
QString TfmVoirFicheFournisseur::supplierItem(int id, const QString& label)
{
    const QString number = QString::number(id);
    // 7, 5, 3 or 1 blanks after a number of 1 to 4 digits.
    return number + QString(qMax(9 - 2 * int(number.size()), 1), QLatin1Char(' ')) + label;
}

TfmVoirFicheFournisseur::TfmVoirFicheFournisseur(WorkingState& state, TdmMain& dm, QWidget* parent)
    : SheetViewer(state, dm, QStringLiteral("fmVoirFicheFournisseur"),
        QStringLiteral("Fiche Fournisseur"), QStringLiteral("Saut de page à rupture fournisseur"),
        parent)
{
    setHelpContext(73);
    grpselectfou = new QGroupBox(QStringLiteral("Sélection du ou des fournisseurs"), this);
    grpselectfou->setObjectName(QStringLiteral("grpselectfou"));
    auto* multi = new QVBoxLayout(grpselectfou);
    chklstListeFou = new QListWidget(grpselectfou);
    chklstListeFou->setObjectName(QStringLiteral("chklstListeFou"));
    multi->addWidget(chklstListeFou);
    auto* row = new QHBoxLayout;
    btnTous = new QPushButton(QStringLiteral("&Tous"), grpselectfou);
    btnTous->setObjectName(QStringLiteral("btnTous"));
    btnAucun = new QPushButton(QStringLiteral("A&ucun"), grpselectfou);
    btnAucun->setObjectName(QStringLiteral("btnAucun"));
    lblnbfou = namedLabel(grpselectfou, "lblnbfou", QStringLiteral("0"));
    row->addWidget(btnTous);
    row->addWidget(btnAucun);
    row->addWidget(lblnbfou);
    row->addWidget(namedLabel(grpselectfou, "lblselectionnes", QStringLiteral("sélectionnés")));
    multi->addLayout(row);
    options()->addWidget(grpselectfou);
    Grpselectfou2 = new QGroupBox(QStringLiteral("Sélection du ou des fournisseurs"), this);
    Grpselectfou2->setObjectName(QStringLiteral("Grpselectfou2"));
    auto* one = new QHBoxLayout(Grpselectfou2);
    one->addWidget(namedLabel(Grpselectfou2, "lblFournisseur", QStringLiteral("Fournisseur")));
    RxDBCmbCodeFou = new QComboBox(Grpselectfou2);
    RxDBCmbCodeFou->setObjectName(QStringLiteral("RxDBCmbCodeFou"));
    RxDBCmbLibelleFou = new QComboBox(Grpselectfou2);
    RxDBCmbLibelleFou->setObjectName(QStringLiteral("RxDBCmbLibelleFou"));
    one->addWidget(RxDBCmbCodeFou);
    one->addWidget(RxDBCmbLibelleFou, 1);
    btnSelmvt = new QPushButton(QStringLiteral("Sélection mouvements"), Grpselectfou2);
    btnSelmvt->setObjectName(QStringLiteral("btnSelmvt"));
    // Without this, Qt could make the button the dialog's default while it has the focus, and
    // Enter would open the movement selection.
    btnSelmvt->setAutoDefault(false);
    one->addWidget(btnSelmvt);
    options()->addWidget(Grpselectfou2);
    Grpselectfou2->hide();

    // Connected before setEditions fills the list, so a later change of row switches the groups
    // and reloads the suppliers.
    on(lstListeeditions, &QListWidget::currentRowChanged,
        &TfmVoirFicheFournisseur::lstListeeditionsClick);
    on(btnSelmvt, &QPushButton::clicked, &TfmVoirFicheFournisseur::btnSelmvtClick);
    on(btnTous, &QPushButton::clicked, [this] { tick(true); });
    on(btnAucun, &QPushButton::clicked, [this] { tick(false); });
    // Covers boxes ticked by hand; the two buttons go through tick.
    on(chklstListeFou, &QListWidget::itemChanged, &TfmVoirFicheFournisseur::countTicked);
    // activated reports the user's choice only, so followPick can move the other combo without
    // starting a loop. The start date is proposed again because it depends on the supplier.
    on(RxDBCmbCodeFou, &QComboBox::activated, [this] {
        followPick(RxDBCmbCodeFou, RxDBCmbLibelleFou);
        affichagedate();
    });
    on(RxDBCmbLibelleFou, &QComboBox::activated, [this] {
        followPick(RxDBCmbLibelleFou, RxDBCmbCodeFou);
        affichagedate();
    });

    setModalResult(forms::mrOk);
    resetEditionImprimee(state_);
    setEditions({ QStringLiteral("Sélection multiple fournisseurs avec tri sur raison sociale"),
        QStringLiteral("Sélection multiple fournisseurs avec tri sur code fournisseur"),
        QStringLiteral("1 seule fiche fournisseur") });
    // Sorted by name, in line with the first edition of the list.
    fillSuppliers(false);
    // In the food domain this proposes no start date. One is proposed when the user clicks the new
    // sheet button or picks a supplier while a new sheet is selected.
    prepareOptions();
    // Movements are chosen for a new sheet of the food domain only.
    btnSelmvt->setVisible(globale::domaineAlimentaire());
}

// Reloads everything from the database, so earlier ticks are lost and the single supplier goes
// back to the first by name. byNumber affects the tick list alone.
void TfmVoirFicheFournisseur::fillSuppliers(bool byNumber)
{
    const QString byId
        = QStringLiteral("select fou_id, fou_libelle from fournisseur order by fou_id");
    const QString byName = QStringLiteral(
        "select fou_id, fou_libelle from fournisseur order by fou_libelle collate PXW_INTL");
    // Filling the list sets check states, which would otherwise run countTicked for row after row.
    // The signals stay blocked until the method returns, so the count is made explicitly at the
    // end.
    const QSignalBlocker quiet(chklstListeFou);
    chklstListeFou->clear();
    RxDBCmbCodeFou->clear();
    RxDBCmbLibelleFou->clear();
    try {
        // Wraps the read so that the three fillings below receive a plain number and label.
        auto each
            = [this](const QString& sql, const std::function<void(int, const QString&)>& row) {
                  db::readEachRow(dm_.STOCKDatabase, sql, {},
                      [&](const db::Query& q) { row(q.field(0).toInt(), q.field(1).toString()); });
              };
        // Suppliers whose number has five digits or more are not offered in the list.
        each(byNumber ? byId : byName, [this](int id, const QString& label) {
            // With this limit, 9999 is listed and 10000 is not. The two combos have no such limit,
            // so supplier 10000 can still be printed as a single sheet.
            if (id >= 10000)
                return;
            auto* item = new QListWidgetItem(supplierItem(id, label), chklstListeFou);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // The number is stored apart from the text, so runEdition need not parse it out of the
            // padded label.
            item->setData(Qt::UserRole, id);
        });
        // The number combo follows the numbers and the name combo the names, whichever order the
        // tick list uses. Both store the id, which identifies a supplier across the different
        // rows.
        each(byId,
            [this](int id, const QString&) { RxDBCmbCodeFou->addItem(QString::number(id), id); });
        each(byName,
            [this](int id, const QString& label) { RxDBCmbLibelleFou->addItem(label, id); });
    } catch (const db::Error&) {
        forms::information(QStringLiteral("Problème lors de l'ouverture de la table ibdsFou"));
        // Marks the dialog as failed; the return leaves out the selection of a first supplier,
        // which may not have been loaded.
        setModalResult(forms::mrAbort);
        return;
    }
    // The first supplier by name is the current one.
    RxDBCmbLibelleFou->setCurrentIndex(0);
    followPick(RxDBCmbLibelleFou, RxDBCmbCodeFou);
    countTicked();
}

void TfmVoirFicheFournisseur::lstListeeditionsClick()
{
    const bool one = edition() == 2;
    Grpselectfou2->setVisible(one);
    grpselectfou->setVisible(!one);
    chkSaut->setVisible(!one);
    // Row 0 sorts by name and row 1 by number. Moving to the single sheet reloads nothing, so the
    // ticks survive until a multiple edition is chosen again.
    if (!one)
        fillSuppliers(edition() == 1);
}

void TfmVoirFicheFournisseur::tick(bool all)
{
    for (int i = 0; i < chklstListeFou->count(); ++i)
        chklstListeFou->item(i)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    // Changed boxes already update the count through itemChanged; this call settles the label even
    // if no box changed.
    countTicked();
}

void TfmVoirFicheFournisseur::countTicked()
{
    int ticked = 0;
    for (int i = 0; i < chklstListeFou->count(); ++i)
        ticked += chklstListeFou->item(i)->checkState() == Qt::Checked ? 1 : 0;
    lblnbfou->setText(QString::number(ticked));
}

int TfmVoirFicheFournisseur::supplier() const
{
    // Gives 0 when the combo is empty.
    return RxDBCmbLibelleFou->currentData().toInt();
}

void TfmVoirFicheFournisseur::affichagedate()
{
    // A re-edition keeps the start as the user entered it.
    if (!newSheet())
        return;
    // The first movement not yet on a supplier sheet (of the supplier, for one sheet).
    const bool one = edition() == 2;
    db::Query::Params params;
    if (one)
        params.emplace_back(QStringLiteral("fou"), supplier());
    // Movements without a supplier cannot appear on such a sheet, so they must not pull the start
    // date back. If nothing is waiting, min gives null and the date field keeps what it holds.
    const db::Value first = db::firstValue(dm_.STOCKDatabase,
        QStringLiteral("select min(mvt_date) from mouvement where mvt_edffou = 'N' "
                       "and fou_id is not null")
            + (one ? QStringLiteral(" and fou_id = :fou") : QString()),
        params);
    if (!first.isNull())
        mskDateDebut->setDate(first.toDate());
}

void TfmVoirFicheFournisseur::btnSelmvtClick()
{
    // Also guarantees that both dates exist before they are dereferenced for the picker.
    if (!periodAccepted())
        return;
    // The picker works on the supplier and period as they stand at this moment. movementChoice_
    // and chosenMovements_ go with it, and checkRequest and runEdition read the same two members.
    TfmvoirFicheFournisseurMouvement picker(state_, dm_, supplier(),
        RxDBCmbLibelleFou->currentText(), *start(), *end(), newSheet(), movementChoice_,
        chosenMovements_, this);
    picker.showModal();
}

bool TfmVoirFicheFournisseur::checkRequest()
{
    // Applies to the single sheet alone. An empty list is refused only if movementChoice_ is set;
    // without it, an empty list is no obstacle.
    if (edition() == 2 && movementChoice_ && chosenMovements_.empty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_009")));
        return false;
    }
    if (!fieldsValid() || !periodAccepted())
        return false;
    // Before a re-edition: movements of the period with a supplier (the one of a single
    // sheet; any for the others) not yet on a supplier sheet.
    const bool one = edition() == 2;
    db::Query::Params params { { QStringLiteral("debut"), *start() },
        { QStringLiteral("fin"), *end() } };
    if (one)
        params.emplace_back(QStringLiteral("fou"), supplier());
    // Only the existence of a row matters, so the callback does nothing. Both days that bound the
    // period are included.
    const bool unprinted = db::readFirstRow(dm_.STOCKDatabase,
        QStringLiteral("select mvt_id from mouvement where mvt_edffou = 'N' and fou_id is not null "
                       "and mvt_date >= :debut and mvt_date <= :fin")
            + (one ? QStringLiteral(" and fou_id = :fou") : QString()),
        params, [](const db::Query&) {});
    // For a new sheet the result is true whatever was found, since those movements are the ones it
    // prints.
    return reeditionGoesOn(unprinted, QStringLiteral("FICHE FOURNISSEUR"));
}

void TfmVoirFicheFournisseur::runEdition(report::Device device)
{
    // Ids and total are reset together. If the report cannot be prepared, a stale total can then
    // not be moved in the establishment's figures.
    printed_.clear();
    sheetTotal_ = 0;
    SupplierSheetChoice c;
    c.edition = edition();
    // Safe to dereference only after checkRequest has accepted the period.
    c.start = *start();
    c.end = *end();
    c.newSheet = newSheet();
    c.pageBreak = chkSaut->isChecked();
    c.supplier = supplier();
    c.movementChoice = movementChoice_;
    c.movements = chosenMovements_;
    // Ids are collected in the order of the list, by name or by number. The ticks are read for a
    // single sheet too, where c.edition tells the report which choice applies.
    for (int i = 0; i < chklstListeFou->count(); ++i)
        if (chklstListeFou->item(i)->checkState() == Qt::Checked)
            c.suppliers.push_back(chklstListeFou->item(i)->data(Qt::UserRole).toInt());
    // Compares with the suppliers listed: 12 ticked out of 12 gives true, 11 gives false.
    c.allTicked = int(c.suppliers.size()) == chklstListeFou->count();
    TrbFicheFournisseur holder(state_, dm_, c);
    if (holder.modalResult() == forms::mrOk) {
        printEdition(holder.report(), device, state_, this);
        // Ids and total come from the same holder, so the marks and the figures describe the same
        // sheet. Both are copied before the holder is closed.
        printed_ = holder.movements();
        sheetTotal_ = holder.sheetTotal();
    }
    holder.annule();
}

QString TfmVoirFicheFournisseur::confirmCaption() const
{
    return QStringLiteral("EDITION DE LA FICHE FOURNISSEUR");
}

QString TfmVoirFicheFournisseur::confirmQuestion() const
{
    return QStringLiteral("L'EDITION DE LA FICHE FOURNISSEUR EST-ELLE CORRECTE ?");
}

void TfmVoirFicheFournisseur::writeMarks(db::Save& save)
{
    // Passing both in one call keeps the movement marks and the establishment's totals in the same
    // save.
    confirmSupplierSheet(save, printed_, sheetTotal_);
}

void TfmVoirFicheFournisseur::FormClose()
{
    AnnuleTransactions(dm_);
}

} // namespace stock
