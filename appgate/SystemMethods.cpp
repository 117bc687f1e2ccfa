// The built-in methods on the system: folders, programs, message boxes, splash window,
// registry, network drives and shortcuts.
#include "appgate/MethodCall.h"

#include "platform/core/Failure.h"
#include "platform/system/Process.h"
#include "platform/system/Settings.h"
#include "platform/system/Shortcut.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace appgate
{

namespace
{

// Compares without regard to case, so "mtError" and "MTERROR" give the same type. Any other name
// gives nullopt, which messageDlg() turns into a failure.
std::optional<Host::DialogType> dialogType(const QString& name)
{
    const QString n = name.toUpper();
    if (n == QLatin1String("MTWARNING"))
        return Host::DialogType::Warning;
    if (n == QLatin1String("MTERROR"))
        return Host::DialogType::Error;
    if (n == QLatin1String("MTINFORMATION"))
        return Host::DialogType::Information;
    if (n == QLatin1String("MTCONFIRMATION"))
        return Host::DialogType::Confirmation;
    if (n == QLatin1String("MTCUSTOM"))
        return Host::DialogType::Custom;
    return std::nullopt;
}

// Unlike dialogType(), compares the name exactly as given: the caller must pass capitals, which
// messageDlg() does by upper-casing the whole list first. The empty token at the end of a list
// matches nothing and gives nullopt.
std::optional<Host::Button> buttonOf(const QString& name)
{
    static const QHash<QString, Host::Button> buttons {
        { QStringLiteral("MBYES"), Host::Button::Yes },
        { QStringLiteral("MBNO"), Host::Button::No },
        { QStringLiteral("MBOK"), Host::Button::Ok },
        { QStringLiteral("MBCANCEL"), Host::Button::Cancel },
        { QStringLiteral("MBABORT"), Host::Button::Abort },
        { QStringLiteral("MBRETRY"), Host::Button::Retry },
        { QStringLiteral("MBIGNORE"), Host::Button::Ignore },
        { QStringLiteral("MBALL"), Host::Button::All },
        { QStringLiteral("MBHELP"), Host::Button::Help },
    };
    const auto it = buttons.find(name);
    if (it == buttons.end())
        return std::nullopt;
    return *it;
}

// An absent button and Help both give MRNONE, so a script cannot tell them apart.
QString modalResult(std::optional<Host::Button> button)
{
    if (!button)
        return QStringLiteral("MRNONE");
    switch (*button) {
    case Host::Button::Ok:
        return QStringLiteral("MROK");
    case Host::Button::Cancel:
        return QStringLiteral("MRCANCEL");
    case Host::Button::Abort:
        return QStringLiteral("MRABORT");
    case Host::Button::Retry:
        return QStringLiteral("MRRETRY");
    case Host::Button::Ignore:
        return QStringLiteral("MRIGNORE");
    case Host::Button::Yes:
        return QStringLiteral("MRYES");
    case Host::Button::No:
        return QStringLiteral("MRNO");
    case Host::Button::All:
        return QStringLiteral("MRALL");
    case Host::Button::Help:
        break;
    }
    return QStringLiteral("MRNONE");
}

// The registry's unnamed value of a key is stored under "@", as .reg files write it: the
// settings file cannot hold an empty name, and a key must hold a value to exist there.
QString storedValueName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("@") : name;
}

} // namespace

