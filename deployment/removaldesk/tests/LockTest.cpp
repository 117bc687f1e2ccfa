// removaldesk's own expert lock and the kind whose parameter file cannot be found.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/Uninstaller.h"
#include "deployment/removaldesk/TFormModeExpertUnst.h"
#include "deployment/removaldesk/TFormUnInstall.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"

namespace
{

TEST(RemovaldeskLock, ItsCancelButtonGoesToTheLocalApplications)
{
    forms::ModalScript script;
    script.dialog("TFormModeExpertUnst", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Activation du mode expert");
        EXPECT_EQ(
            d.findChild<QLabel*>("LabelAcces")->text(), "Accès au module\nde désinstallation");
        EXPECT_EQ(d.findChild<QLabel*>("LabelInfo")->text(),
            "Pour accèder au module complet, veuillez contacter un technicien du BOMU en lui "
            "indiquant le code suivant :");
        EXPECT_EQ(d.findChild<QLabel*>("LabelModuleLimite")->text(),
            "ou accédez au module limité pour désinstaller certaines applications locales à "
            "votre poste :");
        auto* cancel = d.findChild<QPushButton*>("BitBtnCancel");
        EXPECT_EQ(cancel->text(), "Désinstallation des applications locales");
        cancel->click();
    });
    // Nothing installed: the window opens on its kinds, the limited module's.
    removaldesk::TFormUnInstall window;
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(window.ModeExpert());
    EXPECT_FALSE(window.findChild<QLabel*>("LabelModeExpert")->isVisibleTo(&window));
}

// A local kind without its parameter file asks the disk of a new one, as setupdesk's first
// run does; a file that cannot be read says so.
TEST(RemovaldeskKind, AKindWithoutItsParameterFileAsksItsDiskOrSaysWhichStepFailed)
{
    QTemporaryDir machine;
    const QString site = machine.filePath("site");
    // A file of a platform the tools refuse, on the drive recorded as Q:.
    deploy::setMountPoint("Q", machine.filePath("q"));
    testing_files::writeFile(
        deploy::ParamInstall::fileOnDrive("Q:"), "[General]\r\nHostPlateforme=NOVELL\r\n");
    struct Case {
        QString local; // the drive recorded for the kind
        QString typed; // the folder typed in the disk dialog; none: the dialog cancelled
        QStringList texts;
    };
    const Case cases[] = {
        { {}, {}, { "Aucun disque local n'a été sélectionné" } },
        { {}, site, { "Aucune application du Pelgar n'a été installée sur ce poste" } },
        { "Q:", {}, { "Impossible de charger le fichier de paramètre sur l'unité Q:" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join("").toStdString());
        // An empty uninstall folder takes the kind's value away: it is written again.
        sys::Settings::setValue(deploy::SetupKey, "Monoposte", "O", sys::Settings::Layer::Machine);
        sys::Settings::setValue(deploy::SetupKey, "Local", c.local, sys::Settings::Layer::Machine);
        forms::ModalScript script;
        if (c.local.isEmpty())
            script.dialog("TFormSelectUnite", [&](QDialog& d) {
                if (c.typed.isEmpty())
                    return d.reject();
                d.findChild<QLineEdit*>("EditDossier")->setText(c.typed);
                d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
        script.answer(QMessageBox::Ok);
        removaldesk::TFormUnInstall window(true);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), c.texts);
    }
    // The folder typed became the local drive, with its new parameter file.
    deploy::ParamInstall made;
    sys::Settings::setValue(
        deploy::SetupKey, "Local", deploy::letterForFolder(site), sys::Settings::Layer::Machine);
    ASSERT_NO_THROW(made.loadForKind(false));
    EXPECT_TRUE(made.host.isEmpty());
}

} // namespace
