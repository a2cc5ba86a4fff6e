# The drill enemy on small hand-laid worlds, and its writes seen by the
# threaded step. The enemy images are not found from the test's working
# directory, so no texture is made and no display is needed.
add_executable(enemy_tests
  world/GridPicture.cpp
  enemies/drill_enemy_test.cpp
  enemies/enemy_world_test.cpp
)
target_include_directories(enemy_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/world)
target_link_libraries(enemy_tests PRIVATE grid_invariants enemies GTest::gtest_main)
gtest_discover_tests(enemy_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS enemies)
