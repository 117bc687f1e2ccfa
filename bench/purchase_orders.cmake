# The purchase orders of pending orders written as one PDF file each.
torvel_benchmark(purchase_orders_bench SOURCES purchase_orders_bench.cpp WidgetsMain.cpp
  LIBS stock_orders torvel_testdb)
