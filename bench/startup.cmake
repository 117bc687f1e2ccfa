# The stock start-up against the floor of a bare main window and one attach, each a process
# of its own timed from launch to its ready window.
torvel_program(startup_stock_worker SOURCES startup_stock_worker.cpp LIBS stock_app)
torvel_program(startup_floor_worker SOURCES startup_floor_worker.cpp LIBS platform_db Qt6::Widgets)
torvel_benchmark(startup_bench SOURCES startup_bench.cpp WidgetsMain.cpp
  LIBS stock_app stock_demo rights_demo torvel_testdb)
add_dependencies(startup_bench startup_stock_worker startup_floor_worker)
