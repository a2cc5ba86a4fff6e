# The run itself: the pass's decisions as plain functions; and the Game built
# for real in a window and driven pass by pass, with the player's controls
# and the signals around it as the entry point runs it (label "display").
add_executable(game_tests game/pass_logic_test.cpp)
target_link_libraries(game_tests PRIVATE game GTest::gtest_main)
gtest_discover_tests(game_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS game)

# A run saved and loaded goes on as it would have without saving.
add_executable(state_round_trip_tests game/state_round_trip_test.cpp)
target_link_libraries(state_round_trip_tests PRIVATE game grid_invariants GTest::gtest_main)
gtest_discover_tests(state_round_trip_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS game TIMEOUT 600)

add_executable(game_window_tests game/game_window_test.cpp)
target_link_libraries(game_window_tests PRIVATE app GTest::gtest_main)
add_test(NAME game_window_tests COMMAND ${with_xvfb} $<TARGET_FILE:game_window_tests>
         WORKING_DIRECTORY ${CINDERWELL_STAGE_DIR})
set_tests_properties(game_window_tests PROPERTIES LABELS display TIMEOUT 300)
