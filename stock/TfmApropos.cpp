/*
 * Shows the application's name, version and current domain in a small window with a single button.
 * The constructor lays out the fixed texts, then FormCreate fills in what comes from the globals,
 * so those must be set before the window is created.
 */
#include "stock/TfmApropos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "stock/StartupPicture.h"
#include "stockcore/base/Globale.h"

namespace stock
{

TfmApropos::TfmApropos(QWidget* parent)
    : Form(parent)
    , lblVersion(new QLabel(this))
    , lblTitre3(new QLabel(this))
    , ImgLogo(new QLabel(this))
{
    setObjectName(QStringLiteral("fmApropos"));
    setWindowTitle(QStringLiteral("A propos de l'application "));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblTitre3->setObjectName(QStringLiteral("lblTitre3"));
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));

    // The title's size is relative to the default font: 9 points become 17.
    auto* torvel = new QLabel(QStringLiteral("TORVEL"), this);
    QFont big = torvel->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    torvel->setFont(big);
    auto* texts = new QVBoxLayout;
    texts->addWidget(torvel);
    texts->addWidget(new QLabel(QStringLiteral("Gestion du stock"), this));
    texts->addWidget(lblTitre3);
    texts->addWidget(new QLabel(QStringLiteral("Pelgar"), this));
    auto* version = new QHBoxLayout;
    version->addWidget(new QLabel(QStringLiteral("Version"), this));
    version->addWidget(lblVersion);
    version->addStretch();
    texts->addLayout(version);
    ImgLogo->setFixedSize(96, 96);
    ImgLogo->setAlignment(Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(ImgLogo);
    top->addLayout(texts);
    // Only `ok` is given an address. The call sets btnOK, so it must precede the lines below that
    // use the button.
    QHBoxLayout* const buttons = forms::okCancelHelpRow(this, { .ok = { &btnOK } });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // The only button closes the window with Escape too.
    setCancelButton(btnOK);
    setCloseQuestion(QString());
    on(btnOK, &QPushButton::clicked, [this] { closeCompleted(forms::mrOk, btnOK); });
    // Must follow the layout code, because the picture is scaled to the 96×96 size fixed above.
    FormCreate();
}

void TfmApropos::FormCreate()
{
    setModalResult(forms::mrOk);
    // Appends to the title set in the constructor, whose trailing space separates the two parts. A
    // domain named "Lait" gives "A propos de l'application LAIT"; a second call would append the
    // name again.
    setWindowTitle(windowTitle() + globale::gNomDomaine.toUpper());
    // A picture that cannot be read leaves the box without one.
    afficheImageDomaine(ImgLogo, globale::gImageDomaine, true);
    lblTitre3->setText(globale::gNomDomaine);
    lblVersion->setText(globale::gVersion);
}

} // namespace stock
