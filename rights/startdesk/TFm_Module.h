#pragma once
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace startdesk
{

class TDm_Chargement;
class TFm_Chargement;

// One icon of the launcher: a picture and a caption, the program to start and the last
// four arguments of its launch line (ETAB_ID, COD_DOMAINE, UAJ, UTILISATEUR_ID).
struct TIcone {
    QLabel* Image = nullptr;
    QLabel* Libelle = nullptr;
    QString FichierExe;
    QStringList ParamsLancement;
};

// The launcher's window. Its creation runs the whole start-up: the profiles database from
// the settings, the login, the choice of the establishment, one icon per domain installed
// there for which the user holds a profile (plus the milk-subsidy switch-over when
// allowed). When the start-up stops, started() is false and the program ends.
// A double-click on an icon starts its module with the launch line:
//   LOGIN, "*", ETAB_ID, COD_DOMAINE, UAJ, UTILISATEUR_ID,
// and a one-time token of the user in its environment (see rights/toolbox/LaunchToken.h):
// nothing on the command line lets another start a module as the user.
class TFm_Module : public QWidget
{
public:
    // `programPath`: the launcher's own file (its folder holds milkswitch; the help file
    // is found from it); the running program by default.
    explicit TFm_Module(const QString& programPath = {}, QWidget* parent = nullptr);
    ~TFm_Module() override;

    bool started() const { return started_; }

    bool ChargementIcones();
    bool ChargementMilkswitch();
    void PositionneIcones(int nbIcones, int largeur);
    void ModifierlenomdudomaineClick();
    void LanceModule(int icone);
    void SelectionneIcone(int icone);

    // The icon lists, indexed like the icons.
    std::vector<TIcone> gIcones;
    QStringList gNomsDomaines;
    QList<int> gIdsDomaines;
    QStringList gVersionsDomaines;
    int gNbIcones = 0;
    int gIconeCourante = 0;
    bool gIgnoreClic = false;
    bool FDomaineGAL = false;

    // Offered on the captions of the domains the administrator may rename.
    QAction* Modifierlenomdudomaine;
    QMenu* PpMnIcone;
    QLabel* imMilkswitch;

    TDm_Chargement* dm() const { return dm_.get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    bool startup();
    void FormClose();
    void ajouteIcone(const QPixmap& picture, const QString& nom, int id, const QString& version,
        const QString& fichierExe, const QString& codeDomaine, bool popup);
    int iconeDe(QObject* widget) const;

    QString programPath_;
    std::unique_ptr<TDm_Chargement> dm_;
    QPointer<TFm_Chargement> splash_;
    bool started_ = false;
};

// The caption of an icon: the domain name wrapped to lines of at most 16 characters
// (broken only at a blank, a tab or a hyphen), a line break and the version.
QString LibelleIcone(const QString& nomDomaine, const QString& version);

} // namespace startdesk
