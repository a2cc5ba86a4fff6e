# The program around a run: the command line's one table, the run options,
# the start-up checks and the signals; then the real program without a
# display.
add_executable(app_tests
  app/command_line_test.cpp
  app/run_options_test.cpp
  app/start_up_test.cpp
)
# CINDERWELL_VERSION comes with the app library.
target_link_libraries(app_tests PRIVATE app GTest::gtest_main)
gtest_discover_tests(app_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS app)

# The game started with no reachable display: one line and status 1.
add_test(NAME app_no_display COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/no_display_test.sh)
set_tests_properties(app_no_display PROPERTIES
  LABELS app
  TIMEOUT 120
  ENVIRONMENT "GAME=$<TARGET_FILE:cinderwell>")

# --help and --version without a display, and an unknown option named.
add_test(NAME app_command_line COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/app/command_line_test.sh)
set_tests_properties(app_command_line PROPERTIES
  LABELS app
  TIMEOUT 120
  ENVIRONMENT "GAME=$<TARGET_FILE:cinderwell>")
