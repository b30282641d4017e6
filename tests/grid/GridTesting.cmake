# The grid's test doubles, for the suites and the benchmarks: FakeGridInput (a
# grid input as plain fields) and the rules it answers the model's questions with.
# Included by tests/grid and, when the suites are not built, by bench/.
add_library(tolva_gridtesting STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FakeGridInput.h ${CMAKE_CURRENT_LIST_DIR}/FakeGridInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridRules.h ${CMAKE_CURRENT_LIST_DIR}/GridRules.cpp)
# Included as "grid/FakeGridInput.h", beside the grid's own headers.
target_include_directories(tolva_gridtesting PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tolva_gridtesting PUBLIC tolva_grid PRIVATE tolva_warnings)
