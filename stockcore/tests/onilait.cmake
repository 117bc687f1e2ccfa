# Milk-subsidy codes and the milk-subsidy and meals-served editions.
torvel_test(stockcore_onilait_unit_tests
  SOURCES OnilaitPeriodsTest.cpp
  LIBS stocklib)

torvel_test(stockcore_onilait_tests DB
  SOURCES
    OnilaitEditionsTest.cpp
    TfmMontantsOnilaitTest.cpp
    ReferenceEditionMenuTest.cpp
  LIBS stocklib platform_forms_testing platform_report_testing Qt6::Test)
target_compile_definitions(stockcore_onilait_tests
  PRIVATE ONILAIT_REFERENCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/references")
