#pragma once
#include <QString>

// Where a test finds the tree's files and the build's programs, looked up at run time so that
// no compile command carries the checkout's or the build folder's absolute path (the compiler
// cache then serves a checkout in any folder).
//
//   testing_paths::inSource(TORVEL_TEST_REFERENCE_DIR)   // the test folder's references/
//   testing_paths::program(TORVEL_APPGATE)               // the built appgate
namespace testing_paths
{

// The folder of the running program (the build's bin/ for tests and benchmarks).
QString programDir();

// The source tree: TORVEL_SOURCE_DIR when set, else the source folder that the build folder
// above the program (its CMakeCache.txt) was configured from. Empty when neither says.
QString sourceDir();

// `relative` (a path inside the source tree) made absolute; an absolute path is kept.
QString inSource(const QString& relative);

// The program `name` built beside the running one.
QString program(const QString& name);

// The build folder (the one above the running program's bin/), and `relative` inside it.
QString buildDir();
QString inBuild(const QString& relative);

} // namespace testing_paths