// Runs one built-in method chosen by its number. Each text() or number() call takes the next
// argument of the script's call, so the order of these reads is the order in which the script must
// write its arguments; end() closes the list.
Value Interpreter::systemMethod(int number, Call& call)
{
    switch (Method(number)) {
    case Method::GetWinDir:
        call.end();
        note(call, QStringLiteral("ce système n'a pas de dossier Windows"));
        return text(kNotAvailable);
    case Method::GetSysDir:
        call.end();
        note(call, QStringLiteral("ce système n'a pas de dossier système Windows"));
        return text(kNotAvailable);
    case Method::GetTempPath: {
        call.end();
        const QString temp = QDir::tempPath();
        // The result ends in "/" so that a script can append a file name directly: "/tmp" becomes
        // "/tmp/", while a path that already ends in "/" is left as it is.
        return text(temp.isEmpty()                ? kNotAvailable
                : temp.endsWith(QLatin1Char('/')) ? temp
                                                  : temp + QLatin1Char('/'));
    }
    case Method::ParamStr: {
        const qint32 n = call.number();
        const QString fallback = call.text();
        call.end();
        if (n < 0)
            fail("Numéro de paramètre incorrect (%1)");
        // Arguments are counted from 0. With two of them, 1 gives the second and 2 gives the
        // fallback text; a negative number was refused above, so the index stays in range.
        return text(n < options_.arguments.size() ? options_.arguments[n] : fallback);
    }
    case Method::Execute:
        return execute(call);
    case Method::MessageDlg:
        return messageDlg(call);
    case Method::ShowSplash: {
        const QString s = call.text();
        call.end();
        if (host_.showSplash(s))
            return text(kTrue);
        // A splash that cannot be shown is also hidden, so that the text of an earlier call does
        // not stay up beside the error value.
        host_.hideSplash();
        return text(kError);
    }
    case Method::HideSplash:
        call.end();
        host_.hideSplash();
        return text(kTrue);
    case Method::GetRegString:
    case Method::GetRegInteger:
    case Method::SetRegString:
    case Method::SetRegInteger:
    case Method::CreateRegKey:
    case Method::DeleteRegKey:
        // A settings file that refuses a write makes the method fail, said in the trace.
        try {
            // Only a SettingsFailure becomes an error value; any other exception, such as one for
            // a wrong root key, goes on to the caller.
            return registry(number, call);
        } catch (const sys::SettingsFailure& f) {
            note(call, f.text());
            return text(kError);
        }
    case Method::NetGetConnection:
    case Method::NetAddConnection:
    case Method::NetCancelConnection:
        return network(number, call);
    case Method::CreateLink:
        return createLink(call);
    case Method::GetDriveType:
        return getDriveType(call);
    default:
        break;
    }
    // No return follows, so this relies on fail() never returning.
    fail("Commande inconnue (%1)");
}

// Blanks and control characters around the path are dropped before the lookup. A drive of unknown
// type leaves the switch and is answered by the return at the end.
Value Interpreter::getDriveType(Call& call)
{
    const QString path = call.text();
    call.end();
    switch (sys::NetworkDrives(options_.network).driveType(trimControls(path))) {
    case sys::NetworkDrives::DriveType::Removable:
        return text(QStringLiteral("REMOVABLE"));
    case sys::NetworkDrives::DriveType::Fixed:
        return text(QStringLiteral("FIXED"));
    case sys::NetworkDrives::DriveType::Remote:
        return text(QStringLiteral("REMOTE"));
    case sys::NetworkDrives::DriveType::CdRom:
        return text(QStringLiteral("CDROM"));
    case sys::NetworkDrives::DriveType::Unknown:
        break;
    }
    return text(kUnknown);
}

// Answers "0" when exec_ is off, the exit code when the script waits for the program, "33" when it
// starts the program without waiting, and kError when the program does not start or a sandbox is
// set.
Value Interpreter::execute(Call& call)
{
    call.separator = QStringLiteral(", ");
    const QString command = call.text();
    const QString wait = call.text();
    call.end();
    // Arguments are counted from 0 here, so 1 is `wait`, the second one.
    call.reshow(1, upper(wait));
    // Tested only after all arguments are read, so the call is still parsed in full when nothing
    // is to run. It also comes before the sandbox test: with exec_ off, the answer is "0" and no
    // note is made.
    if (!exec_)
        return text(QStringLiteral("0"));
    if (!options_.sandbox.isEmpty()) {
        note(call, QStringLiteral("aucun programme n'est lancé dans ce mode"));
        return text(kError);
    }
    if (isTrue(wait)) {
        // The exit code means something only if the program started, hence the test of `started`
        // before it is used.
        const sys::Process::Result r
            = waitOutside([&command] { return sys::Process::runAndWait(command); });
        return text(r.started ? QString::number(r.exitCode) : kError);
    }
    // Scripts test the start with a value of 32 or more for success.
    try {
        sys::Process::startDetached(command);
    } catch (const core::Failure&) {
        // The script reads the error value and goes on.
        return text(kError);
    }
    // A fixed value just above the limit of 32: it tells only that the start succeeded and is
    // neither an exit code nor a process number.
    return text(QStringLiteral("33"));
}

