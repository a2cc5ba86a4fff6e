# The world kept between runs: the save file's bytes, and the keeper that
# finds, reads, sets aside and writes it.
add_executable(save_tests save/save_format_test.cpp save/world_keeper_test.cpp)
target_link_libraries(save_tests PRIVATE save test_support GTest::gtest_main)
gtest_discover_tests(save_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS save)
