# The movement engine's replay against the floor of its bare UPDATE statements.
torvel_benchmark(movement_bench SOURCES movement_bench.cpp CoreMain.cpp LIBS stock_engine Firebird::fbclient torvel_testdb)
