"""The violations the rule checks must catch, each written the ways the code may write it:
(check, file planted, rule reported, text). The text's line marked "// caught" is the one
the check must name. Read by tools/tests/checks."""

HANDLER = "a plain connect"
CALLABLE = "a handler run outside the boundary"
SLOTS_BY_NAME = "connectSlotsByName refused"
COMMIT = "a transaction committed by hand"
WRITE = "a write statement outside a *Writes file"
LOCK = "a locking read whose function asks no stage"
SIZE = "more than 800 lines"
BASE = "the base includes only"
STOCK = "only the program and its demo include stock/"
BUDGET = "the stock base links no budget"
FEATURE = "another feature's inside"
STALE = "matches nothing"

# (check, file planted, rule reported, text); the text's line marked "// caught" is the one
# the check must name.
VIOLATIONS = [
    # Handlers: a signal connected outside the boundary.
    ("rules", "purchasing/orders/Scratch01.cpp", HANDLER, """
void TfmX::FormCreate()
{
    connect(btnOK, &QPushButton::clicked, this, [this] { save(); }); // caught
}
"""),
    ("rules", "purchasing/orders/Scratch02.cpp", HANDLER, """
void TfmX::FormCreate()
{
    QObject::connect( // caught
        btnOK, &QPushButton::clicked, this,
        [this] { save(); },
        Qt::QueuedConnection);
}
"""),
    ("rules", "purchasing/orders/Scratch03.cpp", HANDLER, """
void TfmX::FormCreate()
{
    connect( // caught
        btnOK, SIGNAL(clicked()), this, SLOT(save()));
}
"""),
    ("rules", "purchasing/orders/Scratch04.cpp", HANDLER, """
void TfmX::FormCreate()
{
    btnOK->connect(btnOK, &QAbstractButton::clicked, this, &TfmX::save); // caught
}
"""),
    ("rules", "deployment/safekeep/Scratch05.cpp", HANDLER, """
TFormX::TFormX(QWidget* parent)
    : QDialog(parent)
{
    QWidget::connect(btn, &QPushButton::clicked, this, &TFormX::go); // caught
}
"""),
    ("rules", "rights/startdesk/Scratch06.cpp", HANDLER, """
void f(QPushButton* b, QDialog* d)
{
    QObject ::connect(b, &QPushButton::clicked, d, &QDialog::accept); // caught
}
"""),
    # Handlers: a callable given to an action, a shortcut, a timer or a queued call, run from
    # the event loop outside the boundary; connectSlotsByName, which wires by names.
    ("rules", "purchasing/orders/ScratchH01.cpp", CALLABLE, """
void TfmX::FormCreate()
{
    QAction* add = menu->addAction(QStringLiteral("&Ajouter"), this, [this] { ajouter(); }); // caught
}
"""),
    ("rules", "stockcore/articles/ScratchH02.cpp", CALLABLE, """
void TfmX::FormCreate()
{
    toolBar->addAction( // caught
        QIcon(QStringLiteral(":/print.png")), QStringLiteral("Imprimer"), this,
        &TfmX::imprimer);
}
"""),
    ("rules", "budget/revenue/ScratchH03.cpp", CALLABLE, """
void TfmX::FormCreate()
{
    menu->addAction(tr("Enregistrer"), this, SLOT(save()), QKeySequence::Save); // caught
}
"""),
    ("rules", "editions/lists/ScratchH04.cpp", CALLABLE, """
void TfmX::wire(QMenu* menu, const std::function<void()>& rule)
{
    menu->addAction(QStringLiteral("Valider"), rule); // caught
}
"""),
    ("rules", "milkswitch/ScratchH05.cpp", CALLABLE, """
void TMainForm::FormCreate()
{
    auto refresh = [this] { rafraichir(); };
    menu->addAction(QStringLiteral("Rafraîchir"), refresh); // caught
}
"""),
    ("rules", "milkswitch/ScratchH05b.cpp", CALLABLE, """
namespace
{
void quitter()
{
    QApplication::quit();
}
}

void TMainForm::FormCreate()
{
    menu->addAction(QStringLiteral("Quitter"), &quitter); // caught
}
"""),
    ("rules", "purchasing/orders/ScratchH06.cpp", CALLABLE, """
void TfmX::FormShow()
{
    QTimer::singleShot(0, this, [this] { chargeLignes(); }); // caught
}
"""),
    ("rules", "rights/rightsdesk/ScratchH07.cpp", CALLABLE, """
void TFm_X::FormShow()
{
    QTimer::singleShot( // caught
        100, this, &TFm_X::rafraichir);
}
"""),
    ("rules", "budget/revenue/ScratchH08.cpp", CALLABLE, """
void Page::leave(int row)
{
    // The boundary must hold the whole callable, not the end of it.
    QTimer::singleShot(0, grid, [this, row] { // caught
        prepare(row);
        forms::runHandler([this, row] { dropEmptyRow(row); }, form_);
    });
}
"""),
    ("rules", "deployment/safekeep/ScratchH09.cpp", CALLABLE, """
void TFormX::start()
{
    QMetaObject::invokeMethod(this, [this] { sauvegarde(); }, Qt::QueuedConnection); // caught
}
"""),
    ("rules", "deployment/safekeep/ScratchH09b.cpp", CALLABLE, """
void TFormX::start()
{
    QMetaObject::invokeMethod(this, "sauvegarde", Qt::QueuedConnection); // caught
}
"""),
    ("rules", "stock/ScratchH10.cpp", CALLABLE, """
void TfmMain::FormCreate()
{
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { rafraichir(); }); // caught
}
"""),
    ("rules", "stock/ScratchH10b.cpp", CALLABLE, """
void TfmMain::FormCreate()
{
    QShortcut quit(QKeySequence::Quit, this, SLOT(close())); // caught
}
"""),
    ("rules", "stock/ScratchH10c.cpp", CALLABLE, """
void TfmMain::FormCreate()
{
    auto help = std::make_unique<QShortcut>( // caught
        QKeySequence::HelpContents, this, this, &TfmMain::aide);
}
"""),
    ("rules", "stock/ScratchH10d.cpp", CALLABLE, """
void TfmMain::FormCreate()
{
    new QShortcut(QKeySequence(Qt::Key_F1), this, "1aide()"); // caught
}
"""),
    ("rules", "appgate/ScratchH11.cpp", SLOTS_BY_NAME, """
void TfmGate::FormCreate()
{
    QMetaObject::connectSlotsByName(this); // caught
}
"""),
    ("rules", "platform/forms/ScratchH12.cpp", SLOTS_BY_NAME, """
void Form::wire()
{
    QMetaObject::connectSlotsByName( // caught
        this);
}
"""),
    ("rules", "purchasing/suppliers/ScratchH13.cpp", CALLABLE, """
void TfmX::FormShow()
{
    timer_.callOnTimeout(this, &TfmX::rafraichir); // caught
}
"""),
    # Commits: a transaction committed by hand, in a window or any other file.
    ("rules", "purchasing/movements/TfmScratch07.cpp", COMMIT, """
void TfmScratch::FormCreate()
{
    db::Transaction read(dm_.STOCKDatabase, db::TransactionOptions::freshRead());
    read.commit(); // caught
}
"""),
    ("rules", "purchasing/movements/Scratch08Fields.cpp", COMMIT, """
int count(db::Database& stock)
{
    db::Transaction t(stock, db::TransactionOptions::freshRead());
    const int n = firstValue(t, QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt();
    t.commit(); // caught
    return n;
}
"""),
    ("rules", "budget/revenue/TfmScratch09.cpp", COMMIT, """
void TfmScratch::FormCreate()
{
    DmBudget->IBTBudget->commit(); // caught
}
"""),
    ("rules", "editions/lists/Scratch10.cpp", COMMIT, """
void keep(db::Transaction& t)
{
    t . commitRetaining (); // caught
}
"""),
    ("rules", "stockcore/articles/Scratch11Writes.cpp", COMMIT, """
void write(db::Database& d)
{
    db::Save save(d);
    std::invoke(&db::Save::commit, save); // caught
}
"""),
    ("rules", "rights/maintenance/Scratch36.cpp", COMMIT, """
void TfmScratch::go(db::Save& save)
{
    save.transaction().commit(); // caught
}
"""),
    ("rules", "deployment/safekeep/Scratch37.cpp", COMMIT, """
void keep(db::Transaction* t)
{
    t->commitRetaining(); // caught
}
"""),
    ("rules", "milkswitch/Scratch38.cpp", COMMIT, """
void writeFile(const QString& path)
{
    QSaveFile file(path);
    file.commit();
}

void writeRow(db::Database& d)
{
    db::Transaction file(d);
    file.commit(); // caught
}
"""),
    ("rules", "appgate/Scratch39.cpp", COMMIT, """
void f(db::Database& d)
{
    auto t = std::make_unique<db::Transaction>(d);
    t ->
        commit(); // caught
}
"""),
    ("rules", "rights/toolbox/Scratch40.cpp", COMMIT, """
void f(db::Database& d)
{
    db::Save save(d);
    std::invoke(&db::Save::commit, save); // caught
}
"""),
    # Commits no call of commit shows: in a macro's body, a COMMIT text, a data layer's helper
    # that commits on its own.
    ("rules", "purchasing/movements/ScratchC01.cpp", COMMIT, """
#define END_READ(t) (t).commit() // caught
void f(db::Transaction& t)
{
    END_READ(t);
}
"""),
    ("rules", "rights/maintenance/ScratchC02.cpp", COMMIT, """
#define KEEP_AND_GO(t)                       \\
    do {                                     \\
        (t)->commitRetaining(); /* // caught */\\
    } while (false)
"""),
    ("rules", "budget/revenue/ScratchC03.cpp", COMMIT, """
void f(db::Transaction& t)
{
    db::Query q(t, QStringLiteral("COMMIT")); // caught
    q.execute();
}
"""),
    ("rules", "stockcore/articles/ScratchC04Writes.cpp", COMMIT, """
const char* const kPurge = "DELETE FROM HISTORIQUE;\\n" // caught
                           "commit work;\\n";
"""),
    ("rules", "purchasing/engine/ScratchC05Writes.cpp", COMMIT, """
void f(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral("EXECUTE BLOCK AS BEGIN " // caught
                       "IN AUTONOMOUS TRANSACTION DO UPDATE ARTICLE SET ART_PMP = 0; END"));
}
"""),
    ("rules", "editions/closing/ScratchC06.cpp", COMMIT, """
void reset(db::Database& database)
{
    database.setGenerator(QStringLiteral("GEN_MOUVEMENT_ID"), 0); // caught
}
"""),
    ("rules", "deployment/setupdesk/ScratchC07.cpp", COMMIT, """
void patch(db::Database& d, const QString& script)
{
    db::runScript(d, script); // caught
}
"""),
    ("rules", "stockcore/base/ScratchC08.cpp", COMMIT, """
void reset(db::Database& database)
{
    std::invoke(&db::Database::setGenerator, database, // caught
        QStringLiteral("GEN_COMMANDE_ID"), 0);
}
"""),
    # Writes: INSERT, UPDATE, DELETE and MERGE texts outside a *Writes file.
    ("rules", "purchasing/orders/Scratch12.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("UPDATE ARTICLE SET ART_PMP = :P")); // caught
}
"""),
    ("rules", "purchasing/orders/Scratch13.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral("UPDATE ARTICLE " // caught
                       "SET ART_PMP = :P WHERE ART_ID = :ID"));
}
"""),
    ("rules", "purchasing/orders/Scratch14.cpp", WRITE, """
const QString kPrice = QStringLiteral("update article a set a.art_pmp = :p"); // caught
"""),
    ("rules", "purchasing/orders/Scratch15.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("INSERT " // caught
                                                   "INTO UNITE (UNI_LIBELLE) VALUES (:L)"));
}
"""),
    ("rules", "purchasing/orders/Scratch16.cpp", WRITE, """
