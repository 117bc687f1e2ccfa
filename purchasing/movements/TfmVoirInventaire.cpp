/*
 * Lets the user choose an inventory edition and turns the state of the widgets into an
 * InventoryChoice. Changing the edition reloads the locations and forgets the one picked, while
 * picking a location stores its label and id for choice() to read. OK passes that choice to a new
 * TfmVoirInventaire2, whose constructor does the computing, and keeps it in viewer_ until the
 * caller collects it with takeViewer().
 */
#include "purchasing/movements/TfmVoirInventaire.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Progress.h"
#include "purchasing/movements/TfmVoirInventaire2.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmVoirInventaire::TfmVoirInventaire(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmVoirInventaire"));
    setWindowTitle(QStringLiteral("Inventaire"));
    setCloseQuestion({});
    setHelpContext(78);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Liste des éditions"), this));
    lstListeeditions = new QListWidget(this);
    lstListeeditions->setObjectName(QStringLiteral("lstListeeditions"));
    lstListeeditions->addItems({ QStringLiteral("Inventaire par article (édition standard)"),
        QStringLiteral("Inventaire par localisation"), QStringLiteral("Contrôle stock") });
    lstListeeditions->setMaximumHeight(70);
    layout->addWidget(lstListeeditions);
    auto* tri = new QHBoxLayout;
    rdbTri1 = new QRadioButton(QStringLiteral("Code article"), this);
    rdbTri1->setObjectName(QStringLiteral("rdbTri1"));
    rdbTri2 = new QRadioButton(QStringLiteral("Libellé article"), this);
    rdbTri2->setObjectName(QStringLiteral("rdbTri2"));
    tri->addWidget(rdbTri1);
    tri->addWidget(rdbTri2);
    layout->addLayout(tri);
    chkstocknul
        = new QCheckBox(QStringLiteral("Sélection des articles ayant un stock réel nul"), this);
    chkstocknul->setObjectName(QStringLiteral("chkstocknul"));
    layout->addWidget(chkstocknul);
    auto* loc = new QHBoxLayout;
    lblLocalisation = namedLabel(this, "lblLocalisation", QStringLiteral("Localisation :"));
    cmblocalisation = new QComboBox(this);
    cmblocalisation->setObjectName(QStringLiteral("cmblocalisation"));
    cmblocalisation->setMinimumWidth(200);
    loc->addWidget(lblLocalisation);
    loc->addWidget(cmblocalisation);
    layout->addLayout(loc);
    layout->addLayout(
        forms::okCancelHelpRow(this, { .ok = { &btnOK }, .cancel = { &btnAnnuler } }));
    StatusBar1 = addStatusBar(this, layout);
    on(lstListeeditions, &QListWidget::currentRowChanged, [this](int) { lstListeeditionsClick(); });
    // activated is raised by a choice of the user, not by clear() or setCurrentIndex(), so
    // refilling the list in lstListeeditionsClick() does not come back here.
    on(cmblocalisation, &QComboBox::activated, &TfmVoirInventaire::cmblocalisationChange);
    on(btnOK, &QPushButton::clicked, &TfmVoirInventaire::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmVoirInventaire::btnAnnulerClick);
    // Has to come last: it uses the widgets and relies on the connections made above.
    FormCreate();
}

TfmVoirInventaire::~TfmVoirInventaire() = default;

// Ownership passes to the caller and a second call returns null. The viewer deletes itself when
// closed, so a caller that shows it must release the pointer first. It is handed over even when
// its modalResult() is Abort, so that has to be checked too.
std::unique_ptr<TfmVoirInventaire2> TfmVoirInventaire::takeViewer()
{
    return std::move(viewer_);
}

void TfmVoirInventaire::FormCreate()
{
    setModalResult(forms::mrOk);
    FEditionLancee = QStringLiteral("N");
    rdbTri1->setChecked(true);
    lstListeeditions->setCurrentRow(0);
    // setCurrentRow() signals only a real change of row; the direct call sets up the location list
    // in either case.
    lstListeeditionsClick();
}

// Row 0, by article, covers every location, so nothing is read and the list is hidden. The stored
// location is cleared first: one picked under row 1 does not carry over to row 2, which starts
// again with id 0, all locations.
void TfmVoirInventaire::lstListeeditionsClick()
{
    cmblocalisation->clear();
    FLocalisationChoisie.clear();
    FIdLocalisation = 0;
    bool show = false;
    if (lstListeeditions->currentRow() > 0) {
        db::readEachRow(dm_.STOCKDatabase,
            QStringLiteral("select loc_id, loc_libelle from localisation order by loc_libelle"), {},
            [&](const db::Query& q) {
                cmblocalisation->addItem(q.field(1).toString(), q.field(0).toInt64());
            });
        show = cmblocalisation->count() > 0;
    }
    // Filling an empty combo box selects its first entry; -1 undoes that, so the display agrees
    // with FIdLocalisation = 0.
    cmblocalisation->setCurrentIndex(-1);
    cmblocalisation->setVisible(show);
    lblLocalisation->setVisible(show);
}

void TfmVoirInventaire::cmblocalisationChange(int index)
{
    if (index < 0)
        return;
    FLocalisationChoisie = cmblocalisation->itemText(index);
    FIdLocalisation = cmblocalisation->itemData(index).toLongLong();
}

InventoryChoice TfmVoirInventaire::choice() const
{
    InventoryChoice c;
    const int edition = lstListeeditions->currentRow();
    // Row 1 gives L and row 2 gives C; anything else, even no row selected (-1), falls back to A.
    c.kind = edition == 1 ? u'L' : edition == 2 ? u'C' : u'A';
    c.byLabel = rdbTri2->isChecked();
    c.withZero = chkstocknul->isChecked();
    c.locId = edition == 0 ? 0 : FIdLocalisation;
    c.locLibelle = FLocalisationChoisie;
    return c;
}

void TfmVoirInventaire::btnOKClick()
{
    FEditionLancee = QStringLiteral("O");
    // Neither button can be clicked while the viewer is being computed.
    btnOK->setEnabled(false);
    btnAnnuler->setEnabled(false);
    {
        // The inner block ends the life of the progress window before closeCompleted() is called.
        const auto progress = forms::progressWindow(this, windowTitle(), 0, false,
            { StatusBar1, QStringLiteral("TRAITEMENT EN COURS, VEUILLEZ PATIENTER...") });
        forms::showStep(progress.get(), QStringLiteral("Calcul des valeurs du stock"));
        viewer_ = std::make_unique<TfmVoirInventaire2>(state_, dm_, choice());
    }
    closeCompleted(forms::mrOk, btnOK);
}

void TfmVoirInventaire::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace stock
