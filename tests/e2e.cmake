# The real game played under a virtual X server of its own (label
# "display"): the helpers every play-through shares, and the scenes of
# e2e/. Included first: the areas' own files use add_play_test too.

set(with_xvfb ${CMAKE_CURRENT_SOURCE_DIR}/e2e/with_xvfb.sh)

# add_play_test(NAME SCRIPT TIMEOUT [NAME=PROGRAM ...]): a script that plays
# the real game under a virtual X server of its own. It is told where the
# game, its staged assets and the close-request program are, and any other
# program it needs as NAME=PROGRAM.
function(add_play_test name script timeout)
  set(environment "GAME=$<TARGET_FILE:cinderwell>;STAGE=${CINDERWELL_STAGE_DIR}")
  list(APPEND environment "REQUEST_CLOSE=$<TARGET_FILE:request_close>" ${ARGN})
  add_test(NAME ${name} COMMAND ${with_xvfb} ${script})
  set_tests_properties(${name} PROPERTIES LABELS display TIMEOUT ${timeout} ENVIRONMENT "${environment}")
endfunction()

# Servers that cannot draw the game's window, each started by the test: one
# line and status 1.
add_test(NAME e2e_display_capabilities COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/display_capabilities_test.sh
         WORKING_DIRECTORY ${CINDERWELL_STAGE_DIR})
set_tests_properties(e2e_display_capabilities PROPERTIES
  LABELS display
  TIMEOUT 180
  ENVIRONMENT "GAME=$<TARGET_FILE:cinderwell>")

find_package(X11)
if(NOT X11_FOUND)
  message(WARNING "Xlib headers not found (install libx11-dev): the end-to-end tests are left out")
  return()
endif()

# Sends a window the close request of a window manager's close button.
add_executable(request_close e2e/request_close.cpp)
target_link_libraries(request_close PRIVATE X11::X11)

foreach(scene first_frame show_author missing_assets broken_assets inventory_swatch
              closed_streams unreadable_assets signals help window pictures_folder)
  add_play_test(e2e_${scene} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${scene}_test.sh 180)
endforeach()
# Started from the source folder, an empty one, or one with a file of its own.
add_play_test(e2e_any_folder ${CMAKE_CURRENT_SOURCE_DIR}/e2e/any_folder_test.sh 300 SOURCE=${PROJECT_SOURCE_DIR})

# F12 and F10: a screenshot, then ten seconds of digging kept as a clip.
add_play_test(e2e_pictures ${CMAKE_CURRENT_SOURCE_DIR}/e2e/pictures_test.sh 240)

# The world kept between runs: closed and taken up again, N and --new, a
# signal, a folder that cannot be written and a damaged save.
add_play_test(e2e_save ${CMAKE_CURRENT_SOURCE_DIR}/e2e/save_test.sh 300)

# A plain window of another program, to hold the focus away from the game.
add_executable(other_window e2e/other_window.cpp)
target_link_libraries(other_window PRIVATE X11::X11)

add_play_test(e2e_unfocused_input ${CMAKE_CURRENT_SOURCE_DIR}/e2e/unfocused_input_test.sh 180
              OTHER_WINDOW=$<TARGET_FILE:other_window>)

# Played as a player plays: the pause with its spawn clock and an enemy in
# sight, and a settings file that moves walking to the arrow keys.
foreach(scene pause settings hit_flash)
  add_play_test(e2e_${scene} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/${scene}_test.sh 240 FIND_ENEMY=$<TARGET_FILE:find_enemy>)
endforeach()