void f(db::Save& save, const QString& table)
{
    db::Query q(save.transaction(), QStringLiteral("DELETE FROM ") + table); // caught
}
"""),
    ("rules", "purchasing/orders/Scratch17.cpp", WRITE, """
void f(db::Save& save, const QString& table)
{
    db::Query q(save.transaction(),
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET X = 1")); // caught
}
"""),
    ("rules", "purchasing/orders/Scratch18.cpp", WRITE, """
const char* const kSql = R"sql(UPDATE OR INSERT INTO UNITE (UNI_ID) VALUES (:ID))sql"; // caught
const char* const kMore = R"(
    INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (:ID, :L)
)";
"""),
    ("rules", "purchasing/orders/Scratch19.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral("merge into unite u using rdb$database on 1 = 0 " // caught
                       "when not matched then insert (uni_libelle) values (:l)"));
}
"""),
    ("rules", "purchasing/orders/Scratch20.cpp", WRITE, """
#define TABLE "ARTICLE"
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("UPDATE %1 AS A SET A.ART_PMP = 0") // caught
                                        .arg(QStringLiteral(TABLE)));
}
"""),
    ("rules", "rights/toolbox/Scratch41.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("DELETE " // caught
                                                   "FROM JETON_LANCEMENT"));
}
"""),
    ("rules", "rights/maintenance/Scratch42.cpp", WRITE, """