Value Interpreter::messageDlg(Call& call)
{
    const QString message = call.text();
    const QString type = call.text();
    const QString buttons = call.text();
    call.end();
    const std::optional<Host::DialogType> kind = dialogType(type);
    if (!kind)
        fail("Type de boîte de dialogue incorrect (%1)");
    QList<Host::Button> list;
    // Upper-casing the whole list lets buttonOf() compare exactly. The list "mbYes, mbNo" is read
    // as MBYES, a comma, MBNO and then an empty separator, which ends the loop.
    Tokeniser t(buttons.toUpper());
    for (;;) {
        // Each turn needs a button, so an empty list fails, and so does a trailing comma: "mbOk,"
        // gives MBOK, the comma, then an empty name that buttonOf() does not know.
        const std::optional<Host::Button> button = buttonOf(t.next());
        if (!button)
            fail("Type de boutons incorrect (%1)");
        // A button named twice is kept once, at its first place; the host gets the buttons in the
        // order the script wrote them.
        if (!list.contains(*button))
            list.append(*button);
        const QString separator = t.next();
        if (separator.isEmpty())
            break;
        if (separator != QLatin1String(","))
            fail("Type de boutons incorrect (%1)");
    }
    // The host may answer with no button at all, which modalResult() turns into MRNONE. The lambda
    // refers to locals of this function, which stay alive because the answer is needed before the
    // function can return.
    return text(
        modalResult(waitOutside([&] { return host_.messageDialog(message, *kind, list); })));
}

