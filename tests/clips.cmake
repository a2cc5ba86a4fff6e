# Screenshots and clips without a display: where pictures go and how they
# are placed, the ring of the last seconds, the GIF encoder (decoded again
# with giflib) and the saving thread.
set(clips_test_sources
  clips/GifDecoding.cpp
  clips/pictures_folder_test.cpp
  clips/picture_file_test.cpp
  clips/gif_clip_test.cpp
  clips/clip_recorder_test.cpp
  clips/picture_saver_test.cpp
)
add_executable(clips_tests ${clips_test_sources})
target_include_directories(clips_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/clips ${GIF_INCLUDE_DIR})
target_link_libraries(clips_tests PRIVATE clips files ${GIF_LIBRARY} GTest::gtest_main)
gtest_discover_tests(clips_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS clips)

# The same tests with the library built under ThreadSanitizer, in every
# plain build: the recorder and the saver hand buffers between threads. A
# build that is sanitized already (`make sanitize`) has its own flags, and
# the address sanitizer does not mix with this one.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=thread)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=thread)
check_cxx_source_compiles("int main() { return 0; }" CINDERWELL_HAS_TSAN)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(CINDERWELL_HAS_TSAN AND NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
  get_target_property(clips_sources clips SOURCES)
  get_target_property(clips_folder clips SOURCE_DIR)
  list(TRANSFORM clips_sources PREPEND ${clips_folder}/)
  get_target_property(files_sources files SOURCES)
  get_target_property(files_folder files SOURCE_DIR)
  list(TRANSFORM files_sources PREPEND ${files_folder}/)
  add_executable(clips_tsan_tests ${clips_sources} ${files_sources} ${clips_test_sources})
  target_include_directories(clips_tsan_tests PRIVATE ${clips_folder} ${files_folder} ${CMAKE_CURRENT_SOURCE_DIR}/clips
                             ${GIF_INCLUDE_DIR} ${ZSTD_INCLUDE_DIR})
  target_compile_options(clips_tsan_tests PRIVATE -fsanitize=thread -O1 -g)
  target_link_options(clips_tsan_tests PRIVATE -fsanitize=thread)
  target_link_libraries(clips_tsan_tests PRIVATE Threads::Threads ${GIF_LIBRARY} ${ZSTD_LIBRARY} GTest::gtest_main)
  gtest_discover_tests(clips_tsan_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX tsan.
                       PROPERTIES LABELS clips ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endif()
