/*
 * Drives the launcher from its first moment to its end. The constructor builds the menu and
 * pictures, then FormCreate runs startup() behind a splash window: login, establishment, icons,
 * each step relying on the globals set by the one before. Afterwards the labels send their mouse
 * events to eventFilter, which selects an icon or launches its module, while the caption menu
 * leads to the renaming. gIcones and the three domain lists share one index and must grow
 * together. FormClose undoes it all, after a failed start-up, on closing and on destruction.
 */
#include "rights/startdesk/TFm_Module.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <exception>

#include "platform/core/Failure.h"
#include "platform/db/Error.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Saves.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/Lancement.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/startdesk/TFm_Chargement.h"
#include "rights/startdesk/TFm_Connexion.h"
#include "rights/startdesk/TFm_ModifDomaine.h"
#include "rights/startdesk/TFm_SourceDonn.h"
#include "rights/toolbox/LaunchToken.h"

namespace startdesk
{
namespace
{

const QString kErreurEtab = QStringLiteral("Impossible d'accéder à l'établissement demandé.\r\n"
                                           "*** erreur accès table ETAB\r\n"
                                           " Si l'erreur se reproduit, contactez votre B.O.M.U.");
const QString kErreurListeEtab
    = QStringLiteral("Impossible d'accéder à la liste des établissements.\r\n"
                     "*** erreur accès table ETAB ou UTI_ETAB\r\n"
                     " Si l'erreur se reproduit, contactez votre B.O.M.U.");
// The domains up to this identifier come with the suite: their names stay.
constexpr int kDernierDomaineFixe = 5;

const QString kStyleLibelle = QStringLiteral("color: black; background: white;");
const QString kStyleLibelleChoisi = QStringLiteral("color: white; background: navy;");

bool isBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'-';
}

// Only the end is trimmed: leading blanks stay and count in the width.
QString withoutTrailingBlanks(QString s)
{
    while (!s.isEmpty() && (s.back() == u' ' || s.back() == u'\t'))
        s.chop(1);
    return s;
}

// The picture of the milk-subsidy switch-over icon.
QPixmap pictureMilkswitch()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2e, 0x75, 0xb6));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("ONI"));
    return pm;
}

} // namespace

