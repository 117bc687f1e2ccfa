// The sections and keys of an INI file, listed as the profile functions see them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/system/IniFile.h"
#include "platform/testing/FailureText.h"

namespace
{

TEST(IniFile, SectionsAndKeysAreListedInTheFileOrderEachOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("appli.inf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lines that must give no key: a comment after a leading blank, a line without an equal sign,
    // and one with nothing before it. The blanks around "Version = 5.0" belong to neither the key
    // nor the value.
    f.write("; en-tête\r\n[General]\r\nNom=Stock\r\n ; Version=0\r\nVersion = 5.0\r\n"
            "sans signe égal\r\n=orphelin\r\n[Composants]\r\nA=1\r\n[GENERAL]\r\nNOM=Autre\r\n"
            "Code=X\r\n[Vide]\r\n");
    f.close();
    sys::IniFile ini(path);

    // [GENERAL] repeats [General] in another case, so it adds no second entry, and the empty
    // [Vide] is still listed.
    EXPECT_EQ(ini.sections(), (QStringList { "General", "Composants", "Vide" }));
    struct Case {
        QString section;
        QStringList keys;
    };
    const Case cases[] = {
        // The first of two equal sections is the one read, as for a value.
        { QStringLiteral(" general "), { "Nom", "Version" } },
        { QStringLiteral("Composants"), { "A" } },
        { QStringLiteral("Vide"), {} },
        { QStringLiteral("Absente"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        EXPECT_EQ(ini.keys(c.section), c.keys);
    }
    EXPECT_EQ(ini.value(QStringLiteral("general"), QStringLiteral("version"), {}), "5.0");

    // An absent file lists no sections without failing, while a folder given as the file fails
    // with a text that starts with its path.
    sys::IniFile missing(dir.filePath(QStringLiteral("absent.inf")));
    EXPECT_EQ(missing.sections(), QStringList {});
    sys::IniFile folder(dir.path());
    EXPECT_EQ(testing_failures::failureText([&] { folder.sections(); }),
        dir.path() + QStringLiteral(" n'est pas un fichier"));
}

} // namespace
