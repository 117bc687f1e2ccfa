#pragma once
// The fixture of the demo's tests: a food stock database made from sql/, opened in the food
// domain, that the tests seed as tools/demo does on the day kToday.
#include <QDate>

#include "stock/demo/DemoStock.h"
#include "stockcore/base/Globale.h"
#include "stockcore/testing/StockTest.h"

namespace demotest
{

inline const QDate kToday(2026, 10, 6);

class DemoTest : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
        StockTest::SetUp();
    }
    void TearDown() override
    {
        StockTest::TearDown();
        globale::gCodeDomaine.clear();
    }
    // One run of the demo seed, on a data module of its own as the program has.
    void seed()
    {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(module, runState, kToday);
    }
};

} // namespace demotest
