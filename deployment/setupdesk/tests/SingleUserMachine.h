#pragma once
// A new single-user machine for the tests of the installation tools: its parameter file on
// the drive X: of the test's folder, and the suite's kit made from sql/ in "kit" (with the
// profiles database).
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>

#include "deployment/common/ParamInstall.h"
#include "deployment/setupdesk/KitMaker.h"
#include "platform/core/Failure.h"
#include "platform/system/Settings.h"
#include "platform/testing/Paths.h"
#include "platform/testing/TestDatabases.h"

namespace setupdesk_testing
{

class SingleUserMachine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (testing_db::TestDatabases::serverMode())
            GTEST_SKIP() << "a single-user machine works on the embedded engine";
        qputenv("TMPDIR", QFile::encodeName(dbs.pathOf("tmp")));
        // appgate's trace goes to its user's home folder.
        qputenv("HOME", QFile::encodeName(dbs.pathOf("home")));
        QDir().mkpath(dbs.pathOf("tmp"));
        QDir().mkpath(dbs.pathOf("home"));
        deploy::setMountPoint("X", dbs.pathOf("x"));
        sys::Settings::setValue(deploy::SetupKey, "Local", "X:", sys::Settings::Layer::Machine);
        params.file = testing_files::writeFile(deploy::ParamInstall::fileOnDrive("X:"), {});
        params.platform = "LINUX";
        params.establishments = QStringList { "0750001A" };
        params.drives.push_back({ "X:", dbs.pathOf("x") });
        params.groups.push_back({ "GESTION", "X:" });
        params.groups.push_back({ "OUTILS", "" });
        ASSERT_NO_THROW(params.save());
        dbs.copy("stock", "stock.fdb");
        dbs.copy("safekeep", "safekeep.fdb");
        dbs.copy("profiles", "profiles.fdb");
        deploy::KitSource source;
        source.stockDatabase = dbs.pathOf("stock.fdb");
        source.safekeepDatabase = dbs.pathOf("safekeep.fdb");
        source.profilesDatabase = dbs.pathOf("profiles.fdb");
        try {
            deploy::makeKit(dbs.pathOf("kit"), source);
        } catch (const core::Failure& f) {
            FAIL() << f.text().toStdString();
        }
    }

    // The folder of the programs the session installs (appgate and removaldesk are built
    // there).
    static QString programs()
    {
        return QFileInfo(testing_paths::program(QStringLiteral(TORVEL_APPGATE))).absolutePath();
    }

    testing_db::TestDatabases dbs;
    deploy::ParamInstall params;
};

} // namespace setupdesk_testing
