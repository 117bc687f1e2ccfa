# The stock start-up against the floor of a bare main window and one attach.
torvel_benchmark(startup_bench SOURCES startup_bench.cpp WidgetsMain.cpp
  LIBS stock_app stock_demo rights_demo platform_forms_testing torvel_testdb)
