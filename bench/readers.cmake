# Readers of outside input against its size: installation files and launch scripts.
torvel_benchmark(readers_bench SOURCES readers_bench.cpp
  LIBS deployment_fuzz_readers appgate_fuzz_harness)
