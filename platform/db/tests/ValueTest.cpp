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

// A text read from UTF-8 over any value before it reads as QString::fromUtf8 reads the same
// bytes, whether it took the room of the text before (its own, with room enough) or a new
// text; a copy of the value before, taken earlier, keeps its characters.
TEST(ValueTest, ATextReadOverAnotherReadsAsTheBytesSay)
{
    const QByteArray texts[]
        = { QByteArray(), QByteArray("Lait"), QByteArray("Crème fraîche, œufs, n° 12"),
              QByteArray("\xF0\x9F\x8D\x8E pomme"), QByteArray("\xEF\xBB\xBFmarqué"),
              QByteArray("coup\xFF\xC3 tronqué\xE2\x82"), QByteArray(300, 'x') };
    std::vector<Value> before = oneOfEachKind();
    for (const QByteArray& t : texts)
        before.push_back(Value(QString::fromUtf8(t) + QStringLiteral("…")));
    for (const Value& old : before) {
        for (const QByteArray& t : texts) {
            for (const bool copied : { false, true }) {
                SCOPED_TRACE(old.toString().toStdString() + " <- " + t.toStdString()
                    + (copied ? " (copied)" : ""));
                const QString oldText = old.toString();
                // The value before with a text of its own, or shared with a copy.
                Value v = old.kind() == Value::Kind::Text
                    ? Value(QString(oldText.constData(), oldText.size()))
                    : old;
                const Value kept = copied ? v : Value();
                const QChar* const room
                    = v.kind() == Value::Kind::Text ? v.toString().constData() : nullptr;
                v.assignUtf8(t.constData(), t.size());
                EXPECT_EQ(v.kind(), Value::Kind::Text);
                EXPECT_EQ(v.toString(), QString::fromUtf8(t));
                if (copied) {
                    EXPECT_EQ(kept, old);
                } else if (room && oldText.size() >= t.size()) {
                    EXPECT_EQ(v.toString().constData(), room); // no new text made
                }
            }
        }
    }
}

} // namespace