const QString kStamp = QStringLiteral("update installation i set i.version = :v"); // caught
"""),
    ("rules", "deployment/setupdesk/Scratch43.cpp", WRITE, """
void f(db::Database& d)
{
    runAlone(d,
        QStringLiteral("UPDATE UTILISATEUR ") + // caught
            QStringLiteral("SET MOT_DE_PASSE = :H WHERE LOGIN = :L"));
}
"""),
    ("rules", "deployment/safekeep/Scratch44.cpp", WRITE, """
const char* const Patches[] = {
    "ALTER TABLE BASES ADD X CHAR(1)",
    "INSERT INTO BASES (CHEMIN) VALUES ('X')", // caught
};
"""),
    ("rules", "milkswitch/Scratch45.cpp", WRITE, """
void f(db::Transaction& t)
{
    db::Query q(t, R"(MERGE INTO ARTICLE A USING CATEGORIE C ON A.CAT_ID = C.CAT_ID)" // caught
                   R"( WHEN MATCHED THEN UPDATE SET A.CAT_ID = C.CAT_NOUVELLE)");
}
"""),
    ("rules", "milkswitch/Scratch46.cpp", WRITE, """
void f(db::Transaction& t)
{
    db::Query q(t, QStringLiteral("Update Or Insert Into VERSION (NUM) Values (:N)")); // caught
}
"""),
    # Writes the statement's words do not show at once: an SQL comment between them, a text
    # opening on an escaped line end, a procedure run, a generator set, a dataset's generated
    # writes.
    ("rules", "purchasing/orders/ScratchW01.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral("/* purge */ DELETE -- tout\\n" // caught
                       "FROM HISTORIQUE"));
}
"""),
    ("rules", "purchasing/orders/ScratchW02.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("UPDATE/**/ARTICLE/**/SET ART_PMP = 0")); // caught
}
"""),
    ("rules", "purchasing/orders/ScratchW02b.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("SELECT 1 FROM RDB$DATABASE; " // caught
                                                   "update/* prix */article a set a.art_pmp = 0"));
}
"""),
    ("rules", "rights/toolbox/ScratchW03.cpp", WRITE, """
void f(db::Save& save, const QString& table)
{
    db::Query q(save.transaction(), QStringLiteral("\\nDELETE ") + table); // caught
}
"""),
    ("rules", "purchasing/orders/ScratchW04.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("EXECUTE PROCEDURE P_RECALCULE(:ART)")); // caught
}
"""),
    ("rules", "purchasing/orders/ScratchW04b.cpp", WRITE, """
