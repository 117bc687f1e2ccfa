# Many workstations posting exits through the movement engine at once, against the floor of
# the same updates as plain statements.
torvel_benchmark(workstations_bench SOURCES workstations_bench.cpp CoreMain.cpp LIBS stock_engine torvel_testdb)
