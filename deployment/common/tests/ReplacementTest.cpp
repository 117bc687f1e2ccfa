// The replacement of several files by their restored copies: stopped after any of its
// steps (the process killed there), the next start finishes or undoes it, so that every file
// holds its former content or every one its new content, and nothing is left beside them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include "deployment/common/Replacement.h"
#include "platform/testing/TextFiles.h"

namespace
{

using deploy::Replacement;

// Two databases in two folders, and a third that did not exist before the replacement.
struct Files {
    QTemporaryDir dir;
    std::vector<Replacement::File> files;
    bool withNewFile;

    explicit Files(bool newFile)
        : withNewFile(newFile)
    {
        const QStringList names { "GAL/gal.fdb", "GAL/BDD/caisse.fdb", "GAL/neuve.fdb" };
        for (int i = 0; i < (newFile ? 3 : 2); ++i) {
            const QString database = dir.filePath(names[i]);
            const QString fresh = dir.filePath(names[i] + "-restauration-Ab12Cd.tmp");
            if (i < 2)
                testing_files::writeFile(database, "ancienne " + names[i].toUtf8());
            testing_files::writeFile(fresh, "nouvelle " + names[i].toUtf8());
            files.push_back({ database, fresh, i < 2 });
        }
    }
    // "ancienne", "nouvelle" or "mélange" (or what is wrong) over every database.
    QString state() const
    {
        QStringList seen;
        for (const Replacement::File& f : files) {
            const QByteArray content = testing_files::readFile(f.database);
            if (content.isEmpty())
                seen << (f.existed ? "perdue" : "ancienne"); // a new database stays absent
            else
                seen << QString::fromUtf8(content.split(' ').front());
        }
        seen.removeDuplicates();
        return seen.size() == 1 ? seen.front() : QStringLiteral("mélange");
    }
    // Every file of the folders that is not a database.
    QStringList leftovers() const
    {
        QStringList left;
        for (const QString& folder : { QStringLiteral("GAL"), QStringLiteral("GAL/BDD") })
            for (const QString& name : QDir(dir.filePath(folder)).entryList(QDir::Files))
                if (!name.endsWith(".fdb"))
                    left << name;
        return left;
    }
};

TEST(Replacement, StoppedAfterAnyStepTheNextStartLeavesEveryFileOldOrEveryFileNew)
{
    for (const bool newFile : { false, true }) {
        // The whole run, to count its steps.
        int steps = 0;
        {
            Files all(newFile);
            Replacement::run(all.files, [&](const QString&) { ++steps; });
            EXPECT_EQ(all.state(), "nouvelle");
            EXPECT_TRUE(all.leftovers().isEmpty()) << all.leftovers().join(' ').toStdString();
        }
        ASSERT_GE(steps, 6);
        bool sawOld = false, sawNew = false;
        for (int stop = 1; stop <= steps; ++stop) {
            SCOPED_TRACE(QStringLiteral("stopped after step %1 of %2%3")
                             .arg(stop)
                             .arg(steps)
                             .arg(newFile ? ", with a new database" : "")
                             .toStdString());
            Files f(newFile);
            // The process ends at once after that step, as a kill or a power cut would.
            EXPECT_EXIT(
                {
                    int n = 0;
                    Replacement::run(f.files, [&](const QString&) {
                        if (++n == stop)
                            ::_exit(9);
                    });
                    ::_exit(0);
                },
                ::testing::ExitedWithCode(9), "");
            // Any of the databases finds the journal at the next start.
            const QString through = f.files[size_t(stop) % f.files.size()].database;
            if (Replacement::pending(through).isEmpty())
                EXPECT_TRUE(Replacement::pending(f.files.front().database).isEmpty());
            else
                EXPECT_EQ(Replacement::recover(through).size(), qsizetype(f.files.size()));
            for (const Replacement::File& file : f.files)
                Replacement::recover(file.database);
            const QString state = f.state();
            EXPECT_TRUE(state == "ancienne" || state == "nouvelle") << state.toStdString();
            sawOld = sawOld || state == "ancienne";
            sawNew = sawNew || state == "nouvelle";
            EXPECT_TRUE(f.leftovers().isEmpty()) << f.leftovers().join(' ').toStdString();
        }
        EXPECT_TRUE(sawOld && sawNew);
    }
}

// A file that cannot take its database's place: every database keeps its former file.
TEST(Replacement, AFailureInTheMiddlePutsEveryFormerFileBack)
{
    Files f(false);
    QFile::remove(f.files.back().fresh); // the second copy is gone
    try {
        Replacement::run(f.files);
        ADD_FAILURE() << "replaced without its copy";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            "Impossible de remplacer la base de données " + f.files.back().database);
    }
    EXPECT_EQ(f.state(), "ancienne");
    EXPECT_TRUE(f.leftovers().isEmpty()) << f.leftovers().join(' ').toStdString();
    EXPECT_TRUE(Replacement::pending(f.files.front().database).isEmpty());
}

} // namespace

// A replacement done in part, killed, whose reference journal cannot be read at the next
// start (the first database's folder away): its recovery touches nothing and says why; once
// the folder is back it finishes, every file new.
TEST(Replacement, ARecoveryWithoutItsReferenceJournalRefusesAndTouchesNothing)
{
    QTemporaryDir dir;
    std::vector<Replacement::File> files;
    for (const char* name : { "A/a.fdb", "B/b.fdb" }) {
        const QString database = dir.filePath(name);
        testing_files::writeFile(database, "ancienne");
        testing_files::writeFile(database + "-restauration-Ab12Cd.tmp", "nouvelle");
        files.push_back({ database, database + "-restauration-Ab12Cd.tmp", true });
    }
    EXPECT_EXIT(
        {
            Replacement::run(files, [&](const QString& step) {
                if (step == "remplacement validé")
                    ::_exit(9);
            });
            ::_exit(0);
        },
        ::testing::ExitedWithCode(9), "");
    ASSERT_TRUE(QDir(dir.path()).rename("A", "A-ailleurs"));
    const QString second = files[1].database;
    try {
        Replacement::recover(second);
        ADD_FAILURE() << "recovered without its reference journal";
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains(Replacement::journalPath(files[0].database)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("est illisible"))) << text.toStdString();
    }
    EXPECT_EQ(testing_files::readFile(second), "nouvelle");
    EXPECT_FALSE(Replacement::pending(second).isEmpty());

    ASSERT_TRUE(QDir(dir.path()).rename("A-ailleurs", "A"));
    EXPECT_EQ(Replacement::recover(second).size(), 2);
    for (const Replacement::File& f : files) {
        EXPECT_EQ(testing_files::readFile(f.database), "nouvelle");
        EXPECT_EQ(QDir(QFileInfo(f.database).absolutePath()).entryList(QDir::Files),
            QStringList { QFileInfo(f.database).fileName() });
    }
}

// A journal that cannot be written: the replacement fails before any file moves, and
// leaves none of its own files beside the databases.
TEST(Replacement, AJournalThatCannotBeWrittenLeavesNoFileOfTheReplacement)
{
    Files f(false);
    // Where the second journal goes, a folder: its renaming into place fails.
    ASSERT_TRUE(QDir().mkpath(Replacement::journalPath(f.files.back().database)));
    EXPECT_THROW(Replacement::run(f.files), std::exception);
    EXPECT_EQ(f.state(), "ancienne");
    QStringList left = f.leftovers();
    left.removeAll(QFileInfo(f.files.back().fresh).fileName());
    left.removeAll(QFileInfo(f.files.front().fresh).fileName());
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
    EXPECT_TRUE(Replacement::pending(f.files.front().database).isEmpty());
}