// Serves six methods that share a root, a key and a name; the two setters read a fourth argument,
// the data. For CreateRegKey and DeleteRegKey the name is a path of subkeys, in which separators
// are allowed, so these two are finished before the check that refuses separators in the name of a
// value.
Value Interpreter::registry(int number, Call& call)
{
    const Method method = Method(number);
    const QString root = call.text();
    const QString key = call.text();
    const QString name = call.text();
    QString data;
    qint32 integer = 0;
    if (method == Method::SetRegString)
        data = call.text();
    else if (method == Method::SetRegInteger)
        integer = call.number();
    call.end();

    static const QStringList roots {
        QStringLiteral("HKEY_CLASSES_ROOT"),
        QStringLiteral("HKEY_CURRENT_USER"),
        QStringLiteral("HKEY_LOCAL_MACHINE"),
        QStringLiteral("HKEY_USERS"),
        QStringLiteral("HKEY_PERFORMANCE_DATA"),
        QStringLiteral("HKEY_CURRENT_CONFIG"),
        QStringLiteral("HKEY_DYN_DATA"),
    };
    // Root names are accepted in any case and kept in capitals from here on, so that each root has
    // one spelling in the paths built below.
    const QString rootName = root.toUpper();
    if (!roots.contains(rootName))
        fail("RootKey invalide (%1)");
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Both kinds of slash separate keys and empty parts are dropped: "\Software\\App/" under
    // hkey_current_user becomes "HKEY_CURRENT_USER/Software/App".
    const QStringList segments = key.split(separators, Qt::SkipEmptyParts);
    const QString path = (QStringList { rootName } + segments).join(QLatin1Char('/'));
    const QString stored = storedValueName(name);
    // Names this value for secretPlace() and notePlace(). Case is folded so that two spellings of
    // one value share one entry, and a line feed joins the parts because "/" already occurs inside
    // the path.
    const QString place
        = QStringList { QStringLiteral("REG"), path.toCaseFolded(), stored.toCaseFolded() }.join(
            QLatin1Char('\n'));
    const bool named = sys::Settings::isSecret(path, stored);
    // Argument 3, counted from 0, is the data. This comes before the checks that may refuse the
    // write, so the data is kept secret even when it is not stored.
    if (named && (method == Method::SetRegString || method == Method::SetRegInteger))
        keepSecret(call, 3, data);
    // A value is read as a secret under a secret's name, or where this run wrote one.
    const bool secret = named || secretPlace(place);
    // A root by itself counts as existing, so a first key can be created under it while the
    // settings hold nothing yet.
    const bool keyExists = segments.isEmpty() || sys::Settings::keyExists(path);
    // HKEY_LOCAL_MACHINE is the workstation's: its writes go to the machine layer.
    const sys::Settings::Layer layer = rootName == QLatin1String("HKEY_LOCAL_MACHINE")
        ? sys::Settings::Layer::Machine
        : sys::Settings::Layer::User;

    if (method == Method::CreateRegKey || method == Method::DeleteRegKey) {
        // Both methods need the parent key: creating a subkey under a missing key is an error, not
        // a way to create the parent too.
        if (!keyExists)
            return text(kError);
        const QStringList sub = name.split(separators, Qt::SkipEmptyParts);
        const QString subPath = (QStringList { path } + sub).join(QLatin1Char('/'));
        // An empty name would make subPath the key itself, and the removal would then take the
        // whole parent; it is refused instead.
        if (method == Method::DeleteRegKey)
            return truth(!sub.isEmpty() && sys::Settings::removeKey(subPath, layer));
        // Creating a key that is already there succeeds and leaves its values alone. An empty name
        // stands for the parent, which was found to exist above.
        if (sub.isEmpty() || sys::Settings::keyExists(subPath))
            return text(kTrue);
        // A key exists only through a value, so an empty unnamed one is written to make it. The
        // answer comes from looking the key up again, not from the write.
        sys::Settings::setValue(subPath, storedValueName({}), QString(), layer);
        return truth(sys::Settings::keyExists(subPath));
    }

    // The settings file reads "/" and "\" in a name as key separators.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        note(call,
            QStringLiteral("un nom de valeur ne peut contenir ni « / » ni « \\ » sur ce système"));
        return text(kError);
    }
    switch (method) {
    case Method::GetRegString: {
        // A secret is what this site stored, never the programs' shipped default.
        const QVariant v = secret ? sys::Settings::storedValue(path, stored)
                                  : sys::Settings::value(path, stored);
        // A value that is not there reads as an empty text, not as an error. A value held as a
        // list is joined into one text: "a" and "b" give "a, b".
        Value value = text(!v.isValid()                ? QString()
                : v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", "))
                                                       : v.toString());
        // The mark is set on the result itself, since its text alone does not tell that it came
        // from a secret place.
        value.secret = secret;
        return value;
    }
    case Method::GetRegInteger: {
        const QVariant v = secret ? sys::Settings::storedValue(path, stored)
                                  : sys::Settings::value(path, stored);
        // Unlike GetRegString, a missing value gives kError, as does one that is not a decimal
        // number within 32 bits. The number is written out anew, so a stored " +007" is returned
        // as "7".
        const std::optional<qint32> n = v.isValid() ? textToInteger(v.toString()) : std::nullopt;
        Value value = text(n ? QString::number(*n) : kError);
        value.secret = secret;
        return value;
    }
    case Method::SetRegString:
    case Method::SetRegInteger: {
        // Setting a value does not create its key: a script has to call CreateRegKey first.
        if (!keyExists)
            return text(kError);
        // The workstation's settings file is readable by every user: a secret goes there
        // only under a secret's name, which keeps it in the administrator's secrets file.
        if (call.secretValue(3) && layer == sys::Settings::Layer::Machine && !named) {
            note(call,
                QStringLiteral("une valeur secrète ne s'écrit pour tout le poste que sous le nom "
                               "d'un mot de passe"));
            return text(kError);
        }
        const QVariant value = method == Method::SetRegString ? QVariant(data) : QVariant(integer);
        sys::Settings::setValue(path, stored, value, layer);
        // Placed after setValue() so that an exception from the write leaves this place
        // unrecorded. Later reads in the same run consult the record through secretPlace().
        notePlace(place, call.secret(3));
        // The value is read back without naming a layer, so success means that a script reading it
        // now gets what was written. Both sides are compared as text: the integer 5 matches a
        // stored "5".
        return text(
            sys::Settings::value(path, stored).toString() == value.toString() ? kTrue : kError);
    }
    default:
        break;
    }
    return text(kError);
}

