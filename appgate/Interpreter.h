#pragma once
#include "appgate/Host.h"
#include "appgate/NamedObjects.h"
#include "appgate/TraceLog.h"
#include "appgate/Value.h"
#include "platform/system/NetworkDrive.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

namespace appgate
{

class Tokeniser;
class Call;

// A value as the trace shows it: a number, a quoted string, or "****" for a secret.
QString traced(const Value& v);

// The characters of a line or of a value that count as one more step of a run: what a
// character carried costs (compared, copied, traced) against what a line run costs.
inline constexpr qsizetype kCharactersPerStep = 32;

// The settings value that bounds a run's own computing time, in seconds (a decimal number);
// 0: no bound.
inline const QString kTimeLimitKey = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Vantor");
inline const QString kTimeLimitName = QStringLiteral("ScriptTimeLimit");
// The bound that the settings give, in seconds.
double scriptTimeLimit();

struct Options {
    // appgate's own command line: the program, the script, then what the script reads.
    QStringList arguments;
    // The folder of the trace log "Vantor.log"; the user's home folder when empty.
    QString logFolder;
    // When set, every file a script names must lie in this folder (a relative name is taken
    // from it), and nothing is started or mounted: for replaying untrusted scripts.
    QString sandbox;

    // Guards against a runaway script, far above anything a launch script needs: the number
    // of steps (a line run is one step, and a long text one more step per
    // kCharactersPerStep characters a line or a value carries), the depth of the call
    // stack, the nesting of method calls and the length of a string.
    qint64 maxSteps = 10'000'000;
    int maxStackDepth = 100000;
    int maxCallNesting = 200;
    qsizetype maxStringLength = qsizetype(1) << 20;
    qsizetype maxTraceChars = qsizetype(32) << 20;
    qint64 maxScriptBytes = qint64(16) << 20;
    // The bound on the time the run computes, in seconds (0: none; the program takes it from
    // the settings, scriptTimeLimit()). The waits for the user's answer, for a program started
    // and waited for, and between COPYFILE's tries are not counted.
    double maxSeconds = 0;
    // The time computed so far, in nanoseconds: the processor time of the running thread when
    // empty.
    std::function<qint64()> clock;

    // The pause between two tries of COPYFILE; sleeps by default.
    std::function<void(int ms)> sleep;
    sys::NetworkDrives::Config network;
};

// Runs one launch script: a list of lines read, cleaned, declared and labelled once, then run
// once from the first line. Every line run and every method call is written to the trace log.
// Any error of the script throws a ScriptError that ends the run.
class Interpreter
{
public:
    Interpreter(Host& host, TraceLog& log, Options options = {});
    ~Interpreter();

    void setScript(QStringList lines) { script_ = std::move(lines); }
    void clean();
    void collectDeclarations();
    void collectLabels();
    void run();

    bool traceOn() const { return trace_; }
    bool copyOn() const { return copy_; }
    bool execOn() const { return exec_; }
    const QStringList& script() const { return script_; }
    const NamedObjects& objects() const { return objects_; }
    const Options& options() const { return options_; }

private:
    friend class Call;

    [[noreturn]] void fail(const char* messageWithLine) const;
    [[noreturn]] void limit(const QString& message) const;
    // The line being read as the messages name it: "****" inside a branch on a secret.
    QString shownLine() const;
    // Every line of the trace goes through here. A secret never reaches it: a value read
    // from a secret, or computed from one, carries its mark and is traced "****".
    void log(const QString& line);
    // A secret the script writes from argument i of the call: masked in the call's trace,
    // and the variables that hold it are secret from now on.
    void keepSecret(Call& call, int argument, const QString& value);
    // Whether the run is inside what a condition on a secret decides. Which lines run there,
    // and what they compute, would tell the condition's answer: none of them is traced (one
    // line "Ligne : ****" stands for them, whatever ran), and every value they assign or pass
    // is secret.
    bool hidden() const { return hiddenUntil_ >= 0; }
    // After a condition on a secret deciding the block of lines from `from` to `end`, left
    // at `exit`: the run is hidden until it reaches `exit`, or to its end when a line of the
    // block could jump out of it.
    void hideBranch(int from, int end, int exit);
    // Whether the lines from `from` up to `end` (excluded) can only be left through `end` or
    // by the end of the run: no jump or return, and every block they open closes among them.
    bool closedBlock(int from, int end) const;
    // A place of a settings file or of the settings where the run wrote a secret: what is
    // read back from there is secret too.
    void notePlace(const QString& place, bool secret);
    bool secretPlace(const QString& place) const { return secretPlaces_.contains(place); }
    void push(int index);
    // Counts the steps of the run, and of the characters it carries; stops it past the limit
    // of steps or of time.
    void spend(qsizetype characters, qint64 steps = 0);
    void checkTime();
    // Runs a wait on something outside the run (the user, a program, a pause): its time is
    // not counted.
    template <typename Wait> auto waitOutside(Wait wait)
    {
        const qint64 from = options_.clock();
        struct Back {
            Interpreter& in;
            qint64 from;
            ~Back() { in.waited_ += in.options_.clock() - from; }
        } back { *this, from };
        return wait();
    }
    void checkLength(qsizetype length) const;

    void parseFlag(Tokeniser& t);
    int jumpTarget(Tokeniser& t);
    // The ENDIF or ENDWHILE that closes each IF or WHILE line, found once for the run.
    void matchBlocks();
    int findEnd(int from, const char* missing);
    Value evaluate(Tokeniser& t);
    Value operand(Tokeniser& t);
    // The condition's answer; `secret` tells whether it depends on a secret.
    bool condition(Tokeniser& t, bool* secret);
    // The condition of the IF or WHILE at `line`; one on a secret hides the block it opens.
    bool blockCondition(Tokeniser& t, int line);
    qint32 checkedSum(qint64 value) const;

    Value callMethod(int number, Tokeniser& t);
    // Passes a call to the family of its method.
    Value dispatch(int number, Call& call);
    Value textMethod(int number, Call& call);
    Value fileMethod(int number, Call& call);
    Value systemMethod(int number, Call& call);
    void note(Call& call, const QString& text);
    std::optional<QString> localPath(const QString& path) const;

    Value getDriveType(Call& call);
    Value copyFile(Call& call);
    Value delTree(Call& call);
    Value execute(Call& call);
    Value messageDlg(Call& call);
    Value registry(int number, Call& call);
    Value network(int number, Call& call);
    Value createLink(Call& call);
    bool deleteIn(
        const QString& folder, const QString& extension, bool recurse, bool removeFolders);

    Host& host_;
    TraceLog& log_;
    Options options_;
    QStringList script_;
    NamedObjects objects_;
    std::vector<int> stack_;
    std::vector<int> blockEnds_; // by line: the closing line, or -1
    QString line_; // the line being read, for the messages
    bool trace_ = false;
    bool copy_ = true;
    bool exec_ = true;
    int ifDepth_ = 0;
    int nesting_ = 0;
    qint64 steps_ = 0;
    int hiddenUntil_ = -1; // the line that ends a branch on a secret, or -1
    QSet<QString> secretPlaces_;
    mutable QHash<qint64, bool> closedBlocks_; // closedBlock's answers, by first and end line
    qint64 nextTimeCheck_ = 0; // the step count at which the clock is read again
    qint64 started_ = 0; // the clock at the start of the run
    qint64 waited_ = 0; // the time spent waiting outside since
};

} // namespace appgate