void f(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("execute " // caught
                                                   "procedure p_purge"));
}
"""),
    ("rules", "milkswitch/ScratchW05.cpp", WRITE, """
void f(db::Transaction& t, const QString& name)
{
    db::Query q(t, QStringLiteral("SET GENERATOR %1 TO 0").arg(name)); // caught
}
"""),
    ("rules", "milkswitch/ScratchW05b.cpp", WRITE, """
void f(db::Transaction& t)
{
    db::Query q(t, QStringLiteral("alter sequence gen_onilait_id restart with 0")); // caught
}
"""),
    ("rules", "stockcore/reference/ScratchW06.cpp", WRITE, """
TfmX::TfmX(TdmMain& dm)
{
    ds_.setSelectSql(QStringLiteral("select * from taxe"));
    ds_.setUpdateTable(QStringLiteral("TAXE"), { QStringLiteral("TAX_ID") }); // caught
}
"""),
    ("rules", "stockcore/reference/ScratchW06b.cpp", WRITE, """
void TfmX::btnOKClick()
{
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        ds_.post();
        dm_.ibdsTaxe->applyUpdates(save); // caught
    });
}
"""),
    ("rules", "editions/closing/ScratchW07.cpp", WRITE, """
void write(db::Save& save, db::DataSet& ds)
{
    std::invoke(&db::DataSet::applyUpdates, ds, save); // caught
}
"""),
    # Locks: a locking read whose function asks no stage of the lock order.
    ("rules", "purchasing/orders/Scratch21.cpp", LOCK, """
