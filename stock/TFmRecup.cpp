/*
 * Builds a modal yes/no question whose answer reaches the caller only as the modal result. Nothing
 * is stored here: TfmAccueil shows the dialog, reads the result and does the saving itself.
 */
#include "stock/TFmRecup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock
{

// Both buttons are created with this form as parent, so Qt deletes them with it; the public
// pointers must not be used after that.
TFmRecup::TFmRecup(QWidget* parent)
    : Form(parent)
    , BtnOUI(new QPushButton(QStringLiteral("OUI"), this))
    , BtnNON(new QPushButton(QStringLiteral("NON"), this))
{
    setObjectName(QStringLiteral("FmRecup"));
    setWindowTitle(QStringLiteral("Récupération des données de Orvo"));
    BtnOUI->setObjectName(QStringLiteral("BtnOUI"));
    BtnNON->setObjectName(QStringLiteral("BtnNON"));

    auto* layout = new QVBoxLayout(this);
    auto* attention = new QLabel(
        QStringLiteral("ATTENTION : La récupération des données de Orvo n'a pas été faite !!!"),
        this);
    QFont bold = attention->font();
    bold.setBold(true);
    attention->setFont(bold);
    layout->addWidget(attention);
    layout->addWidget(new QLabel(QStringLiteral("Voulez-vous la faire ?"), this));
    layout->addWidget(new QLabel(QStringLiteral("Si vous répondez 'NON',"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("la récupération  NE SERA PLUS POSSIBLE ultérieurement."), this));
    // Created without a parent; addLayout below hands it to the main layout. The stretches on both
    // sides keep the two buttons centred.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnOUI);
    buttons->addWidget(BtnNON);
    buttons->addStretch();
    layout->addLayout(buttons);

    // No cancel button: Escape does nothing; the close box asks nothing.
    setCloseQuestion(QString());
    // Each button passes its own result, which is how the caller tells an explicit NON, which it
    // records, from a dialog merely closed.
    on(BtnOUI, &QPushButton::clicked, [this] { closeCompleted(forms::mrYes, BtnOUI); });
    on(BtnNON, &QPushButton::clicked, [this] { closeCompleted(forms::mrNo, BtnNON); });
    setModalResult(forms::mrOk);
}

} // namespace stock
