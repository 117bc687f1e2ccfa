/*
 * Ties each built-in method to one number, used as enumerator, as table position plus one and as
 * the value stored under the method's name. NamedObjects registers the names of kMethodNames with
 * these numbers, the interpreter's dispatch reads the family at number - 1, and the trace takes
 * the display name from the same row. The enum and the table must therefore list the methods in
 * the same order.
 */
#pragma once
#include <array>

namespace appgate
{

// The built-in methods, numbered from 1 in the order of their table.
enum class Method {
    // Numbering starts at 1, so the row of a method is its number less one: SubStr is 2 and its
    // row is kMethodNames[1]. An entry inserted in one list alone would shift every later name
    // onto another method's code.
    Concat = 1,
    SubStr,
    Upper,
    Pos,
    Length,
    Trim,
    Left,
    Right,
    Replicate,
    ExtractFilePath,
    GetVersion,
    GetWinDir,
    GetSysDir,
    GetTempPath,
    ParamStr,
    CopyFile,
    RenameFile,
    DeleteFile,
    FileExists,
    FileAge,
    DirExists,
    CreateDir,
    RemoveDir,
    DelTree,
    MoveFile,
    Execute,
    MessageDlg,
    ShowSplash,
    HideSplash,
    GetIniString,
    SetIniString,
    GetRegString,
    GetRegInteger,
    SetRegString,
    SetRegInteger,
    CreateRegKey,
    DeleteRegKey,
    NetGetConnection,
    NetAddConnection,
    NetCancelConnection,
    IntToStr,
    StrToInt,
    Sub,
    Add,
    CreateLink,
    Chr,
    CompareVersion,
    ExtractFileDrive,
    // Number 49, the last row. callMethod handles it before dispatch, so that a script error in
    // the call gives "UNKNOWN" instead of ending the run; an error marked as a limit is still
    // thrown on.
    GetDriveType,
};

// The families the methods fall into, each carried out in a file of its own.
enum class MethodFamily {
    // Each family needs its own case in Interpreter::dispatch, which otherwise ends in "Commande
    // inconnue".
    Text, // texts and numbers
    File, // files, folders and settings files
    System, // the system: folders, programs, windows, registry, network drives, shortcuts
};

struct MethodName {
    // Must be upper case: it is registered as it stands, while names the script declares are
    // upper-cased before they are compared with it.
    const char* name; // as scripts write it
    // May repeat between rows, since it only feeds the trace: numbers 41 and 42 both show
    // "IntToStr".
    const char* display; // as the trace log shows it
    MethodFamily family;
};

// The size must follow the number of rows: a larger one would leave rows with a null name,
// registered as an empty name. As an example, COPYFILE is row 15, gets the number 16, which is
// Method::CopyFile, and dispatch goes back to row 15 to pick fileMethod.
inline constexpr std::array<MethodName, 49> kMethodNames { {
    { "CONCAT", "Concat", MethodFamily::Text },
    { "SUBSTR", "SubStr", MethodFamily::Text },
    { "UPPER", "Upper", MethodFamily::Text },
    { "POS", "Pos", MethodFamily::Text },
    { "LENGTH", "Length", MethodFamily::Text },
    { "TRIM", "Trim", MethodFamily::Text },
    { "LEFT", "Left", MethodFamily::Text },
    { "RIGHT", "Right", MethodFamily::Text },
    { "REPLICATE", "Replicate", MethodFamily::Text },
    { "EXTRACTFILEPATH", "ExtractFilePath", MethodFamily::Text },
    { "GETVERSION", "GetVersion", MethodFamily::File },
    { "GETWINDIR", "GetWinDir", MethodFamily::System },
    { "GETSYSDIR", "GetSysDir", MethodFamily::System },
    { "GETTEMPPATH", "GetTempPath", MethodFamily::System },
    { "PARAMSTR", "ParamStr", MethodFamily::System },
    { "COPYFILE", "CopyFile", MethodFamily::File },
    { "RENAMEFILE", "RenameFile", MethodFamily::File },
    { "DELETEFILE", "DeleteFile", MethodFamily::File },
    { "FILEEXISTS", "FileExists", MethodFamily::File },
    { "FILEAGE", "FileAge", MethodFamily::File },
    { "DIREXISTS", "DirExists", MethodFamily::File },
    { "CREATEDIR", "CreateDir", MethodFamily::File },
    { "REMOVEDIR", "RemoveDir", MethodFamily::File },
    { "DELTREE", "DelTree", MethodFamily::File },
    { "MOVEFILE", "MoveFile", MethodFamily::File },
    { "EXECUTE", "Execute", MethodFamily::System },
    { "MESSAGEDLG", "MessageDlg", MethodFamily::System },
    { "SHOWSPLASH", "ShowSplash", MethodFamily::System },
    { "HIDESPLASH", "HideSplash", MethodFamily::System },
    { "GETINISTRING", "GetINIString", MethodFamily::File },
    { "SETINISTRING", "SetINIString", MethodFamily::File },
    { "GETREGSTRING", "GetRegString", MethodFamily::System },
    { "GETREGINTEGER", "GetRegInteger", MethodFamily::System },
    { "SETREGSTRING", "SetRegString", MethodFamily::System },
    { "SETREGINTEGER", "SetRegInteger", MethodFamily::System },
    { "CREATEREGKEY", "CreateRegKey", MethodFamily::System },
    { "DELETEREGKEY", "DeleteRegKey", MethodFamily::System },
    { "NETGETCONNECTION", "NetGetConnection", MethodFamily::System },
    { "NETADDCONNECTION", "NetAddConnection", MethodFamily::System },
    { "NETCANCELCONNECTION", "NetCancelConnection", MethodFamily::System },
    { "INTTOSTR", "IntToStr", MethodFamily::Text },
    { "STRTOINT", "IntToStr", MethodFamily::Text }, // the trace log has always named it so
    { "SUB", "Sub", MethodFamily::Text },
    { "ADD", "Add", MethodFamily::Text },
    { "CREATELINK", "CreateLink", MethodFamily::System },
    { "CHR", "Chr", MethodFamily::Text },
    { "COMPAREVERSION", "CompareVersion", MethodFamily::Text },
    { "EXTRACTFILEDRIVE", "ExtractFileDrive", MethodFamily::Text },
    { "GETDRIVETYPE", "GetDriveType", MethodFamily::System },
} };

} // namespace appgate
