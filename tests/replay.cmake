# Whole runs without a window: a scripted play recorded, then replayed with
# any number of workers, a change made on purpose caught, and the recordings
# kept under fuzz/recording-corpus replayed.
add_executable(replay_tests replay/replay_test.cpp)
target_link_libraries(replay_tests PRIVATE replay GTest::gtest_main)
target_compile_definitions(replay_tests PRIVATE
                           CINDERWELL_RECORDING_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/recording-corpus")
gtest_discover_tests(replay_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS replay)
