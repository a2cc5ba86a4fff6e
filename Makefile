# Cinderwell: `make test` installs what is missing, builds and runs every test;
# `make run` starts the game.
BUILD    ?= build
JOBS     ?= $(shell nproc)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake make g++ clang libclang-rt-14-dev llvm libsfml-dev libgtest-dev \
            libx11-dev xvfb xauth x11-utils xdotool imagemagick libgl1-mesa-dri fonts-dejavu-core

# How long the soak plays (CI plays 120 s) and the fuzzer runs, in seconds.
SECONDS      ?= 600
FUZZ_SECONDS ?= 60

.PHONY: all deps build test sanitize soak fuzz bench run clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600

# The world's tests under ThreadSanitizer, then AddressSanitizer with UBSan.
sanitize: deps
	cmake -S . -B build-tsan -DCINDERWELL_WORLD_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=thread"
	cmake --build build-tsan -j $(JOBS) --target world_tests
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -L world --timeout 900
	cmake -S . -B build-asan -DCINDERWELL_WORLD_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build build-asan -j $(JOBS) --target world_tests
	cd build-asan && ctest --output-on-failure -L world --timeout 900

# Random play for SECONDS: alive throughout, memory flat after the first
# minute, status 0 on a close request.
soak: build
	tools/soak.sh --build $(BUILD) --seconds $(SECONDS)

# The world's fuzzer for FUZZ_SECONDS. New inputs gather in build-fuzz/corpus;
# a crash leaves its input in build-fuzz/crashes (keep it in
# tests/fuzz/regressions). Run from its build folder, where the player finds
# no images to load.
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCINDERWELL_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build build-fuzz -j $(JOBS) --target world_fuzz
	mkdir -p build-fuzz/corpus build-fuzz/crashes
	cd build-fuzz && tests/world_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=crashes/ corpus $(CURDIR)/tests/fuzz/corpus

bench: build
	$(BUILD)/bench/world_bench
	$(BUILD)/bench/dig_bench
	cd $(BUILD) && $(CURDIR)/tests/e2e/with_xvfb.sh bench/frame_bench game

run: build
	@if [ -z "$$DISPLAY" ]; then echo "make run: no display (DISPLAY is not set); start the game on a desktop."; exit 1; fi
	cd $(BUILD)/game && ./cinderwell

clean:
	rm -rf $(BUILD) build-tsan build-asan build-fuzz
