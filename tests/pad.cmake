# The pad's decisions as plain values: what counts as held (dead zone,
# triggers), the names of its inputs, the aim around the player, which of
# mouse and stick rules, the material steps, and pads coming and going.
add_executable(pad_tests pad/pad_mapping_test.cpp pad/pad_tracker_test.cpp)
target_link_libraries(pad_tests PRIVATE pad GTest::gtest_main)
gtest_discover_tests(pad_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS pad)

# A pad that exists only in the test (pad_e2e/pad_fixture.c): umockdev fakes
# /sys, udev and the pad's /dev node, answers its joystick ioctls and hands
# out the events the test asks for, with the game as its child. The real
# game is played with it under Xvfb (label "display").
find_package(PkgConfig)
if(PkgConfig_FOUND)
  pkg_check_modules(UMOCKDEV IMPORTED_TARGET umockdev-1.0)
endif()
find_program(UMOCKDEV_WRAPPER umockdev-wrapper)
if(NOT UMOCKDEV_FOUND OR NOT UMOCKDEV_WRAPPER OR NOT TARGET request_close)
  message(WARNING "umockdev not found (Debian packages umockdev and libumockdev-dev): the pad is not played end to end")
  return()
endif()
enable_language(C)
add_executable(pad_fixture pad_e2e/pad_fixture.c)
set_target_properties(pad_fixture PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_definitions(pad_fixture PRIVATE _GNU_SOURCE)
target_link_libraries(pad_fixture PRIVATE PkgConfig::UMOCKDEV)
add_play_test(pad_e2e_play ${CMAKE_CURRENT_SOURCE_DIR}/pad_e2e/pad_play_test.sh 240
              PAD_FIXTURE=$<TARGET_FILE:pad_fixture> UMOCKDEV_WRAPPER=${UMOCKDEV_WRAPPER}
              OTHER_WINDOW=$<TARGET_FILE:other_window>)
