#pragma once
// A new single-user machine on which the tests drive setupdesk's wizard and its dialogs by
// their named controls.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "deployment/setupdesk/TFormMain.h"
#include "deployment/setupdesk/tests/SingleUserMachine.h"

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
        QPushButton* button = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        ASSERT_TRUE(button->isEnabled()) << d.objectName().toStdString();
        button->click();
    }
};

} // namespace setupdesk_testing
