/*
 * Offers the establishments the user may open and turns the chosen one into gUAJ and gEtabId. The
 * caller must leave IBQrySourceDonn open: the constructor fills the list from it and closes it. OK
 * or a double-click then looks up the identifier with a second query.
 */
#include "rights/startdesk/TFm_SourceDonn.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "platform/forms/Buttons.h"
#include "platform/forms/Messages.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/TDm_Chargement.h"

namespace startdesk
{

TFm_SourceDonn::TFm_SourceDonn(TDm_Chargement& dm, int count, QWidget* parent)
    : forms::Form(parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Fm_SourceDonn"));
    setWindowTitle(QStringLiteral("Etablissements installés"));
    setCloseQuestion({});
    setHelpContext(3);

    auto* group = new QGroupBox(QStringLiteral(" Sélection de l'établissement "), this);
    lstEtab = new QListWidget(group);
    lstEtab->setObjectName(QStringLiteral("lstEtab"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(lstEtab);

    QHBoxLayout* const row = forms::okCancelHelpRow(this,
        { .ok = { &btbOK, "btbOK" },
            .cancel = { &btbAnnul, "btbAnnul" },
            .help = { &BtnAide, "BtnAide" } });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(row);

    on(btbOK, &QPushButton::clicked, &TFm_SourceDonn::btbOKClick);
    on(lstEtab, &QListWidget::itemDoubleClicked, &TFm_SourceDonn::btbOKClick);
    on(btbAnnul, &QPushButton::clicked, [this] { closeCancelled(forms::mrCancel, btbAnnul); });
    on(BtnAide, &QPushButton::clicked, &TFm_SourceDonn::showHelp);

    FormCreate(count);
}

// Fills the list from the open statement; its errors reach the opener.
void TFm_SourceDonn::FormCreate(int count)
{
    // Cleared so that no earlier choice survives; the start-up stops on an empty gUAJ.
    gUAJ.clear();
    db::Query& q = dm_.IBQrySourceDonn;
    // Stops at the announced count or at the last row, whichever comes first.
    for (int i = 0; i < count && !q.eof(); ++i, q.next())
        lstEtab->addItem(q.field(QStringLiteral("UAJ")).toString());
    q.close();
    // The first row is chosen in advance, so OK works without a click in the list.
    if (lstEtab->count() > 0)
        lstEtab->setCurrentRow(0);
    setModalResult(forms::mrOk);
}

void TFm_SourceDonn::btbOKClick()
{
    // No current item, as in an empty list, leaves gUAJ as it was.
    if (QListWidgetItem* item = lstEtab->currentItem())
        gUAJ = item->text();
    // Set before the query, so an establishment without a row leaves 0.
    gEtabId = 0;
    try {
        db::Query& q = dm_.IBQrySel_UAJID;
        q.close();
        q.setParam(QStringLiteral("PUAJ"), gUAJ);
        q.open();
        if (!q.eof())
            gEtabId = q.field(QStringLiteral("ETAB_ID")).toInt();
        q.close();
    } catch (const std::exception&) {
        // Needed because the identifier may already be set when the closing of the query throws.
        gEtabId = 0;
        forms::error(QStringLiteral("Impossible d'accéder à l'établissement demandé.\r\n"
                                    "*** erreur accès table ETAB\r\n"
                                    " Si l'erreur se reproduit, contactez votre B.O.M.U."));
    }
    // Closes with OK even after a failed reading; the start-up recognises that case by gEtabId
    // being 0.
    closeCompleted(forms::mrOk, btbOK);
}

} // namespace startdesk
