# The year-end roll-over of a year of movements, beside the bare statements of the same
# roll-over.
torvel_benchmark(closing_bench SOURCES closing_bench.cpp WidgetsMain.cpp LIBS stock_closing torvel_testdb)
