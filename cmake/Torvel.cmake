# The installed layout, under the installation's prefix (/usr for the package): the
# programs in lib/torvel/winappli/torvel (with their Firebird root in firebird/ there), their
# help reached through lib/torvel/wintmp/torvel/aide, a link to share/torvel/aide (the path
# rule of the programs: "winappli/torvel" becomes "wintmp/torvel/aide").
set(TORVEL_INSTALL_PROGRAMS lib/torvel/winappli/torvel)
set(TORVEL_INSTALL_HELP_LINK lib/torvel/wintmp/torvel/aide)
set(TORVEL_INSTALL_DATA share/torvel)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME torvel)

# Template databases made from sql/ (see sql/CMakeLists.txt); tests copy them.
set(TORVEL_TEMPLATE_DIR ${CMAKE_BINARY_DIR}/templates)

# Each test's time limit is multiplied by this (the sanitizer build runs several times slower).
set(TORVEL_TEST_TIMEOUT_FACTOR 1 CACHE STRING "Multiplier of every test's time limit")

# One policy for every target: warnings, the shared precompiled header, explicit sources.

# Our own code builds without a warning, and a new one fails the build (CI keeps it on;
# third-party headers come in as system headers and are not ours to fix).
option(TORVEL_WARNINGS_AS_ERRORS "Fail the build on a warning of the suite's own code" ON)
set(TORVEL_WARNINGS -Wall -Wextra)
if(TORVEL_WARNINGS_AS_ERRORS)
  list(APPEND TORVEL_WARNINGS -Werror)
endif()

# Qt's interface definitions differ between a QtCore-only and a widget target; defining
# them everywhere keeps the one precompiled header valid for all targets.
add_compile_definitions(QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_PRINTSUPPORT_LIB
                        QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)

# A checkout in another folder (CI clones each submission anew) hits the compiler cache: the
# compiler writes paths inside the tree relative to it (debug information, the precompiled
# header's own record of its sources), and the precompiled header is included by its name in
# the tree, so that the header CMake generates around it holds no absolute path either.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
add_library(torvel_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(torvel_pch PUBLIC Qt6::Core)
target_compile_options(torvel_pch PRIVATE ${TORVEL_WARNINGS})
target_include_directories(torvel_pch PRIVATE ${CMAKE_SOURCE_DIR})
target_precompile_headers(torvel_pch PRIVATE <cmake/pch.h>)

function(_torvel_policy target)
  target_compile_options(${target} PRIVATE ${TORVEL_WARNINGS})
  target_precompile_headers(${target} REUSE_FROM torvel_pch)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# torvel_library(name SOURCES ... [LIBS ...])
function(torvel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  _torvel_policy(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# torvel_program(name SOURCES ... [LIBS ...])
function(torvel_program name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _torvel_policy(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  add_dependencies(${name} firebird_root)
  # The installed programs keep the layout their code relies on: startdesk finds the help in
  # wintmp/torvel/aide beside winappli/torvel, and the Firebird root in its own folder. The
  # developer's and the demo's tools (torvel-*) go to the install component "demo", which the
  # package leaves out; the suite's programs to the component "torvel", the package's.
  if(NOT CMAKE_CURRENT_SOURCE_DIR MATCHES "/(tests|bench)$" AND NOT name MATCHES "_fuzz$")
    if(name MATCHES "^torvel-")
      set(_component demo)
    else()
      set(_component torvel)
      set_property(GLOBAL APPEND PROPERTY TORVEL_INSTALLED_PROGRAMS ${name})
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${TORVEL_INSTALL_PROGRAMS} COMPONENT ${_component})
  endif()
endfunction()

# torvel_test(name SOURCES ... [LIBS ...] [DB] [TIMEOUT s] [FIXTURE name])
# DB marks a test that uses databases: it gets the label "db", runs again against a
# Firebird server in CI, and waits for the template databases. FIXTURE names a ctest fixture
# its tests need (set up first, and held by one test at a time).
# TORVEL_TEST_REFERENCE_DIR names the test folder's references/ (reference renderings), relative to
# the tree; a test's other files and programs are named the same way (platform/testing/Paths.h).
function(torvel_test name)
  cmake_parse_arguments(A "DB" "TIMEOUT;FIXTURE" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  math(EXPR A_TIMEOUT "${A_TIMEOUT} * ${TORVEL_TEST_TIMEOUT_FACTOR}")
  add_executable(${name} ${A_SOURCES})
  _torvel_policy(${name})
  target_link_libraries(${name} PRIVATE torvel_testmain ${A_LIBS})
  # Paths inside the tree are given relative to it (testing_paths::inSource makes them whole):
  # no compile command carries the checkout's folder, so the compiler cache serves any clone.
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TORVEL_TEST_REFERENCE_DIR="${_folder}/references")
  add_dependencies(${name} firebird_root)
  set(_labels unit)
  if(A_DB)
    set(_labels db)
    target_link_libraries(${name} PRIVATE torvel_testdb)
    add_dependencies(${name} template_databases)
  endif()
  set(_fixture)
  if(A_FIXTURE)
    set(_fixture FIXTURES_REQUIRED ${A_FIXTURE} RESOURCE_LOCK ${A_FIXTURE})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # Listing the tests starts the program: under the sanitizers on a busy machine that takes
    # more than the default five seconds.
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${A_TIMEOUT} LABELS "${_labels}" ${_fixture}
    ENVIRONMENT "TORVEL_TEMPLATES=${TORVEL_TEMPLATE_DIR};TORVEL_SQL_DIR=${CMAKE_SOURCE_DIR}/sql;QT_QPA_PLATFORM=offscreen")
endfunction()

# torvel_benchmark(name SOURCES ... [LIBS ...])
function(torvel_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  _torvel_policy(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${A_LIBS})
  add_dependencies(${name} firebird_root template_databases)
  # CI runs every benchmark once, at its smallest size (argument 0, whatever its time unit says
  # after it).
  add_test(NAME bench.${name}
           COMMAND ${name} "--benchmark_filter=/0(/|$)|_Smallest" --benchmark_min_time=0)
  set_tests_properties(bench.${name} PROPERTIES LABELS bench TIMEOUT 300
    ENVIRONMENT "TORVEL_TEMPLATES=${TORVEL_TEMPLATE_DIR};QT_QPA_PLATFORM=offscreen;TORVEL_BENCH_SMOKE=1")
endfunction()

# torvel_install_link(LINK TARGET): installs LINK, a relative symbolic link to TARGET, both
# paths under the installation's prefix (a staging folder, DESTDIR, honoured).
function(torvel_install_link link target)
  get_filename_component(_dir "/${link}" DIRECTORY)
  file(RELATIVE_PATH _relative "${_dir}" "/${target}")
  install(CODE "
    set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    get_filename_component(_folder \"\${_link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${_folder}\")
    message(STATUS \"Installing: \${_link} -> ${_relative}\")
    file(CREATE_LINK \"${_relative}\" \"\${_link}\" SYMBOLIC)")
endfunction()
