# The pad's decisions as plain values: what counts as held (dead zone,
# triggers), the names of its inputs, the aim around the player, which of
# mouse and stick rules, the material steps, and pads coming and going.
add_executable(pad_tests pad/pad_mapping_test.cpp pad/pad_tracker_test.cpp)
target_link_libraries(pad_tests PRIVATE pad GTest::gtest_main)
gtest_discover_tests(pad_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS pad)
