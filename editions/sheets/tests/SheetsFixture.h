#pragma once
// The lists' year with every movement recorded as not yet on any sheet, the sheets' menu
// items registered.
#include "editions/lists/tests/ListsFixture.h"
#include "editions/sheets/SheetsMenu.h"

namespace sheetstest
{

class SheetsTest : public liststest::ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        exec({ "UPDATE MOUVEMENT SET MVT_EDFART = 'N', MVT_EDFFOU = 'N', MVT_EDFCA = 'N', "
               "MVT_EDFCJ = 'N'",
            "UPDATE ARTICLE SET ART_PMP = 2, ART_DP = 1.9 WHERE ART_ID = 1" });
        stock::registerSheetsMenuHandlers();
    }
    // The movements whose mark `column` is "O".
    QStringList marked(const char* column)
    {
        return testing_db::rows(*stock,
            QStringLiteral("SELECT MVT_ID FROM MOUVEMENT WHERE %1 = 'O' ORDER BY MVT_ID")
                .arg(QLatin1String(column)));
    }
};

} // namespace sheetstest
