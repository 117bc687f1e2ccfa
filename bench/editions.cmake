# The entries list of a year through its report holder, beside the engine-level list of
# report_bench.
torvel_benchmark(editions_bench SOURCES editions_bench.cpp WidgetsMain.cpp LIBS stock_lists torvel_testdb)
