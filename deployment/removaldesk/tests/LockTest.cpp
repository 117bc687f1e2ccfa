// removaldesk's own expert lock and the kind whose parameter file cannot be found.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>

#include <grp.h>
#include <unistd.h>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/TFormModeExpert.h"
#include "deployment/common/TFormReponseExpert.h"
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
                d.findChild<QPushButton*>("btnOK")->click();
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

// Draws the workstation's expert secret for this account's own group, as the installation
// does for the administrators'.
void drawSecretForThisAccount()
{
    sys::Settings::setValue(sys::keys::Security, sys::keys::AdminGroup,
        QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name));
    deploy::drawExpertSecret();
    ASSERT_TRUE(deploy::expertModeRefusal().isEmpty());
}

// The lock's answer tool is the program the installation registered: present and runnable, it
// is started with its window's option and the challenge; no version is read.
TEST(ExpertAnswerTool, TheRegisteredProgramIsStartedWithItsWindowAndTheChallenge)
{
    QTemporaryDir folder;
    const QString text = testing_files::writeFile(folder.filePath("texte"), "pas un programme");
    const QString tool = testing_files::writeFile(folder.filePath("pelgar_mdp"), "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    struct Case {
        QString path;
        bool started;
    };
    const Case cases[] = {
        { QString(), false },
        { folder.filePath("absent"), false },
        { text, false },
        { folder.path(), false },
        { tool, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        sys::Settings::setValue(deploy::AnswerToolKey, QStringLiteral("Path"), c.path);
        EXPECT_EQ(deploy::TFormModeExpert::answerToolCommand(QStringLiteral("1234567W")),
            c.started ? '"' + c.path + "\" --fenetre 1234567W" : QString());
    }
}

// The lock starts the answer tool for an account that may read the secret only: the tool
// (here a script that notes its arguments) gets the lock's own challenge.
TEST(ExpertAnswerTool, TheLockStartsItForAnAccountThatMayReadTheSecret)
{
    QTemporaryDir folder;
    const QString noted = folder.filePath("arguments");
    const QString tool = testing_files::writeFile(
        folder.filePath("pelgar_mdp"), "#!/bin/sh\necho \"$@\" >> '" + noted.toUtf8() + "'\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    sys::Settings::setValue(deploy::AnswerToolKey, QStringLiteral("Path"), tool);
    ASSERT_FALSE(deploy::expertModeRefusal().isEmpty());
    {
        deploy::TFormModeExpert refused; // no secret on the workstation yet
    }
    drawSecretForThisAccount();
    deploy::TFormModeExpert lock;
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(noted) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(testing_files::readFile(noted)), "--fenetre " + lock.Defi() + "\n");
}

// The tool's window shows the challenge and its answer; an account that cannot answer, or a
// text that is no challenge, is told why with the tool's exit code.
TEST(ExpertAnswerTool, ItsWindowShowsTheAnswerOrSaysWhyNot)
{
    const QString challenge = deploy::challengeAt(QTime(10, 41, 7, 3));
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_EQ(deploy::showExpertAnswer(challenge), 1);
        EXPECT_EQ(script.texts(), QStringList { deploy::expertModeRefusal() });
    }
    drawSecretForThisAccount();
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_EQ(deploy::showExpertAnswer("1234567"), 2);
        EXPECT_EQ(script.texts(), QStringList { "Code invalide : 1234567" });
    }
    forms::ModalScript script;
    script.dialog("TFormReponseExpert", [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>("LabelCode")->text(), "Code : " + challenge);
        const QString answer = d.findChild<QLabel*>("LabelReponse")->text();
        EXPECT_EQ(answer, deploy::deriveCode(challenge));
        EXPECT_EQ(answer.size(), 8);
        d.findChild<QPushButton*>("BitBtnFermer")->click();
    });
    EXPECT_EQ(deploy::showExpertAnswer(" " + challenge.toLower() + " "), 0);
    EXPECT_TRUE(script.done());
}

} // namespace
