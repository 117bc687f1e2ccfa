// The routines the installation tools share.
#include <gtest/gtest.h>

#include "deployment/common/Routines.h"

namespace
{

TEST(SizeText, SizesAreWrittenInTheLargestUnitBelowNineHundred)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const qint64 k = 1024;
    const Case cases[] = {
        { 0, "0.0 Ko" },
        { 5120, "5.0 Ko" },
        { 5632, "5.5 Ko" },
        { 9 * k, "9.0 Ko" },
        { 10 * k, "10 Ko" },
        { 900 * k - 1, "900 Ko" },
        { 900 * k, "0.9 Mo" },
        { 13952 * k, "13.6 Mo" },
        { 40 * k * k, "40.0 Mo" },
        { 200 * k * k, "200.0 Mo" },
        { 900 * k * k, "0.88 Go" },
        { 1000 * k * k, "0.98 Go" },
        { 900 * k * k * k, "0.879 To" },
        { 900 * k * k * k * k, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(deploy::sizeAsText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

} // namespace