// Cuts the name after each break character, then fills lines greedily. "GESTION STOCK   Cuisine"
// gives "GESTION STOCK" (13 characters); adding "Cuisine" would make 23, over 16, so it starts a
// second line, and the version comes last. A single piece longer than 16 is not cut and keeps a
// line of its own. An empty name gives an empty first line above the version.
QString LibelleIcone(const QString& nomDomaine, const QString& version)
{
    constexpr int kLargeur = 16;
    QStringList pieces; // each ends with its break character, the last one maybe not
    QString piece;
    for (QChar c : nomDomaine) {
        piece += c;
        if (isBreak(c)) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    QStringList lines;
    QString line;
    for (const QString& p : pieces) {
        // Measured without trailing blanks, so a blank at the end pushes no word out: "ABCDEFGH "
        // plus "IJKLMNO " is 17 characters but counts as 16 and fits.
        if (!line.isEmpty() && withoutTrailingBlanks(line + p).size() > kLargeur) {
            lines << withoutTrailingBlanks(line);
            line.clear();
        }
        line += p;
    }
    if (!line.isEmpty())
        lines << withoutTrailingBlanks(line);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + version;
}

TFm_Module::TFm_Module(const QString& programPath, QWidget* parent)
    : QWidget(parent)
    , programPath_(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath)
{
    setObjectName(QStringLiteral("Fm_Module"));
    setWindowTitle(QStringLiteral("Lancement application TORVEL"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(420, 300);

    Modifierlenomdudomaine = new QAction(QStringLiteral("Modifier le nom du domaine"), this);
    Modifierlenomdudomaine->setObjectName(QStringLiteral("Modifierlenomdudomaine"));
    forms::connectHandler(this, Modifierlenomdudomaine, &QAction::triggered,
        &TFm_Module::ModifierlenomdudomaineClick);
    PpMnIcone = new QMenu(this);
    PpMnIcone->setObjectName(QStringLiteral("PpMnIcone"));
    PpMnIcone->addAction(Modifierlenomdudomaine);

    // Never shown: the label only holds the picture that ChargementMilkswitch copies into its
    // icon.
    imMilkswitch = new QLabel(this);
    imMilkswitch->setObjectName(QStringLiteral("imMilkswitch"));
    imMilkswitch->setPixmap(pictureMilkswitch());
    imMilkswitch->hide();

    // Has to come last: the start-up it runs uses the rename action and the picture created above.
    FormCreate();
}

// Covers a window destroyed without being closed. After a close, FormClose finds no icon and no
// data module left.
TFm_Module::~TFm_Module()
{
    FormClose();
}

void TFm_Module::FormCreate()
{
    // The splash deletes itself when closed, which sets the QPointer to null; hence the test
    // before closing it below.
    splash_ = new TFm_Chargement;
    splash_->setAttribute(Qt::WA_DeleteOnClose);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        splash_->move(screen->geometry().center() - splash_->rect().center());
    splash_->show();
    // Paints at once: the start-up that follows occupies the thread before the event loop gets a
    // chance to draw.
    splash_->repaint();
    // Stays false if startup() throws, since the assignment in the handler is then never reached.
    started_ = false;
    forms::runHandler([this] { started_ = startup(); });
    if (splash_)
        splash_->close();
    if (!started_)
        FormClose();
}

// The start-up; false where the program ends.
bool TFm_Module::startup()
{
    videGlobales();
    gIcones.clear();
    gNomsDomaines.clear();
    gIdsDomaines.clear();
    gVersionsDomaines.clear();
    gNbIcones = 0;
    gIconeCourante = 0;
    gIgnoreClic = false;

    dm_ = std::make_unique<TDm_Chargement>(programPath_);
    TDm_Chargement& dm = *dm_;
    // Ends the start-up before any dialog when there is no profiles path or no connection.
    if (gCheminProfils.isEmpty() || !dm.connected())
        return false;
    dm.gTransaction = &dm.IBTrnTorvel;
    dm.ValideTransaction();
    dm.DebuteTransaction();

    {
        // Sets gLogin, gMotPasseCode and gUtilisateurId, on which the queries and launch lines
        // below depend. The block destroys the dialog before the next step.
        TFm_Connexion connexion(dm, splash_);
        if (forms::showIfReady(connexion) != forms::mrOk)
            return false;
    }

    // The establishments of the user.
    dm.gTransaction = &dm.IBTrnSourceDonn;
    // The count decides the path: none is an error, one is taken without asking, several open the
    // choice dialog, which also uses it as the limit of rows to read.
    int nbEtab = 0;
    try {
        dm.DebuteTransaction();
        db::Query& q = dm.IBQryNbEtab;
        q.close();
        q.setParam(QStringLiteral("LOGIN"), gLogin);
        q.setParam(QStringLiteral("PASSWD"), gMotPasseCode);
        q.open();
        nbEtab = q.field(0).toInt();
        q.close();
    } catch (const std::exception&) {
        forms::error(kErreurEtab);
        dm.AnnuleTransaction(u'G');
        return false;
    }
    try {
        db::Query& q = dm.IBQrySourceDonn;
        q.close();
        q.setParam(QStringLiteral("LOGIN"), gLogin);
        q.setParam(QStringLiteral("PASSWD"), gMotPasseCode);
        q.open();
        if (nbEtab == 0) {
            q.close();
            gEtabId = 0;
            forms::error(QStringLiteral("Aucun établissement n'est accessible.\r\n"
                                        " Si l'erreur se reproduit, contactez votre B.O.M.U."));
            dm.AnnuleTransaction(u'G');
            return false;
        }
        if (nbEtab == 1) {
            gUAJ = q.field(QStringLiteral("UAJ")).toString();
            q.close();
            try {
                db::Query& id = dm.IBQrySel_UAJID;
                id.close();
                id.setParam(QStringLiteral("PUAJ"), gUAJ);
                id.open();
                // An unknown establishment gives 0, which stops the start-up after the transaction
                // ends.
                gEtabId = id.eof() ? 0 : id.field(QStringLiteral("ETAB_ID")).toInt();
                id.close();
            } catch (const std::exception&) {
                forms::error(kErreurEtab);
                dm.AnnuleTransaction(u'G');
                return false;
            }
        } else {
            // The query is left open on purpose: the dialog fills its list from these rows and
            // closes it.
            TFm_SourceDonn choix(dm, nbEtab, splash_);
            if (forms::showIfReady(choix) != forms::mrOk || gUAJ.isEmpty())
                return false;
        }
    } catch (const std::exception&) {
        forms::error(kErreurListeEtab);
        dm.AnnuleTransaction(u'G');
        return false;
    }
    dm.ValideTransaction();
    // Also catches the choice dialog, which closes with OK even when the identifier could not be
    // read and then leaves 0 here.
    if (gEtabId == 0)
        return false;

    setWindowTitle(QStringLiteral("Gestion des Stocks - Etablissement : ") + gUAJ);
    // Must precede the switch-over test: this loading sets FDomaineGAL.
    if (!ChargementIcones())
        return false;
    const QString milkswitch
        = QFileInfo(programPath_).absoluteDir().filePath(QStringLiteral("milkswitch"));
    // The right is queried only when a GAL domain was loaded, and the icon is added only if the
    // program file lies beside the launcher.
    if (FDomaineGAL && dm.DroitBasculeOnilait(gLogin, gUAJ) && QFileInfo::exists(milkswitch))
        ChargementMilkswitch();
    // Placed after the optional switch-over icon, so that it gets a cell like the others.
    PositionneIcones(gNbIcones, width());
    if (gNbIcones == 0) {
        forms::error(QStringLiteral("Aucun domaine n'est accessible\r\npour l'utilisateur ")
            + gLogin + QStringLiteral("\r\n") + QStringLiteral("dans l'établissement ") + gUAJ);
        return false;
    }
    return true;
}

// Appends one entry to gIcones and to each of the three lists, which keeps the common index. The
// launch arguments are frozen here, so gEtabId, gUAJ and gUtilisateurId must already be set.
// gNbIcones is not touched: the callers update it.
void TFm_Module::ajouteIcone(const QPixmap& picture, const QString& nom, int id,
    const QString& version, const QString& fichierExe, const QString& codeDomaine, bool popup)
{
    TIcone icone;
    icone.Image = new QLabel(this);
    icone.Image->setObjectName(QStringLiteral("Image%1").arg(gIcones.size()));
    icone.Image->setFixedSize(32, 32);
    icone.Image->setScaledContents(true);
    icone.Image->setPixmap(picture);
    // Picture and caption both report to eventFilter, which finds the icon again from the widget.
    icone.Image->installEventFilter(this);
    icone.Libelle = new QLabel(this);
    icone.Libelle->setObjectName(QStringLiteral("Libelle%1").arg(gIcones.size()));
    QFont f = icone.Libelle->font();
    f.setPointSize(8);
    icone.Libelle->setFont(f);
    icone.Libelle->setAlignment(Qt::AlignCenter);
    icone.Libelle->setStyleSheet(kStyleLibelle);
    icone.Libelle->setText(LibelleIcone(nom, version));
    icone.Libelle->adjustSize();
    icone.Libelle->installEventFilter(this);
    // Only a domain that can be renamed offers it (the first ones belong to the suite).
    if (popup && id > kDernierDomaineFixe) {
        icone.Libelle->addAction(Modifierlenomdudomaine);
        // The menu acts on the domain of the caption it opens on.
        icone.Libelle->setContextMenuPolicy(Qt::CustomContextMenu);
        // The label is captured rather than an index; iconeDe looks up its position when the menu
        // opens.
        QLabel* libelle = icone.Libelle;
        forms::connectHandler(
            this, libelle, &QWidget::customContextMenuRequested, [this, libelle](const QPoint& at) {
                // Selecting first puts the name, identifier and version of this icon in the
                // globals that the renaming works on.
                if (const int i = iconeDe(libelle); i != gIconeCourante)
                    SelectionneIcone(i);
                PpMnIcone->popup(libelle->mapToGlobal(at));
            });
    }
    icone.FichierExe = fichierExe;
    icone.ParamsLancement
        = { QString::number(gEtabId), codeDomaine, gUAJ, QString::number(gUtilisateurId) };
    gIcones.push_back(icone);
    gNomsDomaines << nom;
    gIdsDomaines << id;
    gVersionsDomaines << version;
}

// Reads the number of domains, then at most that many rows, adding one icon for each. On failure
// the icons already added stay until FormCreate calls FormClose, because startup() then returns
// false.
bool TFm_Module::ChargementIcones()
{
    TDm_Chargement& dm = *dm_;
    FDomaineGAL = false;
    dm.gTransaction = &dm.IBTrnRechDomaine;
    try {
        dm.DebuteTransaction();
        db::Query& nb = dm.IBQryNbDomaine;
        nb.close();
        nb.setParam(QStringLiteral("PETABLISSEMENT"), gUAJ);
        nb.setParam(QStringLiteral("PLOGIN"), gLogin);
        nb.open();
        const int attendu = nb.field(0).toInt();
        nb.close();

        db::Query& q = dm.IBQryRechDomaine;
        q.close();
        q.setParam(QStringLiteral("PETABLISSEMENT"), gUAJ);
        q.setParam(QStringLiteral("PLOGIN"), gLogin);
        // Only this login gets the rename menu on the captions.
        const bool administrateur = gLogin == QLatin1String("TORVEL");
        int lus = 0;
        for (q.open(); !q.eof() && lus < attendu; q.next(), ++lus) {
            QPixmap picture;
            // Bytes that cannot be decoded leave the picture null; the icon is still added, with
            // its caption.
            picture.loadFromData(q.field(QStringLiteral("ICO_DOMAINE")).toBytes());
            const QString code = q.field(QStringLiteral("COD_DOMAINE")).toString();
            ajouteIcone(picture, q.field(QStringLiteral("NOM_DOMAINE")).toString(),
                q.field(QStringLiteral("DOMAINE_ID")).toInt(),
                q.field(QStringLiteral("VERSION")).toString(),
                q.field(QStringLiteral("FIC_EXE")).toString(), code, administrateur);
            if (code == QLatin1String("GAL"))
                FDomaineGAL = true;
        }
        q.close();
        gNbIcones = int(gIcones.size());
        dm.ValideTransaction();
        return true;
    } catch (const std::exception&) {
        forms::error(dm.Libelle(QStringLiteral("GENE0005XXXX")));
        dm.AnnuleTransaction(u'G');
        return false;
    }
}

bool TFm_Module::ChargementMilkswitch()
{
    const QString fichier
        = QFileInfo(programPath_).absoluteDir().filePath(QStringLiteral("milkswitch"));
    // Identifier -1 with no menu keeps this icon out of the renaming, whose own test refuses
    // identifiers up to 5. It is launched with the code GAL like the domain it goes with.
    ajouteIcone(imMilkswitch->pixmap(), QStringLiteral("Bascule ONILAIT"), -1,
        QStringLiteral("V1.00"), fichier, QStringLiteral("GAL"), false);
    gNbIcones = int(gIcones.size());
    return true;
}

// Lays the icons out row by row in cells of 100 by 90 pixels. With a width of 420 there are 4
// columns, so icon 5 falls in column 1, row 1: picture at (139, 100), caption at (110, 130).
void TFm_Module::PositionneIcones(int nbIcones, int largeur)
{
    // At least one column, otherwise a window narrower than 100 would make the modulo below divide
    // by zero.
    const int colonnes = std::max(1, largeur / 100);
    // The second bound matters after FormClose, which empties gIcones but leaves gNbIcones as it
    // was.
    for (int i = 0; i < nbIcones && i < int(gIcones.size()); ++i) {
        const int c = i % colonnes;
        const int r = i / colonnes;
        gIcones[i].Image->move(100 * c + 39, 90 * r + 10);
        gIcones[i].Libelle->move(100 * c + 10, 90 * r + 40);
    }
}

void TFm_Module::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PositionneIcones(gNbIcones, width()); // FormResize
}

// Copies the chosen entry into the globals and gives every other caption its plain style. An index
// out of range clears the highlighting but leaves the globals and gIconeCourante unchanged.
void TFm_Module::SelectionneIcone(int icone)
{
    // Raised by LanceModule after a failure; it swallows one selection and is lowered by it.
    if (gIgnoreClic) {
        gIgnoreClic = false;
        return;
    }
    for (int i = 0; i < int(gIcones.size()); ++i) {
        if (i == icone) {
            gNomDomaine = gNomsDomaines.at(i);
            gDomaineId = gIdsDomaines.at(i);
            gVersion = gVersionsDomaines.at(i);
            gIconeCourante = i;
        } else {
            gIcones[i].Libelle->setStyleSheet(kStyleLibelle);
        }
    }
    if (icone >= 0 && icone < int(gIcones.size()))
        gIcones[icone].Libelle->setStyleSheet(kStyleLibelleChoisi);
}

// Works in three steps, each a condition for the next: read the login, save the token, start the
// program. Each failure shows a message and raises gIgnoreClic. The selection is not changed here.
void TFm_Module::LanceModule(int icone)
{
    if (icone < 0 || icone >= int(gIcones.size()) || !dm_)
        return;
    TDm_Chargement& dm = *dm_;
    // The login is read again (the user may have been renamed meanwhile), and a one-time
    // token is recorded for this launch: the program started consumes it.
    const QString introuvable
        = QStringLiteral("Impossible de trouver les informations relatives à l'utilisateur.");
    QString jeton;
    dm.gTransaction = &dm.IBTrnChangePasse;
    try {
        dm.DebuteTransaction();
        db::Query& q = dm.IBQryLoginMotPasse;
        q.close();
        q.setParam(QStringLiteral("PUTILISATEUR_ID"), gUtilisateurId);
        q.open();
        // Thrown to the catch below, so a missing user and a failed reading end the same way.
        if (q.eof())
            throw core::Failure(introuvable);
        gLogin = q.field(QStringLiteral("LOGIN")).toString();
        q.close();
        // The reading ends before the save opens its own work on the base.
        dm.ValideTransaction();
    } catch (const std::exception&) {
        forms::error(introuvable);
        gIgnoreClic = true;
        dm.AnnuleTransaction(u'G');
        return;
    }
    if (forms::runSave(
            { &dm.IBDtbTorvel },
            [&](db::Save& save) {
                // Kept outside the lambda because the launch needs it after the save; the program
                // starts only if the token has really been recorded.
                jeton = rights::recordLaunchToken(save, gUtilisateurId, gEtabId);
            },
            [&](const std::exception&) { forms::error(introuvable); })
        != forms::SaveOutcome::Saved) {
        gIgnoreClic = true;
        return;
    }
    const TIcone& i = gIcones[icone];
    // The icon's four arguments follow the login and the placeholder; the token itself is passed
    // apart from the argument list.
    const int result = LanceProgramme(i.FichierExe,
        QStringList { gLogin, rights::kLaunchTokenPlaceholder } + i.ParamsLancement, jeton);
    // Results up to 32 count as failures, 33 and above as a program started.
    if (result <= 32) {
        forms::error(MessageErreurLancement(i.FichierExe, result));
        gIgnoreClic = true;
    }
}

void TFm_Module::ModifierlenomdudomaineClick()
{
    if (gIconeCourante < 0 || gIconeCourante >= gIdsDomaines.size()
        || gIdsDomaines.at(gIconeCourante) <= kDernierDomaineFixe) {
        forms::information(QStringLiteral("Ce domaine n'est pas modifiable"));
        return;
    }
    // gIconeCourante is 0 before any selection, so the index alone cannot show that nothing was
    // chosen; the empty name does.
    if (gNomDomaine.isEmpty()) {
        forms::error(
            QStringLiteral("Vous devez sélectionner un domaine avant de modifier son libellé !"));
        return;
    }
    {
        TFm_ModifDomaine dialog(*dm_, this);
        forms::showIfReady(dialog);
    }
    // The dialog's result is not tested: after a cancel gNouveauNomDomaine holds the old name, and
    // these lines change nothing.
    gNomsDomaines[gIconeCourante] = gNouveauNomDomaine;
    QLabel* libelle = gIcones[gIconeCourante].Libelle;
    libelle->setText(LibelleIcone(gNouveauNomDomaine, gVersion));
    // The new name may wrap to another number of lines, so the label needs a new size.
    libelle->adjustSize();
    gNomDomaine = gNouveauNomDomaine;
}

// Gives the common index of a picture or caption, or -1 for any other widget.
int TFm_Module::iconeDe(QObject* widget) const
{
    for (int i = 0; i < int(gIcones.size()); ++i)
        if (gIcones[i].Image == widget || gIcones[i].Libelle == widget)
            return i;
    return -1;
}

// A double-click on either label launches; a press selects only on the picture, so a double-click
// on a caption launches without selecting. Returning true stops the event there; the rest goes to
// the base class.
bool TFm_Module::eventFilter(QObject* watched, QEvent* event)
{
    const int icone = iconeDe(watched);
    if (icone >= 0) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            LanceModule(icone);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && watched == gIcones[icone].Image) {
            SelectionneIcone(icone);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFm_Module::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// Can run twice, on closing and then on destruction: clearing gIcones and resetting dm_ make the
// second run do nothing.
void TFm_Module::FormClose()
{
    for (TIcone& i : gIcones) {
        // Deleting a child label also removes it from its parent, so the window does not delete it
        // again.
        delete i.Image;
        delete i.Libelle;
    }
    gIcones.clear();
    if (dm_) {
        try {
            dm_->ValideTransaction();
            dm_->ferme();
        } catch (const std::exception&) {
            // The window closes whatever the reading connection does; it ends with its module.
        }
        // Outside the try, so the data module is released even when the commit or the closing
        // throws.
        dm_.reset();
    }
}

} // namespace startdesk
