// The folder and the names of the purchase orders' PDF files.
#include <gtest/gtest.h>

#include "stockcore/base/PurchaseOrderFiles.h"

namespace
{

struct FolderCase {
    const char* ficAide;
    const char* folder; // nullptr: none
};

const FolderCase folderCases[] = {
    { "C:\\Appli\\torvel\\aide\\gal.hlp", "C:\\Appli\\torvel\\" },
    { "/home/anne/.local/share/torvel/aide/stock_alimentaire.html",
        "/home/anne/.local/share/torvel/" },
    // The first folder of that name.
    { "/srv/torvel/torvel/aide.html", "/srv/torvel/" },
    // Separators mixed.
    { "D:/Appli\\torvel/aide.html", "D:/Appli\\torvel/" },
    // Case counts.
    { "C:\\Appli\\TORVEL\\aide\\gal.hlp", nullptr },
    // The word inside a longer name is no folder of that name.
    { "C:\\Appli\\torvelV5\\aide\\gal.hlp", nullptr },
    { "/opt/mytorvel/aide.html", nullptr },
    // A file named so is no folder.
    { "/opt/aide/torvel", nullptr },
    { "", nullptr },
};

TEST(PurchaseOrderFiles, TheFolderIsThePathUpToItsTorvelFolder)
{
    for (const FolderCase& c : folderCases) {
        const std::optional<QString> folder
            = stock::dossierFichiersPdf(QString::fromUtf8(c.ficAide));
        if (c.folder == nullptr)
            EXPECT_FALSE(folder) << c.ficAide << " gave " << folder->toStdString();
        else {
            ASSERT_TRUE(folder) << c.ficAide;
            EXPECT_EQ(*folder, QString::fromUtf8(c.folder)) << c.ficAide;
        }
    }
}

struct NameCase {
    const char* folder;
    const char* uaj;
    const char* domaine;
    qint64 cdeId;
    const char* file; // nullptr: refused
};

#ifdef Q_OS_WIN
const char* const kWindowsFile = "C:\\Appli\\torvel\\0123456X_GAL_bc200500012.pdf";
#else
// A Windows folder is no folder here: its file would land in the working folder.
const char* const kWindowsFile = nullptr;
#endif

const NameCase nameCases[] = {
    { "C:\\Appli\\torvel\\", "0123456X", "GAL", 200500012, kWindowsFile },
    { "torvel/", "0123456X", "GAL", 1, nullptr },
    { "/data/torvel/", "0999999Z", "GAL", 202600001, "/data/torvel/0999999Z_GAL_bc202600001.pdf" },
    // A folder without its separator gets one.
    { "/data/torvel", "0999999Z", "GSB", 202600002, "/data/torvel/0999999Z_GSB_bc202600002.pdf" },
    // Nothing that could leave the folder.
    { "/data/torvel/", "../etc", "GAL", 1, nullptr },
    { "/data/torvel/", "0999999Z", "G/L", 1, nullptr },
    { "/data/torvel/", "0999999Z", "G\\L", 1, nullptr },
    { "/data/torvel/", "09..99Z", "GAL", 1, nullptr },
    { "/data/torvel/", "", "GAL", 1, nullptr },
    { "/data/torvel/", "0999999Z", "", 1, nullptr },
    { "", "0999999Z", "GAL", 1, nullptr },
};

TEST(PurchaseOrderFiles, AnOrdersFileIsNamedInsideTheFolderOnly)
{
    for (const NameCase& c : nameCases) {
        const std::optional<QString> file = stock::fichierBonCommande(QString::fromUtf8(c.folder),
            QString::fromUtf8(c.uaj), QString::fromUtf8(c.domaine), c.cdeId);
        if (c.file == nullptr)
            EXPECT_FALSE(file) << c.uaj << " " << c.domaine << " gave " << file->toStdString();
        else {
            ASSERT_TRUE(file) << c.uaj << " " << c.domaine;
            EXPECT_EQ(*file, QString::fromUtf8(c.file));
        }
    }
}

TEST(PurchaseOrderFiles, AHelpFileWithoutTheFolderNamesNoFile)
{
    EXPECT_FALSE(stock::fichierBonCommandeAide(QStringLiteral("/opt/aide/gal.html"),
        QStringLiteral("0999999Z"), QStringLiteral("GAL"), 1));
    EXPECT_EQ(stock::fichierBonCommandeAide(QStringLiteral("/opt/torvel/aide/gal.html"),
                  QStringLiteral("0999999Z"), QStringLiteral("GAL"), 202600003),
        QStringLiteral("/opt/torvel/0999999Z_GAL_bc202600003.pdf"));
}

} // namespace
