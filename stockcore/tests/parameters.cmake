# Working date and periods, establishment, display options and PDF manuals, activities,
# categories and headcounts.
find_package(Qt6 REQUIRED COMPONENTS Test)

torvel_test(stockcore_parameters_rules_tests
  SOURCES ParametersRulesTest.cpp
  LIBS stocklib)

torvel_test(stockcore_parameters_tests DB
  SOURCES
    WorkingDateAndPeriodsTest.cpp
    ProfilesDialogsTest.cpp
    ActivitiesTest.cpp
    CategoriesTest.cpp
  LIBS stocklib platform_forms_testing platform_report_testing Qt6::Test)
