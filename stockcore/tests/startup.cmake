# Start-up group: report items, launch line, single instance, main window, shared dialogs.
torvel_test(stockcore_startup_tests
  SOURCES
    ReportItemTest.cpp
    SingleInstanceTest.cpp
    StartupParametersTest.cpp
  LIBS stocklib platform_forms_testing platform_report_testing)

torvel_test(stockcore_startup_db_tests DB TIMEOUT 300
  SOURCES
    LancementTest.cpp
    StartupDialogsTest.cpp
    TfmMainTest.cpp
  LIBS stocklib platform_forms_testing)
