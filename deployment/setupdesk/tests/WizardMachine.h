#pragma once
// A new single-user machine on which the tests drive setupdesk's wizard and its dialogs by
// their named controls.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "deployment/setupdesk/TFormMain.h"
#include "deployment/setupdesk/tests/SingleUserMachine.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"

namespace setupdesk_testing
{

class WizardMachine : public SingleUserMachine
{
protected:
    // The wizard on the machine's kit, installing the built programs in "prefix/bin".
    setupdesk::TFormMain::Options options() const
    {
        setupdesk::TFormMain::Options o;
        o.catalogue = dbs.pathOf("kit/catalog.inf");
        o.programsSource = programs();
        o.programsTarget = dbs.pathOf("prefix/bin");
        return o;
    }

    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    static void click(QWidget& w, const char* name)
    {
        auto* b = child<QPushButton>(w, name);
        ASSERT_TRUE(b) << name;
        b->click();
    }

    // OK of a dialog's button box, which must be enabled.
    static void ok(QDialog& d)
    {
        QPushButton* button = d.findChild<QPushButton*>("btnOK");
        ASSERT_TRUE(button->isEnabled()) << d.objectName().toStdString();
        button->click();
    }
};

// A machine where setupdesk runs for the first time: no parameter file, no drive recorded for
// the single-user kind.
class FirstRunMachine : public WizardMachine
{
protected:
    void SetUp() override
    {
        WizardMachine::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(params.file);
        sys::Settings::remove(deploy::SetupKey, "Local", sys::Settings::Layer::Machine);
    }

    // From the list page: ticks the kit's only application and installs it, without the
    // backup nor another session.
    static void installTheOnlyApplication(setupdesk::TFormMain& wizard, forms::ModalScript& script)
    {
        auto* list = wizard.findChild<QListWidget*>("CheckListBoxAppli");
        ASSERT_EQ(list->count(), 1);
        list->item(0)->setCheckState(Qt::Checked);
        click(wizard, "BTNsuivant");
        ASSERT_EQ(wizard.currentPage(), setupdesk::TFormMain::Summary);
        script.answer(QMessageBox::No).answer(QMessageBox::No);
        click(wizard, "BTNInstaller");
        EXPECT_TRUE(script.done()) << script.texts().join("\n").toStdString();
    }

    // Types a folder in the disk dialog.
    static forms::ModalScript::DialogStep folder(const QString& path)
    {
        return [path](QDialog& d) {
            d.findChild<QLineEdit*>("EditDossier")->setText(path);
            ok(d);
        };
    }
};

} // namespace setupdesk_testing
