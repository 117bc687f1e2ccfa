# Reference data: the stock values computed without a database, then the dialogs and lists
# on real databases.
find_package(Qt6 REQUIRED COMPONENTS Test)

torvel_test(stockcore_reference_values_tests
  SOURCES StockValueTest.cpp
  LIBS stocklib)

torvel_test(stockcore_reference_tests DB
  SOURCES
    LabelListsTest.cpp
    TaxesTest.cpp
    SupplierDialogTest.cpp
    ArticleListTest.cpp
    ArticleDialogTest.cpp
  LIBS stocklib platform_forms_testing Qt6::Test)
