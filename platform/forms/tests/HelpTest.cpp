/*
 * Checks how help is opened at a dialog's context and what is said when it can't be. The fixture
 * replaces the opener of sys::Help with one that records the URLs, so no browser starts, and keeps
 * its files in a temporary folder. The failing paths are read from the boxes recorded by a
 * ModalScript, whose answers must be queued before each call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/forms/ShowHelp.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"
#include "platform/system/Help.h"

namespace
{

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys::Help::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // The opener and the file are static settings that outlast the test. The opener also holds
    // `this`, so it must be removed before the fixture is destroyed.
    void TearDown() override
    {
        sys::Help::setOpener({});
        sys::Help::setFile({});
    }
    // Leaves an empty file, closed when `f` goes out of scope. Its existence and its extension are
    // all that these tests need.
    QString makeFile(const QString& name)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir dir;
    QList<QUrl> opened;
};

TEST_F(HelpTest, TheHelpFileOpensAtTheContextOfTheDialog)
{
    // The space in the name checks that the path survives the trip through a URL.
    const QString pdf = makeFile(QStringLiteral("aide stock.pdf"));
    const QString html = makeFile(QStringLiteral("aide.htm"));
    sys::Help::setFile(pdf);
    forms::showHelp(14);
    sys::Help::setFile(html);
    forms::showHelp(122);
    forms::showHelpContents();

    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].toLocalFile(), pdf);
    // The form of the fragment follows the file type: a PDF gets a named destination, an HTML page
    // a plain anchor. The contents page has no fragment at all.
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("nameddest=contexte-14"));
    EXPECT_EQ(opened[1].toLocalFile(), html);
    EXPECT_EQ(opened[1].fragment(), QStringLiteral("contexte-122"));
    EXPECT_FALSE(opened[2].hasFragment());
}

TEST_F(HelpTest, AMissingFileIsReportedClearly)
{
    sys::Help::setFile(QDir(dir.path()).filePath(QStringLiteral("absent.pdf")));
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    forms::showHelp(1);
    // With no file set the message is a different one, without a path; the opener must not be
    // called in either case.
    sys::Help::setFile({});
    forms::showHelp(1);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Le fichier d'aide « %1 » est introuvable.")
            .arg(
                QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("absent.pdf")))));
    EXPECT_EQ(script.boxes()[1].text,
        QStringLiteral("Aucun fichier d'aide n'est défini pour cette installation."));
}

TEST_F(HelpTest, WithoutABrowserItSaysSoAndWhereThePageIs)
{
    const QString html = makeFile(QStringLiteral("aide.html"));
    const QString pdf = makeFile(QStringLiteral("aide.pdf"));
    // Replaces the recording opener by one that reports failure, which leads to the messages under
    // test.
    sys::Help::setOpener([](const QUrl&) { return false; });
    // A search path where no program hands documents to a viewer.
    const QByteArray searchPath = qgetenv("PATH");
    // PATH belongs to the whole process, so the old value is kept and put back before the texts
    // are compared. The temporary folder holds only the two help files at this point.
    qputenv("PATH", dir.path().toLocal8Bit());
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    sys::Help::setFile(html);
    forms::showHelp(3);
    sys::Help::setFile(pdf);
    forms::showHelpContents();
    // The viewer is there but failed.
    QFile xdgOpen(QDir(dir.path()).filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(xdgOpen.open(QIODevice::WriteOnly));
    xdgOpen.close();
    // The execute permission lets the empty file count as an installed program. The message then
    // changes from "no browser installed" to "could not be opened" for the same HTML page.
    xdgOpen.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    sys::Help::setFile(html);
    forms::showHelp(3);
    qputenv("PATH", searchPath);
    // The three texts follow the order of the calls: HTML without a browser, PDF without a reader,
    // then HTML with a viewer that fails.
    EXPECT_EQ(script.texts(),
        QStringList({ QStringLiteral("L'aide ne peut pas s'afficher : aucun navigateur n'est "
                                     "installé sur ce poste.\r\nLa page d'aide est « %1 ».")
                          .arg(QDir::toNativeSeparators(html)),
            QStringLiteral("L'aide ne peut pas s'afficher : aucun lecteur de documents PDF n'est "
                           "installé sur ce poste.\r\nLe document d'aide est « %1 ».")
                .arg(QDir::toNativeSeparators(pdf)),
            QStringLiteral("Le fichier d'aide « %1 » n'a pas pu être ouvert.")
                .arg(QDir::toNativeSeparators(html)) }));
}

} // namespace
