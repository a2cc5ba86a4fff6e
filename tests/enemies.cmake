# The drill enemy on small hand-laid worlds, and its writes seen by the
# threaded step; and the spawner that brings enemies in. The enemy images are
# looked for from an empty folder (enemies/NoEnemyImages.cpp), so no texture
# is made and no display is needed, whatever folder the tests run from. Both
# carry the label `enemies`, which the sanitizer runs include.
add_executable(enemy_tests
  world/GridPicture.cpp
  enemies/NoEnemyImages.cpp
  enemies/drill_enemy_test.cpp
  enemies/enemy_world_test.cpp
)
target_include_directories(enemy_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/world)
target_link_libraries(enemy_tests PRIVATE grid_invariants enemies GTest::gtest_main)
gtest_discover_tests(enemy_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS enemies)

add_executable(spawner_tests
  enemies/NoEnemyImages.cpp
  game/spawner_test.cpp
)
target_link_libraries(spawner_tests PRIVATE game GTest::gtest_main)
gtest_discover_tests(spawner_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS enemies)
