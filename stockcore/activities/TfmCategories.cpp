/*
 * Edits three groups of diner categories in one dialog: a fixed list of pupil categories ticked
 * when at a flat rate, and two grids whose rows the user adds and deletes. Opening loads the rows
 * into datasets. Edits are posted there without reaching the database, while nouveaux_ and
 * supprimes_ remember which codes were created or deleted. The two grids share their code through
 * a Famille descriptor, so a rule changed in ajouter, supprimer or verifierLibelles applies to
 * both. OK checks the labels, copies the ticks into the category rows, then renumbers and writes
 * everything in one save. Each way out goes through annule, which ends the transactions and closes
 * the datasets.
 */
#include "stockcore/activities/TfmCategories.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/activities/ActivityWrites.h"
#include "stockcore/activities/HeadcountWrites.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The texts run parallel to kCodesEleves: item i stands for code i of that array. Item 3, for
// example, is "Catégorie 23" and kCodesEleves[3] is 23. An entry added, removed or moved here
// needs the same change there, since ticks are read and written by position alone.
const char* const kItemsEleves[] = {
    "Catégorie   2 : DEMI-PENSION",
    "Catégorie 21 : DEMI-PENSION 1J ",
    "Catégorie 22 : DEMI-PENSION 2J",
    "Catégorie 23 : DEMI-PENSION 3J",
    "Catégorie 24 : DEMI-PENSION 4J",
    "Catégorie 25 : DEMI-PENSION 5J",
    "Catégorie 26 : DEMI-PENSION 6J",
    "Catégorie   3 : INTERNE",
    "Catégorie   4 : INTERNE-EXTERNE",
    "Catégorie   7 : DEMI-INTERNE",
    "Catégorie   8 : INTERNE WE",
};

// One row with a non-zero midday or evening figure is enough to count as use. A null figure does
// not match, because in SQL null <> 0 is not true.
const QString kEnUtilisation
    = QStringLiteral("select * from effectif where cat_code=:cat and eff_TYPE='J' and "
                     "(eff_nbrmidi <> 0 or eff_nbrsoir <> 0)");

// A label is typed in capitals: a to z become A to Z, and "ß", "à" to "ï" are refused.
std::optional<QChar> toucheLibelle(const forms::KeyContext& k)
{
    // Works on the UTF-16 code: 'c' is 99, so 99 - 97 + 65 gives 67, which is 'C'. Returning
    // nothing refuses the key, and whatever is neither converted nor refused passes unchanged.
    const ushort c = k.key.unicode();
    if (c >= 'a' && c <= 'z')
        return QChar(c - 'a' + 'A');
    if (c >= 223 && c <= 239)
        return std::nullopt;
    return k.key;
}

// Rows are added only through "+": the Insert key does nothing in the grids.
class SansInsertion : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning true stops the event before the grid sees it. Other keys and events return
        // false and go on to the grid as usual.
        return event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert;
    }
};

