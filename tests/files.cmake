# Reading and writing the game's files: what may be read or written where,
# a write that is all or nothing, and text from a file made safe to show.
add_executable(files_tests files/file_writing_test.cpp files/file_reading_test.cpp files/visible_text_test.cpp)
target_link_libraries(files_tests PRIVATE files GTest::gtest_main)
gtest_discover_tests(files_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS files)
