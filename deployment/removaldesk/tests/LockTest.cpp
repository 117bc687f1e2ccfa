// removaldesk's own expert lock and the kind whose parameter file cannot be found.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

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

TEST(RemovaldeskKind, AKindWithoutItsParameterFileSaysWhichStepFailed)
{
    sys::Settings::setValue(deploy::SetupKey, "Monoposte", "O", sys::Settings::Layer::Machine);
    struct Case {
        QString local; // the drive recorded for the kind
        QString message;
    };
    const Case cases[] = {
        { {}, "Impossible de déterminer l'unité du fichier de paramètres" },
        { "Q:", "Impossible de charger le fichier de paramètre sur l'unité Q:" },
    };
    for (const Case& c : cases) {
        sys::Settings::setValue(deploy::SetupKey, "Local", c.local, sys::Settings::Layer::Machine);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        removaldesk::TFormUnInstall window(true);
        EXPECT_EQ(script.texts(), QStringList { c.message });
    }
}

} // namespace
