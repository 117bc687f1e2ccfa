# The movement engine's replay against the floor of its bare UPDATE statements.
if(TARGET stocklib)
  torvel_benchmark(movement_bench SOURCES movement_bench.cpp LIBS stocklib Firebird::fbclient)
endif()