// NetGetConnection only looks a connection up and returns early. The two others take three
// arguments with different roles: for NetAddConnection only the third is a flag, for
// NetCancelConnection the second and third both are.
Value Interpreter::network(int number, Call& call)
{
    const Method method = Method(number);
    sys::NetworkDrives drives(options_.network);
    QString why;
    if (method == Method::NetGetConnection) {
        const QString local = call.text();
        call.end();
        const QString remote = drives.connection(local);
        // A remote name of more than 1024 characters is answered like a missing connection;
        // exactly 1024 still passes.
        return text(remote.isEmpty() || remote.size() > 1024 ? kError : remote);
    }
    call.separator = QStringLiteral(", ");
    const QString first = call.text();
    const QString second = call.text();
    const QString third = call.text();
    call.end();
    bool ok = false;
    // With a sandbox set nothing is connected or disconnected: `ok` stays false, so the script
    // gets kError and the note gives the reason.
    if (!options_.sandbox.isEmpty()) {
        why = QStringLiteral("aucun montage n'est fait dans ce mode");
    } else {
        try {
            if (method == Method::NetAddConnection)
                drives.connect(first, second, isTrue(third));
            else
                drives.disconnect(first, isTrue(second), isTrue(third));
            ok = true;
        } catch (const core::Failure& f) {
            // The script reads the error value and goes on; the reason goes to its trace.
            why = f.text();
        }
    }
    // Only flags are shown again in capitals. The second argument of NetAddConnection is not a
    // flag, so it is left as written.
    if (method == Method::NetAddConnection) {
        call.reshow(2, upper(third));
    } else {
        call.reshow(1, upper(second));
        call.reshow(2, upper(third));
    }
    if (!ok)
        note(call, why);
    return text(ok ? kTrue : kError);
}

// Each read takes the next argument, so the fields must be filled in exactly this order. The three
// numbers are read although the shortcut does not keep them.
Value Interpreter::createLink(Call& call)
{
    const QString linkFile = call.text();
    sys::Shortcut link;
    link.description = call.text();
    link.target = call.text();
    link.workingFolder = call.text();
    link.arguments = call.text();
    link.iconFile = call.text();
    const qint32 iconIndex = call.number();
    const qint32 windowState = call.number();
    const qint32 hotkey = call.number();
    call.end();
    // A window state outside 1 to 3 fails before any file is written, even though the state itself
    // is not saved.
    if (windowState < 1 || windowState > 3)
        fail("Code d'état de fenêtre incorrect (%1)");
    const std::optional<QString> path = localPath(linkFile);
    if (!path)
        return text(kFalse);
    try {
        link.save(*path);
    } catch (const core::Failure& f) {
        // The script reads false and goes on; the reason goes to its trace.
        note(call, f.text());
        return text(kFalse);
    }
    // The shortcut may land under another name than the script asked for; the note then tells
    // where to find it.
    const QString written = sys::Shortcut::desktopFilePath(*path);
    if (written != *path)
        note(call, QStringLiteral("raccourci écrit dans %1").arg(written));
    // 0, 1 and 0 are the values that ask for nothing special. Any other gets a note, but the
    // shortcut is already written and the method still succeeds.
    if (iconIndex != 0 || windowState != 1 || hotkey != 0)
        note(call,
            QStringLiteral("le numéro d'icône, l'état de la fenêtre et la touche de raccourci ne "
                           "s'inscrivent pas dans un raccourci de ce système"));
    return text(kTrue);
}

} // namespace appgate
