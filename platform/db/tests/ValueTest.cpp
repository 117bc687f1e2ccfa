#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/db/Value.h"

using db::Numeric;
using db::Value;

namespace
{

// One value of each kind, texts and blobs long enough to live on the heap.
std::vector<Value> oneOfEachKind()
{
    return { Value(), Value(qint64(-42)), Value(Numeric { 1250, 2 }), Value(3.5),
        Value(QStringLiteral("Crème fraîche et œufs de la ferme")), Value(QDate(2024, 2, 29)),
        Value(db::LocalTimestamp { QDate(2024, 3, 1), QTime(7, 30, 5) }),
        Value(QByteArray(100, 'z')) };
}

TEST(ValueTest, CopiesAndMovesKeepTheKindAndTheValue)
{
    const std::vector<Value> values = oneOfEachKind();
    for (const Value& v : values) {
        SCOPED_TRACE(int(v.kind()));
        const Value copy(v);
        EXPECT_EQ(copy.kind(), v.kind());
        EXPECT_EQ(copy, v);
        EXPECT_EQ(copy.toString(), v.toString());

        Value source(v);
        const Value moved(std::move(source));
        EXPECT_EQ(moved.kind(), v.kind());
        EXPECT_EQ(moved, v);

        // Assigned over every kind, by copy and by move, and onto itself.
        for (const Value& before : values) {
            Value target(before);
            target = v;
            EXPECT_EQ(target.kind(), v.kind());
            EXPECT_EQ(target, v);
            Value other(before);
            Value donor(v);
            other = std::move(donor);
            EXPECT_EQ(other.kind(), v.kind());
            EXPECT_EQ(other, v);
            Value& same = target;
            target = same;
            EXPECT_EQ(target, v);
        }
    }
}

TEST(ValueTest, ACopyIsIndependentOfItsSource)
{
    Value text(QStringLiteral("Beurre doux"));
    const Value copy(text);
    text = Value(12);
    EXPECT_EQ(copy.toString(), QStringLiteral("Beurre doux"));
    EXPECT_EQ(text.toInt(), 12);

    std::vector<Value> row { Value(QStringLiteral("a")), Value(QByteArray("b")), Value(1.5) };
    const std::vector<Value> kept = row;
    for (Value& v : row)
        v = Value();
    EXPECT_EQ(kept[0].toString(), QStringLiteral("a"));
    EXPECT_EQ(kept[1].toBytes(), QByteArray("b"));
    EXPECT_EQ(kept[2].toDouble(), 1.5);
    EXPECT_TRUE(row[0].isNull());
}

TEST(ValueTest, InvalidDatesAndAbsentOptionalsAreNull)
{
    EXPECT_TRUE(Value(QDate()).isNull());
    EXPECT_TRUE(Value(QDateTime()).isNull());
    EXPECT_TRUE(Value(db::LocalTimestamp { QDate(2024, 1, 1), QTime() }).isNull());
    EXPECT_TRUE(Value(std::optional<double>()).isNull());
    EXPECT_EQ(Value(std::optional<double>(2.5)).toDouble(), 2.5);
    EXPECT_EQ(Value(QDateTime(QDate(2024, 1, 2), QTime(3, 4))).kind(), Value::Kind::Timestamp);
}

} // namespace
