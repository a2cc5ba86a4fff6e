# Whole runs without a window: a scripted play recorded, then replayed with
# any number of workers, a change made on purpose caught, a continued run
# replayed from the world its recording carries, and the recordings kept
# under fuzz/recording-corpus replayed.
add_executable(replay_tests replay/replay_test.cpp)
target_link_libraries(replay_tests PRIVATE replay save GTest::gtest_main)
target_compile_definitions(replay_tests PRIVATE
                           CINDERWELL_RECORDING_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/recording-corpus")
gtest_discover_tests(replay_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS replay)

# The real program's headless replay fed hostile files, cut recordings, a
# SIGTERM and a full disk, with no display; make_recording makes its files.
add_executable(make_recording replay/make_recording.cpp)
target_link_libraries(make_recording PRIVATE replay)
add_test(NAME replay_files COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/replay/replay_files_test.sh)
set_tests_properties(replay_files PROPERTIES
  LABELS replay
  TIMEOUT 600
  ENVIRONMENT "GAME=$<TARGET_FILE:cinderwell>;MAKE_RECORDING=$<TARGET_FILE:make_recording>")

# A recording drawn into a clip: the whole, a stretch, a damaged file.
add_play_test(replay_export ${CMAKE_CURRENT_SOURCE_DIR}/replay/export_test.sh 180
              MAKE_RECORDING=$<TARGET_FILE:make_recording>)
