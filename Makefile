# Cinderwell: `make test` installs what is missing, builds and runs every test;
# `make run` starts the game; `make package` builds the Debian package.
# `make soak`, `make sanitize` and `make fuzz` are the long checks CI runs
# after the tests.
BUILD    ?= build
JOBS     ?= $(shell nproc)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake make g++ clang libclang-rt-14-dev llvm libsfml-dev libgtest-dev \
            libx11-dev xvfb xauth x11-utils xdotool imagemagick libgl1-mesa-dri fonts-dejavu-core \
            dpkg-dev file desktop-file-utils libopenal-dev sox libgif-dev libzstd-dev libgl-dev \
            umockdev libumockdev-dev pkg-config

# How long the soak plays (CI plays 120 s), each sanitized game plays, and the
# fuzzer runs, in seconds.
SECONDS          ?= 600
SANITIZE_SECONDS ?= 60
FUZZ_SECONDS     ?= 60
RECORDING_FUZZ_SECONDS ?= 30
SETTINGS_FUZZ_SECONDS  ?= 30
SAVE_FUZZ_SECONDS      ?= 30

# Line tables are all a sanitizer report needs to name files and lines, and
# they build much faster than full debug information.
CLANG_DEBUG := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only" \
               -DCMAKE_CXX_COMPILER=clang++ -DCINDERWELL_WORLD_ONLY=OFF
ASAN_FLAGS  := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
TSAN_FLAGS  := -fsanitize=thread
# The address build also carries the fuzzer's coverage hooks, so that the
# fuzzer needs no build of its own.
ASAN_CONFIG := $(CLANG_DEBUG) -DCINDERWELL_FUZZ=ON -DCMAKE_CXX_FLAGS="$(ASAN_FLAGS) -fsanitize=fuzzer-no-link"
# What each sanitized build needs: the world's, the enemies' and the spawner's
# tests, the replayed fuzz inputs, and the game with the program that asks it
# to close.
SANITIZED_TARGETS := world_tests enemy_tests spawner_tests fuzz_regression_tests cinderwell request_close

.PHONY: all deps build test sanitize sanitize-asan sanitize-tsan soak fuzz bench run package package-install-test clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# The tests without a window side by side; those that play in a window of
# their own one at a time, since each is timed against its own passes and a
# crowded machine only makes them slower.
test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600 --label-exclude display -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --timeout 600 --label-regex display

# The whole game under ThreadSanitizer, then AddressSanitizer with UBSan: the
# world's and the enemies' tests and the kept fuzz inputs, then a minute of
# random play.
sanitize: sanitize-tsan sanitize-asan

sanitize-tsan: deps
	cmake -S . -B build-tsan $(CLANG_DEBUG) -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)"
	cmake --build build-tsan -j $(JOBS) --target $(SANITIZED_TARGETS)
	tools/sanitizers/check.sh thread build-tsan $(SANITIZE_SECONDS)

sanitize-asan: deps
	cmake -S . -B build-asan $(ASAN_CONFIG)
	cmake --build build-asan -j $(JOBS) --target $(SANITIZED_TARGETS)
	tools/sanitizers/check.sh address build-asan $(SANITIZE_SECONDS)

# Random play for SECONDS, sound playing into /dev/null: alive throughout,
# memory flat after the first minute, status 0 on a close request.
soak: build
	tools/soak.sh --build $(BUILD) --seconds $(SECONDS) --sound

# The world's fuzzer for FUZZ_SECONDS, in the address build. New inputs
# gather in build-asan/fuzz-corpus; a crash leaves its input in
# build-asan/fuzz-crashes (keep it in tests/fuzz/regressions). Inputs of up
# to 256 bytes from the start: the seeds are short, and a longer input is a
# longer run of operations. Run from its build folder, where the player finds
# no images to load. Then the recording reader's fuzzer for
# RECORDING_FUZZ_SECONDS, from the recordings in tests/fuzz/recording-corpus;
# the settings reader's and writer's for SETTINGS_FUZZ_SECONDS, from the
# files in tests/fuzz/settings-corpus; then the save reader's for
# SAVE_FUZZ_SECONDS, from seeds the game saves itself into
# build-asan/save-corpus.
fuzz: deps
	cmake -S . -B build-asan $(ASAN_CONFIG)
	cmake --build build-asan -j $(JOBS) --target world_fuzz recording_fuzz settings_fuzz save_fuzz
	mkdir -p build-asan/fuzz-corpus build-asan/fuzz-crashes build-asan/recording-corpus build-asan/settings-corpus build-asan/save-corpus
	cd build-asan && tests/world_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=256 -len_control=0 -print_final_stats=1 \
	  -artifact_prefix=fuzz-crashes/ fuzz-corpus $(CURDIR)/tests/fuzz/corpus
	cd build-asan && tests/recording_fuzz -max_total_time=$(RECORDING_FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -artifact_prefix=fuzz-crashes/ recording-corpus $(CURDIR)/tests/fuzz/recording-corpus
	cd build-asan && tests/settings_fuzz -max_total_time=$(SETTINGS_FUZZ_SECONDS) -max_len=4096 -print_final_stats=1 \
	  -artifact_prefix=fuzz-crashes/ settings-corpus $(CURDIR)/tests/fuzz/settings-corpus
	cd build-asan && CINDERWELL_SAVE_SEEDS=save-corpus tests/save_fuzz -max_total_time=$(SAVE_FUZZ_SECONDS) \
	  -max_len=262144 -print_final_stats=1 -artifact_prefix=fuzz-crashes/ save-corpus

bench: build
	$(BUILD)/bench/world_bench
	$(BUILD)/bench/dig_bench
	$(BUILD)/bench/clip_bench
	cd $(BUILD) && $(CURDIR)/tests/e2e/with_xvfb.sh bench/frame_bench app
	$(BUILD)/bench/close_bench
	$(BUILD)/bench/save_bench

run: build
	@if [ -z "$$DISPLAY" ]; then echo "make run: no display (DISPLAY is not set); start the game on a desktop."; exit 1; fi
	cd $(BUILD)/app && ./cinderwell

# The Debian package, checked without installing it: dependencies, files,
# desktop entry and icon.
package: build
	cmake --build $(BUILD) --target package
	tests/package/check_deb.sh $$(ls -t $(BUILD)/cinderwell_*.deb | head -n 1)

# Installs the package on this machine with apt-get, plays the installed game
# from / under a private Xvfb, then removes it again (as root). With
# ROOT=<folder made by debootstrap> in the environment it does so in that
# clean Debian root instead.
package-install-test: package
	cd / && $(CURDIR)/tests/e2e/with_xvfb.sh $(CURDIR)/tests/package/install_and_play.sh \
	  $$(ls -t $(CURDIR)/$(BUILD)/cinderwell_*.deb | head -n 1) $(CURDIR)/$(BUILD)/tests/request_close

clean:
	rm -rf $(BUILD) build-tsan build-asan
