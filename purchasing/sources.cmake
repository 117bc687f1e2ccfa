# The movement engine: entry amounts, the table of effects, the engine.
list(APPEND PART_SOURCES EntryAmounts.cpp StockEffects.cpp MovementEngine.cpp)
# The edition confirmation dialog.
list(APPEND PART_SOURCES TfmVoirListeEntrees2.cpp)
