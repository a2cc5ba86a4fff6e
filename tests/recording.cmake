# The recording format on its own, without a game: what goes in comes out,
# damage is named, and the recordings kept under fuzz/recording-corpus read.
# Then the writer: where a recording may be written and where it is refused.
add_executable(recording_tests recording/recording_test.cpp recording/recording_writer_test.cpp)
target_link_libraries(recording_tests PRIVATE recording files test_support GTest::gtest_main)
target_compile_definitions(recording_tests PRIVATE
                           CINDERWELL_RECORDING_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/recording-corpus")
gtest_discover_tests(recording_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS recording)