void f(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral("SELECT * FROM ARTICLE WHERE ART_ID = :ID WITH LOCK")); // caught
}
"""),
    ("rules", "purchasing/orders/Scratch22.cpp", LOCK, """
void f(db::Save& save)
{
    db::Query q(save.transaction(),
        QStringLiteral("SELECT * FROM ARTICLE WHERE ART_ID = :ID WITH " // caught
                       "LOCK"));
}
"""),
    ("rules", "purchasing/orders/Scratch23.cpp", LOCK, """
void locked(db::Save& save)
{
    stock::RunningFigureLocks(save).etablissement();
}

void unlocked(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("select * from commande for update")); // caught
}
"""),
    ("rules", "rights/rightsdesk/Scratch24.cpp", LOCK, """
const QString kLock = QStringLiteral("SELECT * FROM ETAB WITH LOCK"); // caught

void f(rights::ProfilesLockOrder& order)
{
    order.ask(rights::ProfilesLockStage::Establishment, { 1 });
}
"""),
    # Locks: the ask comes after the read, or is a question box.
    ("rules", "purchasing/orders/ScratchL01.cpp", LOCK, """
void f(db::Save& save, qint64 id)
{
    db::Query q(save.transaction(),
        QStringLiteral("SELECT ART_PMP FROM ARTICLE WHERE ART_ID = :ID WITH LOCK")); // caught
    LockOrder::of(save).ask(LockOrder::Stage::Article, { id });
}
"""),
    ("rules", "purchasing/orders/ScratchL02.cpp", LOCK, """
