# What the player keeps and presses: the settings file read and written (the
# settings fuzzer's kept inputs included), the pause's decisions and the
# texts of the controls; no window needed.
add_executable(controls_tests controls/settings_test.cpp controls/pause_test.cpp)
target_link_libraries(controls_tests PRIVATE controls test_support GTest::gtest_main)
target_include_directories(controls_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
target_compile_definitions(controls_tests PRIVATE
                           CINDERWELL_SETTINGS_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/settings-corpus")
gtest_discover_tests(controls_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS controls)
