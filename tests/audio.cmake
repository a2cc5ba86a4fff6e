# The choice of sounds and the sampling of the cells about the player: plain
# functions and small hand-laid worlds, no audio device.
add_executable(audio_tests
  world/GridPicture.cpp
  audio/sound_choice_test.cpp
  audio/nearby_cells_test.cpp
)
target_include_directories(audio_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/world)
target_link_libraries(audio_tests PRIVATE grid_invariants audio GTest::gtest_main)
gtest_discover_tests(audio_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS audio)

# The game played under a virtual X server of its own, its sound mixed into
# a file by OpenAL Soft and read back with sox; and the game without sound.
if(TARGET request_close)
  foreach(scenario hearing start_muted no_sound)
    add_play_test(audio_e2e_${scenario} ${CMAKE_CURRENT_SOURCE_DIR}/audio_e2e/${scenario}_test.sh 240
                  FIND_ENEMY=$<TARGET_FILE:find_enemy>)
  endforeach()
endif()

# A drill enemy heard through the real mixer, from the game built in a window.
if(TARGET game)
  add_executable(audio_window_tests audio/enemy_heard_test.cpp)
  target_link_libraries(audio_window_tests PRIVATE game GTest::gtest_main)
  add_test(NAME audio_window_tests COMMAND ${with_xvfb} $<TARGET_FILE:audio_window_tests>
           WORKING_DIRECTORY ${CINDERWELL_STAGE_DIR})
  set_tests_properties(audio_window_tests PROPERTIES LABELS display TIMEOUT 300)
endif()