// Labels compare as the database compares them: trailing blanks do not count.
QString libelleCompare(const db::Value& v)
{
    // Only blanks at the end are dropped: "PROFS  " equals "PROFS", but " PROFS" stays different.
    // Nulls are left out by the caller, so two rows without a label are not taken for duplicates.
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

// The order is that of the list's items, not numeric order: 3 comes after 26. FormCreate turns a
// code into a row through its position here, and btnOKClick does the reverse.
const std::array<int, 11> TfmCategories::kCodesEleves = { 2, 21, 22, 23, 24, 25, 26, 3, 4, 7, 8 };

// Members are built in the order the class declares them, so ibteffmodif has to stay declared
// before ibdseffmodif, which works in it, and ibdsCatSup before dsCatSup_, which refers to it.
TfmCategories::TfmCategories(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , ibdsCatSup(dm.ibtCat, QStringLiteral("ibdsCatSup"))
    , ibteffmodif(
          dm.STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibteffmodif"))
    , ibdseffmodif(ibteffmodif, QStringLiteral("ibdseffmodif"))
    , state_(state)
    , dm_(dm)
    , dsCat_(dm.ibdsCat, QStringLiteral("dsCat"))
    , dsCatSup_(ibdsCatSup, QStringLiteral("dsCatSup"))
{
    setObjectName(QStringLiteral("fmCategories"));
    setWindowTitle(QStringLiteral("Gestion des catégories"));
    setHelpContext(122);
    // The filter on cat_type matches the type that sup() gives to new rows, so a row added here
    // comes back in the same list at the next opening. CAT_CODE is the key by which the held
    // changes find their rows in CATEGORIE.
    ibdsCatSup.setSelectSql(
        QStringLiteral("select * from categorie where cat_type = '4' order by cat_libelle"));
    ibdsCatSup.setUpdateTable(QStringLiteral("CATEGORIE"), { QStringLiteral("CAT_CODE") });

    auto* layout = new QVBoxLayout(this);
    pcCategories = new QTabWidget(this);
    pcCategories->setObjectName(QStringLiteral("pcCategories"));
    forms::showWholeTabs(pcCategories);
    layout->addWidget(pcCategories);

    // Pupils of the fixed list: those at a flat rate are ticked.
    tshtEleves = new QWidget;
    tshtEleves->setObjectName(QStringLiteral("tshtEleves"));
    {
        auto* page = new QVBoxLayout(tshtEleves);
        auto* group
            = new QGroupBox(QStringLiteral("Choix des Catégories élèves au FORFAIT"), tshtEleves);
        auto* groupLayout = new QVBoxLayout(group);
        chklstListeEleves = new QListWidget(group);
        chklstListeEleves->setObjectName(QStringLiteral("chklstListeEleves"));
        for (const char* text : kItemsEleves) {
            auto* item = new QListWidgetItem(QString::fromUtf8(text), chklstListeEleves);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
        }
        groupLayout->addWidget(chklstListeEleves);
        auto* buttons = new QHBoxLayout;
        btnTous = forms::namedButton(group, "btnTous", QStringLiteral("&Tous"));
        btnAucun = forms::namedButton(group, "btnAucun", QStringLiteral("A&ucun"));
        buttons->addWidget(btnTous);
        buttons->addWidget(btnAucun);
        groupLayout->addLayout(buttons);
        page->addWidget(group);
    }

    // The two families the user creates: a grid each, with its "+" and "-" and pop-up menu.
    auto famille = [this](QWidget*& page, const char* pageName, const QString& title,
                       forms::EditGrid*& grid, const char* gridName, forms::DataSource* source,
                       const forms::GridColumn& second, QPushButton*& plus, const char* plusName,
                       const QString& plusHint, QPushButton*& minus, const char* minusName,
                       const QString& minusHint, QMenu*& menu, const char* menuName) {
        // The page, grid, buttons and menu are passed as references to the pointer members, so
        // this call is what fills them in. They hold nothing usable before it, which is why the
        // signals are connected further down.
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(pageName));
        auto* pageLayout = new QVBoxLayout(page);
        auto* group = new QGroupBox(title, page);
        auto* row = new QHBoxLayout(group);
        grid = new forms::EditGrid(group);
        grid->setObjectName(QString::fromLatin1(gridName));
        forms::GridColumn libelle(QStringLiteral("CAT_LIBELLE"), QStringLiteral("CATEGORIE"), 150);
        libelle.keyRule = toucheLibelle;
        libelle.maxLength = 15;
        grid->setDataSource(source, { libelle, second });
        // The filter has the grid as its parent, so Qt deletes it together with the grid.
        grid->installEventFilter(new SansInsertion(grid));
        row->addWidget(grid, 1);
        auto* buttons = new QVBoxLayout;
        plus = new QPushButton(QStringLiteral("+"), group);
        plus->setObjectName(QString::fromLatin1(plusName));
        plus->setToolTip(plusHint);
        minus = new QPushButton(QStringLiteral("-"), group);
        minus->setObjectName(QString::fromLatin1(minusName));
        minus->setToolTip(minusHint);
        buttons->addWidget(plus);
        buttons->addWidget(minus);
        buttons->addStretch();
        row->addLayout(buttons);
        pageLayout->addWidget(group);
        menu = forms::gridPopupMenu(this, grid, menuName);
        QAction* add = menu->addAction(QStringLiteral("&Ajouter"));
        QAction* remove = menu->addAction(QStringLiteral("&Supprimer"));
        // The menu entries click the buttons instead of calling the handlers, so both ways of
        // adding or deleting follow the same path.
        connect(add, &QAction::triggered, plus, &QPushButton::click);
        connect(remove, &QAction::triggered, minus, &QPushButton::click);
    };
    // The second column is all that differs between the two grids: O or N for CAT_ONILAIT on the
    // free categories, F or T for CAT_REGIME on the higher-studies ones. The column a grid does
    // not show keeps the default set in ajouter, N or T.
    forms::GridColumn onilait(QStringLiteral("CAT_ONILAIT"), QStringLiteral("ONILAIT"), 60);
    onilait.pickList = { QStringLiteral("O"), QStringLiteral("N") };
    famille(tshtLibres, "tshtLibres", QStringLiteral("Saisie des catégories libres"), tsdbgrdLibres,
        "tsdbgrdLibres", &dsCat_, onilait, btnAjouter, "btnAjouter",
        QStringLiteral("Créer une catégorie libre"), btnSupprimer, "btnSupprimer",
        QStringLiteral("Supprimer une catégorie libre"), mnuCatlibre, "mnuCatlibre");
    forms::GridColumn regime(QStringLiteral("CAT_REGIME"), QStringLiteral("Forfait/Ticket"), 90);
    regime.pickList = { QStringLiteral("F"), QStringLiteral("T") };
    famille(tshtEnsSup, "tshtEnsSup",
        QStringLiteral("Saisie des catégories de l'enseignement supérieur"), tsdbgrdsup,
        "tsdbgrdsup", &dsCatSup_, regime, btnAjouterSup, "btnAjouterSup",
        QStringLiteral("Créer une catégorie Ens. Sup."), btnSupprimerSup, "btnSupprimerSup",
        QStringLiteral("Supprimer une catégorie Ens. Sup."), mnuCatSup, "mnuCatSup");

    pcCategories->addTab(tshtEleves, QStringLiteral("Catégories élèves "));
    pcCategories->addTab(tshtLibres, QStringLiteral("Catégories libres "));
    pcCategories->addTab(tshtEnsSup, QStringLiteral("Catégories Ens. Sup. "));

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    // Connected once the pages and list items exist, because adding the first tab already emits
    // currentChanged and setting the items up could emit itemChanged.
    on(btnOK, &QPushButton::clicked, &TfmCategories::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmCategories::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmCategories::btnAideClick);
    on(btnTous, &QPushButton::clicked, &TfmCategories::btnTousClick);
    on(btnAucun, &QPushButton::clicked, &TfmCategories::btnAucunClick);
    on(btnAjouter, &QPushButton::clicked, &TfmCategories::btnAjouterClick);
    on(btnSupprimer, &QPushButton::clicked, &TfmCategories::btnSupprimerClick);
    on(btnAjouterSup, &QPushButton::clicked, &TfmCategories::btnAjouterSupClick);
    on(btnSupprimerSup, &QPushButton::clicked, &TfmCategories::btnSupprimerSupClick);
    on(chklstListeEleves, &QListWidget::itemChanged,
        [this](QListWidgetItem* item) { chklstListeElevesClickCheck(item); });
    on(tsdbgrdLibres, &forms::EditGrid::exited, &TfmCategories::tsdbgrdLibresExit);
    on(tsdbgrdsup, &forms::EditGrid::exited, &TfmCategories::tsdbgrdsupExit);
    on(pcCategories, &QTabWidget::currentChanged, [this](int index) { pcCategoriesChange(index); });

    FormCreate();
}

TfmCategories::~TfmCategories() = default;

// The descriptor is built afresh at each call and only points at the dataset, grid and button, so
// copies of it all act on the same objects.
TfmCategories::Famille TfmCategories::libres()
{
    return { &dm_.ibdsCat, tsdbgrdLibres, btnSupprimer, QStringLiteral("2") };
}

TfmCategories::Famille TfmCategories::sup()
{
    return { &ibdsCatSup, tsdbgrdsup, btnSupprimerSup, QStringLiteral("4") };
}

void TfmCategories::FormCreate()
{
    setModalResult(forms::mrOk);
    // setCheckState emits itemChanged, which would run the in-use test for each item as it is
    // loaded. checking_ turns that handler off, and must be set back to false on each path out,
    // including the early return.
    checking_ = true;
    for (int i = 0; i < chklstListeEleves->count(); ++i)
        chklstListeEleves->item(i)->setCheckState(Qt::Unchecked);

    db::DataSet& categories = dm_.ibdsCategorie;
    categories.setSelectSql(QStringLiteral("select * from categorie"));
    if (!OuvreTable(categories, true)) {
        checking_ = false;
        setModalResult(forms::mrAbort);
        return;
    }
    // Ticks the items whose stored regime is F. Code 23 is found at index 3 of kCodesEleves, so
    // item 3 is ticked; codes outside the fixed list are passed over.
    for (int r = 0; r < categories.recordCount(); ++r) {
        const int code = categories.valueAt(r, QStringLiteral("CAT_CODE")).toInt();
        const auto it = std::find(kCodesEleves.begin(), kCodesEleves.end(), code);
        if (it != kCodesEleves.end()
            && categories.valueAt(r, QStringLiteral("CAT_REGIME")).toString() == QLatin1String("F"))
            chklstListeEleves->item(int(it - kCodesEleves.begin()))->setCheckState(Qt::Checked);
    }
    checking_ = false;

    // ibdsCat belongs to the data module, so this statement would stay in place for its other
    // users. The failure path below and FormClose both put the design statement back.
    dm_.ibdsCat.setSelectSql(
        QStringLiteral("select * from categorie where cat_type = '2' order by cat_libelle"));
    if (!OuvreTable(dm_.ibdsCat, true) || !OuvreTable(ibdsCatSup, true)) {
        setModalResult(forms::mrAbort);
        annule();
        dm_.ibdsCat.restoreDesignSql();
        return;
    }
    pcCategories->setCurrentWidget(tshtEleves);
}

// The answer has three states, and callers must test for the empty one before reading the value.
// When the headcounts can be read, an empty result set means the category is free.
std::optional<bool> TfmCategories::testsupp(int code)
{
    ibdseffmodif.setSelectSql(kEnUtilisation);
    ibdseffmodif.setParam(QStringLiteral("cat"), code);
    std::optional<bool> libre;
    if (OuvreTable(ibdseffmodif, true))
        libre = ibdseffmodif.isEmpty();
    // Each test reads the headcounts afresh.
    db::rollbackQuietly(ibteffmodif);
    return libre;
}

void TfmCategories::chklstListeElevesClickCheck(QListWidgetItem* item)
{
    // Ticking needs no test; only a tick taken away does. By the time this runs the item has
    // already changed, so a refusal has to put the tick back.
    if (checking_ || item->checkState() == Qt::Checked)
        return;
    const int code = kCodesEleves[size_t(chklstListeEleves->row(item))];
    const auto libre = testsupp(code);
    if (libre && !*libre) {
        forms::showMessage(TexteMessage(QStringLiteral("CAT_006")));
        // Restoring the tick emits itemChanged again, and checking_ keeps that second call from
        // doing anything.
        checking_ = true;
        item->setCheckState(Qt::Checked);
        checking_ = false;
    }
}

void TfmCategories::btnTousClick()
{
    checking_ = true;
    for (int i = 0; i < chklstListeEleves->count(); ++i)
        chklstListeEleves->item(i)->setCheckState(Qt::Checked);
    checking_ = false;
}

// All or nothing: the eleven codes are tested first, whether ticked or not, and a single one in
// use leaves the whole list as it was. A failed read also ends the method before any item changes.
void TfmCategories::btnAucunClick()
{
    bool enUtilisation = false;
    for (int code : kCodesEleves) {
        const auto libre = testsupp(code);
        if (!libre)
            return;
        enUtilisation = enUtilisation || !*libre;
    }
    if (enUtilisation) {
        forms::showMessage(TexteMessage(QStringLiteral("CAT_007")));
        return;
    }
    // The codes have just been tested, so checking_ spares a second test, with its query, for each
    // item.
    checking_ = true;
    for (int i = 0; i < chklstListeEleves->count(); ++i)
        chklstListeEleves->item(i)->setCheckState(Qt::Unchecked);
    checking_ = false;
}

void TfmCategories::ajouter(const Famille& f)
{
    if (!f.ds->active())
        return;
    // The highest code stored, or created here and not saved yet.
    db::Query highest(dm_.ibTransaction1, QStringLiteral("select max(cat_code) from categorie"),
        QStringLiteral("ibqrycatMax"));
    if (!OuvreQuery(highest))
        return;
    // Codes created in either grid count, since both families write to the same table. With 40 the
    // highest stored and 41 and 42 already created here, the new row gets 43. The number is
    // provisional, as renumeroter may replace it when saving.
    int code = highest.field(0).toInt();
    highest.close();
    if (dm_.ibTransaction1.active())
        dm_.ibTransaction1.rollback();
    for (int c : std::as_const(nouveaux_))
        code = std::max(code, c);
    ++code;

    // A row still being typed is posted before append, so that its text is kept and the dataset is
    // back in browse state.
    f.grid->endEdit();
    if (f.ds->state() != db::DataSetState::Browse)
        f.ds->post();
    f.ds->append();
    f.ds->setValue(QStringLiteral("CAT_CODE"), code);
    f.ds->setValue(QStringLiteral("CAT_TYPE"), f.type);
    f.ds->setValue(QStringLiteral("CAT_REGIME"), QStringLiteral("T"));
    f.ds->setValue(QStringLiteral("CAT_ONILAIT"), QStringLiteral("N"));
    f.ds->post();
    nouveaux_.insert(code);
    f.grid->setFocus();
    f.grid->setCurrentCell(1, f.ds->recNo() + 1);
}

void TfmCategories::supprimer(const Famille& f)
{
    if (!f.ds->active() || f.ds->isEmpty())
        return;
    // Unlike ajouter, this drops the unfinished edit instead of posting it. Cancelling a row that
    // was being inserted can leave the list empty, hence the second isEmpty test.
    f.grid->endEdit();
    if (f.ds->state() != db::DataSetState::Browse)
        f.ds->cancel();
    if (f.ds->isEmpty())
        return;
    const int code = f.ds->value(QStringLiteral("CAT_CODE")).toInt();
    // A category created in this dialog has no stored headcounts, so it needs no in-use test.
    // Taking its code out of nouveaux_ keeps the save from creating headcounts for a category that
    // is gone.
    if (nouveaux_.contains(code)) {
        f.ds->deleteRecord();
        nouveaux_.remove(code);
        return;
    }
    const auto libre = testsupp(code);
    if (!libre)
        return;
    if (!*libre) {
        forms::showMessage(TexteMessage(QStringLiteral("CAT_005")));
        return;
    }
    // Its headcount rows go with it when OK saves.
    f.ds->deleteRecord();
    supprimes_.insert(code);
}

void TfmCategories::btnAjouterClick()
{
    ajouter(libres());
}
void TfmCategories::btnSupprimerClick()
{
    supprimer(libres());
}
void TfmCategories::btnAjouterSupClick()
{
    ajouter(sup());
}
void TfmCategories::btnSupprimerSupClick()
{
    supprimer(sup());
}

// Posts the row being typed, then stops at the first label that is empty or only blanks, moves to
// that row and gives the grid the focus. A closed dataset counts as correct, there being nothing
// to check.
bool TfmCategories::verifierLibelles(const Famille& f)
{
    if (!f.ds->active())
        return true;
    f.grid->endEdit();
    if (f.ds->state() != db::DataSetState::Browse)
        f.ds->post();
    for (int r = 0; r < f.ds->recordCount(); ++r) {
        if (f.ds->valueAt(r, QStringLiteral("CAT_LIBELLE")).toString().trimmed().isEmpty()) {
            f.ds->moveTo(r);
            forms::showMessage(TexteMessage(QStringLiteral("CAT_001")));
            f.grid->setFocus();
            return false;
        }
    }
    return true;
}

void TfmCategories::gridExit(const Famille& f)
{
    if (!f.ds->active() || f.ds->isEmpty() || !isVisible())
        return;
    // Leaving for "-" or Annuler skips the check, otherwise a row without a label could be neither
    // deleted nor abandoned without a message. The result of verifierLibelles is not needed here,
    // since it has already shown the message and moved the focus.
    QWidget* to = QApplication::focusWidget();
    if (to == f.minus || to == btnAnnuler)
        return;
    verifierLibelles(f);
}

void TfmCategories::tsdbgrdLibresExit()
{
    gridExit(libres());
}
void TfmCategories::tsdbgrdsupExit()
{
    gridExit(sup());
}

// Both grids are posted whichever page is shown, so the index is not used. Labels are not checked
// at this point; leaving the grid and OK do that.
void TfmCategories::pcCategoriesChange(int)
{
    // The row being typed on the page left is kept with the others until OK.
    for (const Famille& f : { libres(), sup() }) {
        if (!f.ds->active())
            continue;
        f.grid->endEdit();
        if (f.ds->state() != db::DataSetState::Browse)
            f.ds->post();
    }
}

bool TfmCategories::libellesEnDouble()
{
    // The stored labels the dialog does not hold, and the labels it holds now.
    QSet<int> tenus = supprimes_;
    QStringList libelles;
    for (const Famille& f : { libres(), sup() })
        for (int r = 0; r < f.ds->recordCount(); ++r) {
            tenus.insert(f.ds->valueAt(r, QStringLiteral("CAT_CODE")).toInt());
            const db::Value v = f.ds->valueAt(r, QStringLiteral("CAT_LIBELLE"));
            if (!v.isNull())
                libelles << libelleCompare(v);
        }
    db::Query stored(dm_.ibTransaction1,
        QStringLiteral("select cat_code, cat_libelle from categorie order by cat_code"),
        QStringLiteral("ibqryCatdouble"));
    if (!OuvreQuery(stored))
        throw forms::Abort();
    for (; !stored.eof(); stored.next())
        if (!tenus.contains(stored.field(0).toInt()) && !stored.field(1).isNull())
            libelles << libelleCompare(stored.field(1));
    stored.close();
    if (dm_.ibTransaction1.active())
        dm_.ibTransaction1.rollback();
    // Sorting brings equal labels next to each other, so comparing neighbours is enough to find a
    // duplicate.
    libelles.sort();
    return std::adjacent_find(libelles.begin(), libelles.end()) != libelles.end();
}

// Gives the created categories codes that follow the highest one read within the save, keeping
// their order of creation. It must run before the datasets are applied, and it leaves the final
// codes in nouveaux_, so a repeated save starts from the codes the rows then hold.
void TfmCategories::renumeroter(db::Save& save)
{
    if (nouveaux_.isEmpty())
        return;
    const int premier = highestCategoryCode(save, dm_.STOCKDatabase) + 1;

    // A QSet has no defined order, so the codes are sorted before being paired with the new ones.
    QList<int> anciens = nouveaux_.values();
    std::sort(anciens.begin(), anciens.end());
    auto recode = [this](int from, int to) {
        for (const Famille& f : { libres(), sup() }) {
            if (f.ds->locate(QStringLiteral("CAT_CODE"), from)) {
                f.ds->edit();
                f.ds->setValue(QStringLiteral("CAT_CODE"), to);
                f.ds->post();
                return;
            }
        }
    };
    // Through codes no row holds, so that no two rows share one on the way.
    for (int i = 0; i < anciens.size(); ++i)
        recode(anciens[i], -1 - i);
    nouveaux_.clear();
    for (int i = 0; i < anciens.size(); ++i) {
        recode(-1 - i, premier + i);
        nouveaux_.insert(premier + i);
    }
}

void TfmCategories::btnOKClick()
{
    // verifierLibelles also posts pending rows, so the duplicate search that follows sees the last
    // text typed. On a refusal the page at fault is brought forward, as its grid may be on a
    // hidden tab.
    for (const Famille& f : { libres(), sup() }) {
        if (!verifierLibelles(f)) {
            pcCategories->setCurrentWidget(f.grid == tsdbgrdLibres ? tshtLibres : tshtEnsSup);
            f.grid->setFocus();
            return;
        }
    }
    // A list that cannot be read has said so (forms::Abort ends the handler).
    if (libellesEnDouble()) {
        forms::showMessage(TexteMessage(QStringLiteral("CAT_002")));
        return;
    }

    // The flat rate of the pupil categories follows the list.
    db::DataSet& categories = dm_.ibdsCategorie;
    // Each pupil category found gets F or T from its item, even if its tick did not change. A code
    // with no row in the table is skipped, not created.
    for (size_t i = 0; i < kCodesEleves.size(); ++i) {
        if (!categories.locate(QStringLiteral("CAT_CODE"), kCodesEleves[i]))
            continue;
        categories.edit();
        categories.setValue(QStringLiteral("CAT_REGIME"),
            chklstListeEleves->item(int(i))->checkState() == Qt::Checked ? QStringLiteral("F")
                                                                         : QStringLiteral("T"));
        categories.post();
    }

    const QDate travail = state_.dateTravail();
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            // The order matters: renumbering precedes the writes that use the codes, headcounts of
            // a deleted category go before the category itself, and those of a new one come after
            // its row exists. The block can run more than once, so it must leave the dialog's sets
            // fit for another pass.
            renumeroter(save);
            categories.applyUpdates(save);
            for (int code : std::as_const(supprimes_))
                deleteHeadcounts(save, dm_.STOCKDatabase, HeadcountsOf::Category, code);
            dm_.ibdsCat.applyUpdates(save);
            ibdsCatSup.applyUpdates(save);
            // A new category has its theoretical headcount in every activity.
            for (int code : std::as_const(nouveaux_))
                createHeadcounts(save, dm_.STOCKDatabase, HeadcountsOf::Category, code, travail);
        },
        TexteMessage(QStringLiteral("G_003")), 3);
    // Runs whatever the outcome, so after a failed save the held changes are dropped too and the
    // result is mrAbort.
    annule();
    closeCompleted(outcome == forms::SaveOutcome::Saved ? forms::mrOk : forms::mrAbort, btnOK);
}

// Reached from OK, Annuler, abandon, FormClose and a failed opening, sometimes twice for one
// dialog, so it has to stay harmless when repeated.
void TfmCategories::annule()
{
    endFamilies(
        { &dm_.ibtCategorie, &dm_.ibtCat, &ibteffmodif, &dm_.ibtActivite, &dm_.ibTransaction1 });
    // Not saved, the changes held go with the datasets.
    dm_.ibdsCategorie.close();
    dm_.ibdsCat.close();
    ibdsCatSup.close();
}

void TfmCategories::btnAnnulerClick()
{
    annule();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmCategories::btnAideClick()
{
    showHelp();
}

void TfmCategories::abandon()
{
    annule();
}

// The statements replaced in FormCreate belong to datasets of the data module. They are restored
// after annule has closed those datasets.
void TfmCategories::FormClose()
{
    annule();
    dm_.ibdsCat.restoreDesignSql();
    dm_.ibdsCategorie.restoreDesignSql();
}

} // namespace stock
