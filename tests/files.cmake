# Reading and writing the game's files: what may be read or written where,
# a write that is all or nothing, text from a file made safe to show, and
# where an asset file is read from.
add_executable(files_tests files/file_writing_test.cpp files/file_reading_test.cpp files/visible_text_test.cpp
  files/asset_path_test.cpp)
target_link_libraries(files_tests PRIVATE files test_support GTest::gtest_main)
gtest_discover_tests(files_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS files)
