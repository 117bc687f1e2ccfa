#pragma once
#include "appgate/Host.h"
#include "appgate/NamedObjects.h"
#include "appgate/TraceLog.h"
#include "appgate/Value.h"
#include "platform/system/NetworkDrive.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace appgate
{

class Tokeniser;
class Call;

// A value as the trace shows it: a number, a quoted string, or "****" for a secret.
QString traced(const Value& v);

struct Options {
    // appgate's own command line: the program, the script, then what the script reads.
    QStringList arguments;
    // The folder of the trace log "Vantor.log"; the user's home folder when empty.
    QString logFolder;
    // When set, every file a script names must lie in this folder (a relative name is taken
    // from it), and nothing is started or mounted: for replaying untrusted scripts.
    QString sandbox;

    // Guards against a runaway script. The language itself lets a script loop for ever (a
    // script may wait for a file that way), so the number of steps is bounded only when a
    // caller asks; the depth of the call stack, the nesting of method calls and the length
    // of a string always are, far above anything a launch script needs.
    qint64 maxSteps = 0;
    int maxStackDepth = 100000;
    int maxCallNesting = 200;
    qsizetype maxStringLength = qsizetype(1) << 20;
    qsizetype maxTraceChars = qsizetype(32) << 20;
    qint64 maxScriptBytes = qint64(16) << 20;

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
    // Every line of the trace goes through here: a secret the run has met is "****".
    void log(const QString& line);
    // Whether a settings value holds a secret: any value of the installation's temporary
    // key, and any value whose name speaks of a password.
    static bool secretValue(const QString& keyPath, const QString& name);
    void addSecret(const QString& text);
    void push(int index);
    void spendStep();
    void checkLength(qsizetype length) const;

    void parseFlag(Tokeniser& t);
    int jumpTarget(Tokeniser& t);
    int findEnd(int from, const QString& open, const QString& close, const char* missing);
    Value evaluate(Tokeniser& t);
    Value operand(Tokeniser& t);
    bool condition(Tokeniser& t);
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
    QStringList secrets_; // longest first
    Options options_;
    QStringList script_;
    NamedObjects objects_;
    std::vector<int> stack_;
    QString line_; // the line being read, for the messages
    bool trace_ = false;
    bool copy_ = true;
    bool exec_ = true;
    int ifDepth_ = 0;
    int nesting_ = 0;
    qint64 steps_ = 0;
};

} // namespace appgate
