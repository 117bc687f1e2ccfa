/*
 * Shows the display options held in the globals and, on OK, writes them back, applies them and
 * saves them for the current user. The choices are kept as single letters: "O" or "N" for each
 * bar, "H" or "V" for the tiling. The default box is not stored; it only sets the other controls,
 * and is unticked when one of them leaves the defaults. Cancel closes without changing the
 * globals.
 */
#include "rights/rightsdesk/TFm_Options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/UserWrites.h"

namespace rightsdesk
{

TFm_Options::TFm_Options(Tfm_Main& main)
    : forms::Form(&main)
    , main_(main)
{
    setObjectName(QStringLiteral("Fm_Options"));
    setWindowTitle(QStringLiteral("Options d'affichage"));
    setHelpContext(6);
    auto* pages = new QTabWidget(this);
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("tsGeneral"));
    pages->addTab(general, QStringLiteral("Général"));
    chkBarreOutils = new QCheckBox(QStringLiteral("Afficher la &barre d'outils"), general);
    chkBarreOutils->setObjectName(QStringLiteral("chkBarreOutils"));
    chkBarreEtat = new QCheckBox(QStringLiteral("Afficher la barre d'é&tat"), general);
    chkBarreEtat->setObjectName(QStringLiteral("chkBarreEtat"));
    rbHorizontale = new QRadioButton(QStringLiteral("Mosaïque &horizontale"), general);
    rbHorizontale->setObjectName(QStringLiteral("rbHorizontale"));
    rbVerticale = new QRadioButton(QStringLiteral("Mosaïque &verticale"), general);
    rbVerticale->setObjectName(QStringLiteral("rbVerticale"));
    chkDefaut = new QCheckBox(QStringLiteral("Options par dé&faut"), general);
    chkDefaut->setObjectName(QStringLiteral("chkDefaut"));
    auto* g = new QVBoxLayout(general);
    for (QWidget* w : std::initializer_list<QWidget*> {
             chkBarreOutils, chkBarreEtat, rbHorizontale, rbVerticale, chkDefaut })
        g->addWidget(w);
    QHBoxLayout* const row = forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(row);

    // Anything but "O" leaves a bar unticked, and any tiling but "H" selects vertical.
    chkBarreOutils->setChecked(globale::gBarreOutils == QStringLiteral("O"));
    chkBarreEtat->setChecked(globale::gBarreEtat == QStringLiteral("O"));
    (globale::gMosaique == QStringLiteral("H") ? rbHorizontale : rbVerticale)->setChecked(true);
    on(btnOK, &QPushButton::clicked, &TFm_Options::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, [this] { closeCancelled(); });
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
    on(chkDefaut, &QCheckBox::clicked, &TFm_Options::chkDefautClick);
    // The defaults are both bars shown and horizontal tiling. Choosing horizontal cannot leave
    // them, so that button needs no handler. clicked is not emitted by setChecked(), so
    // chkDefautClick() does not set this off.
    auto horsDefaut = [this] {
        if (!chkBarreOutils->isChecked() || !chkBarreEtat->isChecked() || rbVerticale->isChecked())
            chkDefaut->setChecked(false);
    };
    on(chkBarreOutils, &QCheckBox::clicked, horsDefaut);
    on(chkBarreEtat, &QCheckBox::clicked, horsDefaut);
    on(rbVerticale, &QRadioButton::clicked, horsDefaut);
    setModalResult(forms::mrOk);
}

// Only ticking acts; unticking leaves the other choices as they are.
void TFm_Options::chkDefautClick()
{
    if (!chkDefaut->isChecked())
        return;
    chkBarreOutils->setChecked(true);
    chkBarreEtat->setChecked(true);
    rbHorizontale->setChecked(true);
}

// The globals come first because appliqueBarres() reads them. The bars change at once, while the
// tiling is used the next time the windows are tiled.
void TFm_Options::btnOKClick()
{
    using namespace globale;
    gBarreOutils = chkBarreOutils->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    gBarreEtat = chkBarreEtat->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    gMosaique = rbHorizontale->isChecked() ? QStringLiteral("H") : QStringLiteral("V");
    main_.appliqueBarres();
    enregistreOptions(main_.dm, gUtilisateurId, gBarreOutils, gBarreEtat, gMosaique);
    closeCompleted();
}

} // namespace rightsdesk
