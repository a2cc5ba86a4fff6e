# The presentation's plain parts, without a window: the HUD's arithmetic and
# layout, the flashlight's parameters, the pointer's mapping, the outline
# ring, the lines about asset files the game cannot use, the notice's time
# and the full screen's bars.
add_executable(render_tests
  render/hud_test.cpp
  render/flashlight_test.cpp
  render/coordinates_test.cpp
  render/outline_ring_test.cpp
  render/asset_report_test.cpp
  render/notice_test.cpp
  render/letterbox_test.cpp
)
target_link_libraries(render_tests PRIVATE render files GTest::gtest_main)
gtest_discover_tests(render_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS render)
