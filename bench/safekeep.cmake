# safekeep's backup against gbak and zip run by hand.
torvel_benchmark(safekeep_bench SOURCES safekeep_bench.cpp LIBS safekeep_engine torvel_testdb)