void f(db::Save& save)
{
    if (forms::ask(QStringLiteral("Continuer ?"), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    db::Query q(save.transaction(), QStringLiteral("SELECT * FROM ETABLISSEMENT WITH LOCK")); // caught
}
"""),
    ("rules", "stockcore/parameters/ScratchL03.cpp", LOCK, """
using namespace forms;

void f(db::Save& save)
{
    if (ask(QStringLiteral("Clôturer la période ?"), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::Question)
        == QMessageBox::Yes) {
        db::Query q(save.transaction(), QStringLiteral("select * from parametre for update")); // caught
    }
}
"""),
    ("rules", "editions/lists/ScratchL04.cpp", LOCK, """
void f(db::Save& save, LockOrder& order)
{
    if (TfmVoirListeEntrees2::ask(QStringLiteral("EDITION"), QStringLiteral("Imprimer ?")) != 0)
        return;
    db::Query q(save.transaction(), QStringLiteral("SELECT * FROM COMMANDE WITH LOCK")); // caught
    order.ask(LockOrder::Stage::Order, { 1 });
}
"""),
    # The allow-list names places, not files: another function of an allowed file is caught.
    ("rules", "stockcore/base/StockTotals.cpp", WRITE, """
void clearTotals(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 0")); // caught
}
"""),
    ("rules", "editions/sheets/TfmVoirFCA.cpp", HANDLER, """
void TfmVoirFCA::wireScratch()
{
    connect(btnOK, &QPushButton::clicked, this, [this] { save(); }); // caught
}
"""),
    ("rules", "purchasing/engine/EngineLocking.cpp", WRITE, """
void scratch(db::Save& save)
{
    db::Query q(save.transaction(), QStringLiteral("DELETE FROM MOUVEMENT")); // caught
}
"""),
    # Sizes.
    ("rules", "stockcore/articles/Scratch25.cpp", SIZE, "// caught\n" + "int x;\n" * 800),
    ("rules", "platform/core/Scratch26.hpp", SIZE, "// caught\n" + "\n" * 800),
    # Includes.
    ("includes", "stockcore/base/Scratch27.cpp", BASE, """
#include "purchasing/movements/MovementWrites.h" // caught
"""),
    ("includes", "stockcore/ui/Scratch28.cpp", BUDGET, """
#include <budget/data/TDmBudget.h> // caught
"""),
    ("includes", "purchasing/orders/Scratch29.cpp", STOCK, """
#include <stock/TfmMain.h> // caught
"""),
    ("includes", "purchasing/orders/Scratch30.cpp", STOCK, """
#include "../../stock/TfmMain.h" // caught
"""),
    ("includes", "editions/lists/Scratch31.cpp", STOCK, """
  #  include   "stock/TfmMain.h" // caught
"""),
    ("includes", "stockcore/base/Scratch32.cpp", BASE, """
#include "../articles/TfmArticles.h" // caught
"""),
    ("includes", "purchasing/orders/Scratch33.cpp", FEATURE, """
#include "stockcore/articles/ArticleWrites.h" // caught
"""),
    ("includes", "purchasing/orders/Scratch34.cpp", FEATURE, """
#include "../suppliers/SupplierWrites.h" // caught
"""),
    ("includes", "editions/sheets/Scratch35.h", FEATURE, """
#pragma once
#include <editions/lists/ListFigures.h> // caught
"""),
    # Includes and links of every program and the platform, in every form they take.
    ("includes", "platform/db/Scratch47.cpp", "nothing in platform/ includes outside it", """
#include "stockcore/base/TdmMain.h" // caught
"""),
    ("includes", "platform/forms/Scratch48.h", "nothing in platform/ includes outside it", """
#pragma once
#include "../../rights/toolbox/Grilles.h" // caught
"""),
    ("includes", "platform/core/Scratch49.cpp", "the platform's layers reach down only", """
#include <platform/forms/Form.h> // caught
"""),
    ("includes", "platform/system/tests/Scratch50Test.cpp",
     "nothing in platform/ includes outside it", """
#include "stockcore/testing/StockTest.h" // caught
"""),
    ("includes", "milkswitch/kit/Scratch51.cpp", "another program's insides", """
#include "rights/rightsdesk/TDm_Main.h" // caught
"""),
    ("includes", "appgate/Scratch52.cpp", "appgate/ reaches only", """
#include "deployment/common/InfFile.h" // caught
"""),
    ("includes", "deployment/safekeep/Scratch53.cpp", "another program's insides", """
#include "../setupdesk/Catalogue.h" // caught
"""),
    ("includes", "deployment/setupdesk/Scratch54.cpp", "another program's insides", """
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/safekeep/TFormMain.h" // caught
"""),
    ("includes", "rights/startdesk/Scratch55.cpp", "another program's insides", """
#include <rights/rightsdesk/Globale.h> // caught
"""),
    ("includes", "purchasing/orders/Scratch56.cpp", "another program's insides", """
#include "milkswitch/OlderForm.h" // caught
"""),
    ("includes", "rights/toolbox/Scratch57.cpp", "rights/toolbox/ reaches only", """
#include "stockcore/base/Globale.h" // caught
"""),
    ("includes", "deployment/common/Scratch58.cpp", "deployment/common/ reaches only", """
#include "deployment/safekeep/Backup.h" // caught
"""),
    ("includes", "purchasing/engine/Scratch59.cpp", "purchasing/engine/ reaches only", """
#include "purchasing/movements/MovementWrites.h" // caught
"""),
    ("includes", "appgate/Scratch60.cpp", "a test fixture outside", """
#include "platform/testing/Paths.h" // caught
"""),
    ("includes", "stock/Scratch61.cpp", "a test fixture outside", """
#include "tests/StartupTestSupport.h" // caught
"""),
    ("includes", "deployment/safekeep/demo/Scratch62.cpp", "a test fixture outside", """
#include "deployment/setupdesk/tests/SingleUserMachine.h" // caught
"""),
    ("includes", "purchasing/orders/Scratch63.cpp", "a test fixture outside", """
#include "../../stockcore/testing/StockTest.h" // caught
"""),
    ("includes", "platform/report/Scratch64.cpp", "a test fixture outside", """
#include "testing/ReportTesting.h" // caught
"""),
    ("includes", "milkswitch/Scratch65.cpp", "another program's insides", """
#define SCRATCH_HEADER "rights/rightsdesk/TDm_Main.h"
#include SCRATCH_HEADER // caught
"""),
    ("includes", "editions/lists/Scratch66.cpp", STOCK, """
#define SCRATCH_MAIN <stock/TfmMain.h>
#define SCRATCH_WINDOW SCRATCH_MAIN
  # include SCRATCH_WINDOW // caught
"""),
    ("includes", "appgate/Scratch67.cpp", "an include this check cannot read", """
#include SCRATCH_ELSEWHERE // caught
"""),
    ("includes", "appgate/Scratch68.cpp", "an include this check cannot read", """
#define SCRATCH_TEXT(x) #x
#include SCRATCH_TEXT(deployment/common/InfFile.h) // caught
"""),
    ("includes", "purchasing/orders/Scratch69.cpp", STOCK, """
#include \\
    "stock/TfmMain.h" // caught
"""),
    ("includes", "editions/sheets/Scratch70.cpp", STOCK, """
%:include "stock/TfmMain.h" // caught
"""),
    ("includes", "budget/revenue/Scratch71.cpp", STOCK, """
# /* the main window */ include_next /**/ <stock/TfmMain.h> // caught
"""),
    ("includes", "appgate/Scratch72.cpp", "another program's insides", """
#import "milkswitch/TMainForm.h" // caught
"""),
    ("includes", "appgate/Scratch80.cpp", "another program's insides", """
#include /* the window,
            spread over lines */ "milkswitch/TMainForm.h" // caught
"""),
    ("includes", "purchasing/suppliers/Scratch81.cpp", STOCK,
     "#include \\\r\n    <stock/TfmMain.h> // caught\r\n"),
    # Headers the build generates, read through their templates (configure_file in CLEAN).
    ("includes", "milkswitch/Scratch73.h.in", "another program's insides", """
#pragma once
#define SCRATCH_VERSION "@PROJECT_VERSION@"
#include "rights/rightsdesk/TDm_Main.h" // caught
"""),
    ("includes", "appgate/Scratch74.txt", "appgate/ reaches only", """
#include "rights/toolbox/Grilles.h" // caught
"""),
    ("includes", "stock/Scratch75.cpp", "a test fixture outside", """
#include "tests/Scratch75Gen.h" // caught
"""),
    ("includes", "platform/system/Scratch76.h.in", "an include this check cannot read", """
#include "@SCRATCH_HEADER@" // caught
"""),
    ("includes", "platform/widgets/Scratch77.cpp", "a folder the table of directions does not", """
#include "platform/core/Clock.h" // caught
"""),
    # CMake links, read against the same directions.
    ("includes", "purchasing/orders/CMakeLists.txt", "that no include of its windows needs", """
torvel_library(scratch_orders_links SOURCES Scratch78.cpp
  LIBS stock_base
       stock_checks) # // caught
"""),
    ("includes", "milkswitch/CMakeLists.txt", "another program's insides", """
target_link_libraries(milkswitch_ui PUBLIC rightsdesk_lib) # // caught
"""),
    ("includes", "platform/db/CMakeLists.txt", "nothing in platform/ includes outside it", """
target_link_libraries(platform_db
  PRIVATE
    stock_base) # // caught
"""),
    ("includes", "rights/rightsdesk/CMakeLists.txt", "another program's insides", """
add_library(scratch_milkswitch_alias ALIAS milkswitch_ui)
target_link_libraries(rightsdesk_lib PRIVATE "platform_forms;scratch_milkswitch_alias") # // caught
"""),
    ("includes", "appgate/CMakeLists.txt", "a test fixture outside", """
add_executable(scratch_appgate_tool ${CMAKE_CURRENT_SOURCE_DIR}/Scratch79.cpp)
target_link_libraries(scratch_appgate_tool PRIVATE "platform_forms_testing") # // caught
"""),
]
