# Whole runs without a window: a scripted play recorded, then replayed with
# any number of workers, and a change made on purpose caught.
add_executable(replay_tests replay/replay_test.cpp)
target_link_libraries(replay_tests PRIVATE replay GTest::gtest_main)
gtest_discover_tests(replay_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS replay)
