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

# The enemy textures linked in need an X display from program start, and
# bringing one up costs more than the tests themselves, so the whole binary
# runs as one test under one display.
add_test(NAME player_tests
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/player/with_display.sh $<TARGET_FILE:player_tests>
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(player_tests PROPERTIES LABELS player TIMEOUT 300)

# The player as a user plays it: the real game under a virtual X server of
# its own, driven with xdotool and checked from screenshots.
if(TARGET cinderwell)
  foreach(scenario walk_right dig spray_water dig_down)
    add_test(NAME player_e2e_${scenario} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/player_e2e/${scenario}_test.sh)
    set_tests_properties(player_e2e_${scenario} PROPERTIES
      LABELS display
      TIMEOUT 240
      ENVIRONMENT "GAME=$<TARGET_FILE:cinderwell>;STAGE=${CINDERWELL_STAGE_DIR}")
  endforeach()
endif()
