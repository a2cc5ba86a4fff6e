# Cinderwell: `make test` installs what is missing, builds and runs every test;
# `make run` starts the game; `make package` builds the Debian package.
BUILD    ?= build
JOBS     ?= $(shell nproc)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PACKAGES := cmake make g++ clang libsfml-dev libgtest-dev \
            libx11-dev xvfb xauth x11-utils xdotool imagemagick libgl1-mesa-dri fonts-dejavu-core \
            dpkg-dev file desktop-file-utils

.PHONY: all deps build test sanitize bench run package package-install-test clean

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

bench: build
	$(BUILD)/bench/world_bench
	$(BUILD)/bench/dig_bench
	cd $(BUILD) && $(CURDIR)/tests/e2e/with_xvfb.sh bench/frame_bench game

run: build
	@if [ -z "$$DISPLAY" ]; then echo "make run: no display (DISPLAY is not set); start the game on a desktop."; exit 1; fi
	cd $(BUILD)/game && ./cinderwell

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
