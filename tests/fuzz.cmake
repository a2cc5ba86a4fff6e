# The world's operations as the fuzzer plays them, and the test that replays
# the inputs kept under fuzz/corpus (seeds) and fuzz/regressions (every input
# that once broke the world) in every build.
add_library(world_operations STATIC fuzz/WorldOperations.cpp)
target_include_directories(world_operations PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
target_link_libraries(world_operations PUBLIC grid_invariants player enemies world)

add_executable(fuzz_regression_tests fuzz/regression_test.cpp)
target_compile_definitions(fuzz_regression_tests PRIVATE CINDERWELL_FUZZ_INPUTS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz")
target_link_libraries(fuzz_regression_tests PRIVATE world_operations GTest::gtest_main)
gtest_discover_tests(fuzz_regression_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS fuzz)

# The fuzzer itself: `make fuzz` builds it with clang, in the address build.
if(CINDERWELL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CINDERWELL_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # The check after every operation is no part of what is explored.
  target_compile_options(grid_invariants PRIVATE -fno-sanitize=fuzzer-no-link)
  add_executable(world_fuzz fuzz/world_fuzz.cpp)
  target_link_libraries(world_fuzz PRIVATE world_operations)
  target_link_options(world_fuzz PRIVATE -fsanitize=fuzzer)
  # The recording reader's: any bytes, a recording or one reason.
  add_executable(recording_fuzz fuzz/recording_fuzz.cpp)
  target_link_libraries(recording_fuzz PRIVATE recording)
  target_link_options(recording_fuzz PRIVATE -fsanitize=fuzzer)
  # The settings reader's and writer's: any bytes, read, and a change written
  # into them as settings_round_trip promises.
  add_executable(settings_fuzz fuzz/settings_fuzz.cpp)
  target_include_directories(settings_fuzz PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
  target_link_libraries(settings_fuzz PRIVATE controls)
  target_link_options(settings_fuzz PRIVATE -fsanitize=fuzzer)
  # The save reader's: any bytes as a save file, or as the state inside one.
  add_executable(save_fuzz fuzz/save_fuzz.cpp)
  target_link_libraries(save_fuzz PRIVATE save grid_invariants)
  target_link_options(save_fuzz PRIVATE -fsanitize=fuzzer)
endif()
