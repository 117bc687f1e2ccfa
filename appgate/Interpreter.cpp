/*
 * Runs a script held as a list of lines. Declarations and labels are first gathered into one table
 * of named objects; run then pairs the blocks and walks a line index, choosing the action by each
 * line's first word. Labels hold line positions, so lines may not be added or removed once they
 * are collected. Work is charged through spend, which enforces the step and time bounds, and
 * errors leave as ScriptError. Values carry a secret flag through expressions, and a branch
 * decided by a secret is kept out of the trace.
 */
#include "appgate/Interpreter.h"

#include "appgate/Tokeniser.h"

#include "platform/core/NumberFormat.h"
#include "platform/system/Settings.h"

#include <QThread>

#include <ctime>
#include <optional>

namespace appgate
{

using Kind = NamedObject::Kind;

namespace
{

// The clock is read once in so many steps: reading it costs more than a step.
constexpr qint64 kStepsPerTimeCheck = 1024;

// Counts the nanoseconds of processor time used by the calling thread, so time spent asleep does
// not count.
qint64 threadProcessorTime()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

double scriptTimeLimit()
{
    // A decimal comma reads as a point; what is no number leaves the shipped bound.
    const auto seconds = [](const QVariant& v) {
        bool ok = false;
        const double n = v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? std::optional<double>(n) : std::nullopt;
    };
    // The setting is tried first, then the default, then 0. "2,5" gives 2.5. A setting of "-3" is
    // a number, so it does not fall back to the default but gives 0.
    const double n
        = seconds(sys::Settings::value(kTimeLimitKey, kTimeLimitName))
              .value_or(
                  seconds(sys::Settings::defaultValue(kTimeLimitKey, kTimeLimitName)).value_or(0));
    return n > 0 ? n : 0;
}

Interpreter::Interpreter(Host& host, TraceLog& log, Options options)
    : host_(host)
    , log_(log)
    , options_(std::move(options))
{
    // The caller may bring its own pause and clock; such a clock must count nanoseconds, since
    // checkTime divides by 1e9.
    if (!options_.sleep)
        options_.sleep = [](int ms) { QThread::msleep(ulong(ms)); };
    if (!options_.clock)
        options_.clock = threadProcessorTime;
}

Interpreter::~Interpreter() = default;

void Interpreter::fail(const char* messageWithLine) const
{
    // The placeholder in the message receives the script line, or asterisks while a secret branch
    // runs, so an error does not show which way it went.
    throw ScriptError { QString::fromUtf8(messageWithLine).arg(shownLine()) };
}

void Interpreter::limit(const QString& message) const
{
    // The second member marks a bound that was exceeded, as opposed to a mistake in the script.
    throw ScriptError { message, true };
}

QString Interpreter::shownLine() const
{
    return hidden() ? QStringLiteral("****") : line_;
}

void Interpreter::push(int index)
{
    // GOSUB, REPEAT and WHILE share this stack, so the bound covers endless recursion and deeply
    // nested loops alike.
    if (int(stack_.size()) >= options_.maxStackDepth)
        limit(QStringLiteral("Pile d'appels pleine (%1)").arg(shownLine()));
    stack_.push_back(index);
}

void Interpreter::spend(qsizetype characters, qint64 steps)
{
    // Text is charged by length in whole steps; the division drops the remainder, so a short text
    // adds nothing.
    steps_ += steps + characters / kCharactersPerStep;
    if (options_.maxSteps > 0 && steps_ > options_.maxSteps)
        limit(QStringLiteral("Script arrêté après %1 étapes (%2)")
                  .arg(options_.maxSteps)
                  .arg(shownLine()));
    if (steps_ >= nextTimeCheck_) {
        nextTimeCheck_ = steps_ + kStepsPerTimeCheck;
        checkTime();
    }
}

void Interpreter::checkTime()
{
    // A bound of zero or less means that the time is not limited.
    if (options_.maxSeconds <= 0)
        return;
    // Time recorded in waited_ is taken off, so only computing counts towards the bound.
    const double computed = double(options_.clock() - started_ - waited_) / 1e9;
    if (computed > options_.maxSeconds)
        limit(
            QStringLiteral("Script arrêté après %1 s (%2)")
                .arg(core::formatFloat(QStringLiteral("0.###"), options_.maxSeconds), shownLine()));
}

void Interpreter::checkLength(qsizetype length) const
{
    // Called before two texts are joined, so that a text over the limit is never built.
    if (length > options_.maxStringLength)
        limit(QStringLiteral("Chaîne de plus de %1 caractères (%2)")
                  .arg(options_.maxStringLength)
                  .arg(shownLine()));
}

void Interpreter::clean()
{
    cleanScript(script_);
}

void Interpreter::collectDeclarations()
{
    // The lines are taken by reference because a declaration is blanked once read; line_ keeps a
    // copy for the error messages.
    for (QString& line : script_) {
        line_ = line;
        Tokeniser t(line);
        const QString first = t.next();
        if (first == QLatin1String("CONST")) {
            // The table's size before the addition is the new entry's index, which relies on add()
            // appending at the end.
            const int index = objects_.size();
            objects_.add(Kind::Constant, t.next());
            if (t.next() != QLatin1String("="))
                fail("Constante %1 mal déclarée");
            const QString word = t.next();
            Value value;
            if (word == QLatin1String("\"")) {
                const std::optional<QString> text = t.readString();
                if (!text)
                    fail("Chaîne mal déclarée (%1)");
                value = Value::string(*text);
            } else {
                // A constant takes one literal, text or integer; an expression or the name of
                // another constant is not evaluated here.
                const std::optional<qint32> number = wordToInteger(word);
                if (!number)
                    fail("Constante %1 mal déclarée");
                value = Value::integer(*number);
            }
            objects_.at(index).value = value;
            line.clear();
        } else if (first == QLatin1String("VAR")) {
            const QString name = t.next();
            if (name.isEmpty())
                fail("Variable mal déclarée (%1)");
            objects_.add(Kind::Variable, name);
            line.clear();
        }
    }
    // Cleans the script again after the declarations are blanked; this must happen before
    // collectLabels records line positions.
    cleanScript(script_);
}

void Interpreter::collectLabels()
{
    for (int i = 0; i < script_.size(); ++i) {
        line_ = script_[i];
        Tokeniser t(line_);
        if (t.next() != QLatin1String(":"))
            continue;
        const QString name = t.next();
        if (name.isEmpty())
            fail("Label mal déclaré (%1)");
        // Stores the line after the label. A label on the last line thus holds the script's size,
        // which jumpTarget refuses as outside the script.
        objects_.add(Kind::Label, name).value = Value::integer(i + 1);
    }
}

void Interpreter::parseFlag(Tokeniser& t)
{
    // Flags take effect when the run reaches their line and hold until another such line changes
    // them.
    const QString flag = t.next();
    bool* target = flag == QLatin1String("TRACE") ? &trace_
        : flag == QLatin1String("COPY")           ? &copy_
        : flag == QLatin1String("EXEC")           ? &exec_
                                                  : nullptr;
    if (!target)
        fail("Flag inconnu (%1)");
    const QString state = t.next();
    if (state == QLatin1String("ON"))
        *target = true;
    else if (state == QLatin1String("OFF"))
        *target = false;
    else
        fail("Erreur de syntaxe (%1)");
}

int Interpreter::jumpTarget(Tokeniser& t)
{
    const int target = objects_.label(t.next()).value.number;
    if (target >= script_.size())
        fail("Libellé de saut hors script (%1)");
    return target;
}

void Interpreter::matchBlocks()
{
    // An IF is closed by the first ENDIF after it with as many IF as ENDIF between them: the
    // pairs nest as brackets do, and one pass over the script finds them all. WHILE and
    // ENDWHILE alike, each kind apart from the other.
    blockEnds_.assign(std::size_t(script_.size()), -1);
    std::vector<int> ifs;
    std::vector<int> whiles;
    for (int i = 0; i < script_.size(); ++i) {
        const QString first = Tokeniser(script_.at(i)).next();
        if (first == QLatin1String("IF")) {
            ifs.push_back(i);
        } else if (first == QLatin1String("WHILE")) {
            whiles.push_back(i);
        } else if (first == QLatin1String("ENDIF") && !ifs.empty()) {
            blockEnds_[std::size_t(ifs.back())] = i;
            ifs.pop_back();
        } else if (first == QLatin1String("ENDWHILE") && !whiles.empty()) {
            blockEnds_[std::size_t(whiles.back())] = i;
            whiles.pop_back();
        }
    }
}

int Interpreter::findEnd(int from, const char* missing)
{
    // A missing end stops the script only when a false condition has to skip the block.
    const int end = blockEnds_.at(std::size_t(from));
    if (end < 0)
        fail(missing);
    // The run continues after the end line and would not trace it, so it is logged here.
    log(QStringLiteral("Ligne : ") + script_.at(end));
    return end;
}

void Interpreter::run()
{
    started_ = options_.clock();
    waited_ = 0;
    // Makes the first call of spend read the clock at once.
    nextTimeCheck_ = steps_;
    matchBlocks();
    int i = 0;
    while (i < script_.size()) {
        // Tested before the line is logged, so the first line after a hidden block shows again in
        // the trace.
        if (i == hiddenUntil_)
            hiddenUntil_ = -1;
        line_ = script_.at(i);
        spend(line_.size(), 1);
        log(QStringLiteral("Ligne : ") + line_);
        Tokeniser t(line_);
        const QString first = t.next();
        if (first == QLatin1String("EXIT"))
            return;
        if (first == QLatin1String(":")) {
            ++i;
        } else if (first == QLatin1String("$")) {
            parseFlag(t);
            ++i;
        } else if (first == QLatin1String("GOTO")) {
            i = jumpTarget(t);
            // A jump forgets the open IFs, so an ENDIF reached afterwards without a new IF stops
            // the script.
            ifDepth_ = 0;
        } else if (first == QLatin1String("GOSUB")) {
            // Pushes its own line, and RETURN goes on at the one after it. Subroutine and loop
            // entries are not told apart on the stack, so they must be closed in the reverse order
            // of their opening.
            push(i);
            i = jumpTarget(t);
        } else if (first == QLatin1String("RETURN")) {
            if (stack_.empty())
                fail("RETURN sans GOSUB (%1)");
            i = stack_.back() + 1;
            stack_.pop_back();
        } else if (first == QLatin1String("IF")) {
            if (blockCondition(t, i)) {
                ++ifDepth_;
                ++i;
            } else {
                i = findEnd(i, "ENDIF non trouvé (%1)") + 1;
            }
        } else if (first == QLatin1String("ENDIF")) {
            if (ifDepth_ <= 0)
                fail("ENDIF sans IF trouvé (%1)");
            --ifDepth_;
            ++i;
        } else if (first == QLatin1String("REPEAT")) {
            // Pushes the first line of the body. UNTIL jumps back there while its condition is
            // false and drops the entry once it holds, so the body runs at least once.
            push(i + 1);
            ++i;
        } else if (first == QLatin1String("UNTIL")) {
            bool secret = false;
            const bool done = condition(t, &secret);
            if (stack_.empty())
                fail("UNTIL sans REPEAT (%1)");
            // The number of rounds would tell about the secret, so the whole loop is hidden up to
            // the line after UNTIL.
            if (secret)
                hideBranch(stack_.back(), i, i + 1);
            if (done) {
                stack_.pop_back();
                ++i;
            } else {
                i = stack_.back();
            }
        } else if (first == QLatin1String("WHILE")) {
            // ENDWHILE takes the entry off before it returns here, so a normal round pushes it
            // again. The entry is still on top when a GOTO inside the loop leads back to this
            // line; without the test each such round would add another.
            const int top = stack_.empty() ? -1 : stack_.back();
            if (blockCondition(t, i)) {
                if (top != i)
                    push(i);
                ++i;
            } else {
                if (top == i)
                    stack_.pop_back();
                i = findEnd(i, "ENDWHILE non trouvé (%1)") + 1;
            }
        } else if (first == QLatin1String("ENDWHILE")) {
            if (stack_.empty())
                fail("ENDWHILE sans WHILE (%1)");
            i = stack_.back();
            stack_.pop_back();
        } else {
            const int index = objects_.indexOf(first);
            // An unknown name is treated like a constant: neither can begin a line, and both end
            // in the same error.
            const Kind kind = index < 0 ? Kind::Constant : objects_.at(index).kind;
            if (kind == Kind::Variable) {
                if (t.next() != QLatin1String("="))
                    fail("Erreur de syntaxe (%1)");
                Value value = evaluate(t);
                // A value assigned in a hidden branch would show which way the branch went, so it
                // becomes secret itself.
                value.secret = value.secret || hidden();
                objects_.at(index).value = value;
            } else if (kind == Kind::Method) {
                // A method used as a statement has its result dropped.
                callMethod(objects_.at(index).value.number, t);
            } else {
                fail("Commande inconnue (%1)");
            }
            ++i;
        }
    }
}

bool Interpreter::blockCondition(Tokeniser& t, int line)
{
    bool secret = false;
    const bool holds = condition(t, &secret);
    if (secret) {
        // Without an end this is -1, which closedBlock refuses, so the rest of the run is hidden.
        const int end = blockEnds_.at(std::size_t(line));
        hideBranch(line + 1, end, end + 1);
    }
    return holds;
}

void Interpreter::hideBranch(int from, int end, int exit)
{
    // Inside a hidden block the outer one decides where hiding stops; an inner block must not end
    // it sooner.
    if (hidden())
        return;
    log(QStringLiteral("Ligne : ****"));
    // The maximum matches no line index, so hiding lasts to the end of the run when the block may
    // be left by a jump.
    hiddenUntil_ = closedBlock(from, end) ? exit : std::numeric_limits<int>::max();
}

// Tells whether control can leave the lines from `from` up to, but not including, `end` only at
// their end: no jumps, and blocks opened and closed within the range.
bool Interpreter::closedBlock(int from, int end) const
{
    if (from > end || from < 0 || end >= script_.size())
        return false;
    // Packs both positions into one number, `from` in the upper 32 bits, so that a loop does not
    // scan its body again each round. The stored answers hold only as long as the script's lines
    // stay the same.
    const qint64 key = (qint64(from) << 32) | quint32(end);
    const auto known = closedBlocks_.constFind(key);
    if (known != closedBlocks_.cend())
        return *known;
    bool closed = true;
    int ifs = 0;
    int whiles = 0;
    int repeats = 0;
    for (int j = from; closed && j < end; ++j) {
        const QString first = Tokeniser(script_.at(j)).next();
        // An EXIT leaves the run, not the block: a run that ends in a branch tells no more
        // than that it ended there, as an error there does.
        if (first == QLatin1String("GOTO") || first == QLatin1String("GOSUB")
            || first == QLatin1String("RETURN"))
            closed = false;
        else if (first == QLatin1String("IF"))
            ++ifs;
        else if (first == QLatin1String("ENDIF"))
            closed = --ifs >= 0;
        else if (first == QLatin1String("WHILE"))
            ++whiles;
        else if (first == QLatin1String("ENDWHILE"))
            closed = --whiles >= 0;
        else if (first == QLatin1String("REPEAT"))
            ++repeats;
        else if (first == QLatin1String("UNTIL"))
            closed = --repeats >= 0;
    }
    // Ends before their start have already cleared the flag; this catches blocks opened in the
    // range but not closed there.
    closed = closed && ifs == 0 && whiles == 0 && repeats == 0;
    closedBlocks_.insert(key, closed);
    return closed;
}

qint32 Interpreter::checkedSum(qint64 value) const
{
    // The sum arrives in 64 bits, so 2147483647 + 1 is seen as 2147483648 and refused instead of
    // wrapping round.
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        fail("Dépassement de capacité des entiers (%1)");
    return qint32(value);
}

Value Interpreter::operand(Tokeniser& t)
{
    const QString token = t.next();
    if (token == QLatin1String("\"")) {
        const std::optional<QString> text = t.readString();
        if (!text)
            fail("Chaîne mal déclarée (%1)");
        return Value::string(*text);
    }
    // Names are looked up before numbers are read, so a known name wins over the same word taken
    // as an integer.
    const int index = objects_.indexOf(token);
    if (index < 0) {
        const std::optional<qint32> number = wordToInteger(token);
        if (!number)
            fail("Valeur numérique incorrecte (%1)");
        return Value::integer(*number);
    }
    const NamedObject& object = objects_.at(index);
    switch (object.kind) {
    case Kind::Variable:
    case Kind::Constant:
        return object.value;
    case Kind::Method:
        // The method reads its arguments from the same tokeniser, so the expression goes on right
        // after them.
        return callMethod(object.value.number, t);
    case Kind::Label:
        break;
    }
    fail("Identifiant incorrect (%1)");
}

// Works strictly from left to right: 10 - 3 - 2 gives 5. The next token is only peeked at, so
// whatever ends the expression, such as a comparison sign, is left for the caller. Types are not
// converted: adding an integer to a text stops the script.
Value Interpreter::evaluate(Tokeniser& t)
{
    Value result = operand(t);
    for (;;) {
        const QString next = t.peek();
        if (next != QLatin1String("+") && next != QLatin1String("-"))
            return result;
        t.next();
        const bool plus = next == QLatin1String("+");
        const Value right = operand(t);
        if (right.type != result.type)
            fail("Calcul ou concaténation sur des types différents (%1)");
        // One secret operand makes the whole result secret, even after further operations.
        result.secret = result.secret || right.secret;
        if (result.isInteger()) {
            result.number = checkedSum(
                plus ? qint64(result.number) + right.number : qint64(result.number) - right.number);
        } else {
            if (!plus)
                fail("Opération de calcul interdite sur des chaînes (%1)");
            checkLength(result.text.size() + right.text.size());
            spend(right.text.size());
            result.text += right.text;
        }
    }
}

bool Interpreter::condition(Tokeniser& t, bool* secretAnswer)
{
    const Value left = evaluate(t);
    const QString op = t.next();
    const Value right = evaluate(t);
    if (left.type != right.type)
        fail("Types d'opérandes incompatibles (%1)");
    // Both types are reduced to -1, 0 or 1, so the six operators need writing only once. Texts
    // compare by character code, case included: "10" comes before "9", and "B" before "a".
    int order;
    if (left.isInteger()) {
        order = left.number < right.number ? -1 : left.number > right.number ? 1 : 0;
    } else {
        const int c = QString::compare(left.text, right.text, Qt::CaseSensitive);
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    spend(left.text.size() + right.text.size());
    bool result;
    if (op == QLatin1String("="))
        result = order == 0;
    else if (op == QLatin1String(">"))
        result = order > 0;
    else if (op == QLatin1String("<"))
        result = order < 0;
    else if (op == QLatin1String(">="))
        result = order >= 0;
    else if (op == QLatin1String("<="))
        result = order <= 0;
    else if (op == QLatin1String("<>"))
        result = order != 0;
    else
        fail("Opérateur de comparaison incorrect (%1)");
    // What a comparison with a secret answers would tell about the secret: its length, a
    // character guessed.
    const bool secret = left.secret || right.secret;
    *secretAnswer = secret;
    // Each operand is masked on its own, but the answer is masked if either is secret. The caller
    // still gets the true result and learns through secretAnswer that the branch must be hidden.
    const QString shown = traced(left) + QLatin1Char(' ') + op + QLatin1Char(' ') + traced(right);
    log(QStringLiteral("Evaluation Condition %1 = %2")
            .arg(shown,
                secret       ? QStringLiteral("****")
                    : result ? QStringLiteral("TRUE")
                             : QStringLiteral("FALSE")));
    return result;
}

QString traced(const Value& v)
{
    if (v.secret)
        return QStringLiteral("****");
    // The quotes tell the text "5" from the integer 5 in the trace.
    return v.isInteger() ? QString::number(v.number) : QLatin1Char('"') + v.text + QLatin1Char('"');
}

void Interpreter::log(const QString& line)
{
    // Lines met in a hidden branch are dropped, not masked one by one, since their number alone
    // would tell which way it went.
    if (!hidden())
        log_.add(line);
}

} // namespace appgate
