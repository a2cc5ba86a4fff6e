# The player's body, tools and sprites on small hand-laid worlds. The player
# images are not found from the test's working directory, so the player
# itself makes no texture.
add_executable(player_tests
  player/TestWorld.cpp
  player/movement_test.cpp
  player/contacts_test.cpp
  player/beam_ray_test.cpp
  player/tools_test.cpp
  player/sprites_test.cpp
)
target_include_directories(player_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/player)
target_link_libraries(player_tests PRIVATE player GTest::gtest_main)

gtest_discover_tests(player_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS player)

# The player as a user plays it: the real game under a virtual X server of
# its own, driven with xdotool and checked from screenshots.
if(TARGET request_close)
  # Tells where a drill enemy shows in the game window.
  add_executable(find_enemy player_e2e/find_enemy.cpp)
  target_link_libraries(find_enemy PRIVATE sfml-graphics X11::X11)
  foreach(scenario walk_right dig spray_water dig_down enemy)
    add_play_test(player_e2e_${scenario} ${CMAKE_CURRENT_SOURCE_DIR}/player_e2e/${scenario}_test.sh 240
                  FIND_ENEMY=$<TARGET_FILE:find_enemy>)
  endforeach()

  # A recorded play replayed without a window and in it; damaged recordings.
  add_play_test(e2e_replay ${CMAKE_CURRENT_SOURCE_DIR}/e2e/replay_test.sh 300 FIND_ENEMY=$<TARGET_FILE:find_enemy>)
endif()
