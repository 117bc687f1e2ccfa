/*
 * Builds the selection dialog and turns a click on preview or print into one pass through
 * request(). The two buttons differ only in the device they pass; the family's own work is in the
 * virtual methods that request() calls in a fixed order. They share the flag FEditionImprimee of
 * `state_`, cleared before the checks and read after the run. The helpers that fill or hide parts
 * use widgets made by the constructor.
 */
#include "stockcore/ui/EditionViewer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

// Keeps references to `state` and `dm`, which must outlive the dialog.
EditionViewer::EditionViewer(WorkingState& state, TdmMain& dm, const QString& objectName,
    const QString& caption, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Liste des éditions"), this);
    title->setObjectName(QStringLiteral("lblListeeditions"));
    layout->addWidget(title);
    lstListeeditions = new QListWidget(this);
    lstListeeditions->setObjectName(QStringLiteral("lstListeeditions"));
    layout->addWidget(lstListeeditions);
    // Holds the place between the list and the buttons, so options added later still stand above
    // the buttons.
    options_ = new QVBoxLayout;
    layout->addLayout(options_);

    const forms::NamedButtons row = forms::buttonRow(this,
        { { "btnApercu", QStringLiteral("Aperç&u") },
            { "btnImprimer", QStringLiteral("&Imprimer") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("&Aide") } });
    btnApercu = row.buttons[0];
    btnImprimer = row.buttons[1];
    btnFermer = row.buttons[2];
    btnAide = row.buttons[3];
    layout->addLayout(row.layout);
    btnFermer->setDefault(true);
    setDefaultButton(btnFermer);
    setCancelButton(btnFermer);
    setCloseQuestion(QString());

    on(btnApercu, &QPushButton::clicked, &EditionViewer::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &EditionViewer::btnImprimerClick);
    on(btnFermer, &QPushButton::clicked, &EditionViewer::btnFermerClick);
    on(btnAide, &QPushButton::clicked, &EditionViewer::btnAideClick);
}

int EditionViewer::edition() const
{
    // currentRow() is -1 without a selection, so that case and the first line both give 0.
    return qMax(lstListeeditions->currentRow(), 0);
}

void EditionViewer::setEditions(const QStringList& lines)
{
    lstListeeditions->clear();
    lstListeeditions->addItems(lines);
    lstListeeditions->setCurrentRow(0);
}

void EditionViewer::keepEscape()
{
    setCancelButton(nullptr);
}

void EditionViewer::hideEditionList()
{
    lstListeeditions->hide();
    // The title has no member: it is found by the name set in the constructor, and the two must
    // stay the same.
    findChild<QLabel*>(QStringLiteral("lblListeeditions"))->hide();
}

QGroupBox* EditionViewer::addSortGroup(const QString& first, const QString& second,
    QRadioButton*& rdbTri1, QRadioButton*& rdbTri2, bool firstChosen)
{
    auto* grpTri = new QGroupBox(QStringLiteral("Tri par"), this);
    grpTri->setObjectName(QStringLiteral("grpTri"));
    auto* sorts = new QHBoxLayout(grpTri);
    // The common parent grpTri makes the two choices exclusive and owns them; the caller's
    // pointers are set here.
    rdbTri1 = new QRadioButton(first, grpTri);
    rdbTri1->setObjectName(QStringLiteral("rdbTri1"));
    rdbTri2 = new QRadioButton(second, grpTri);
    rdbTri2->setObjectName(QStringLiteral("rdbTri2"));
    sorts->addWidget(rdbTri1);
    sorts->addWidget(rdbTri2);
    (firstChosen ? rdbTri1 : rdbTri2)->setChecked(true);
    options_->addWidget(grpTri);
    return grpTri;
}

void EditionViewer::request(report::Device device)
{
    // A flag left true by an earlier print would otherwise lead this request to MAJDATE.
    resetEditionImprimee(state_);
    // A refused request ends here, without the reload.
    if (!checkRequest())
        return;
    runEdition(device);
    if (state_.FEditionImprimee)
        MAJDATE();
    fermetrans();
}

void EditionViewer::btnApercuClick()
{
    request(report::Device::Screen);
}

void EditionViewer::btnImprimerClick()
{
    request(report::Device::Printer);
}

void EditionViewer::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

void EditionViewer::btnAideClick()
{
    showHelp();
}

} // namespace stock
