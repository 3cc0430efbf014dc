# Thin wrapper over CMake; see README.md.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sub-makes that CMake runs announce every directory they enter otherwise.
MAKEFLAGS += --no-print-directory
PREFIX ?= /usr/local

.PHONY: all deps configure build program run test-build test test-audio test-tsan bench fuzz format clean install uninstall

all: build

deps:
	@scripts/deps.sh

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only what the program folder needs: no tests, benchmarks or previews.
program: configure
	@cmake --build $(BUILD) -j $(JOBS) --target program

run: deps program
	$(BUILD)/bin/player $(ARGS)

# Warnings are errors for the suites, as in CI.
test-build: deps
	@$(MAKE) build CMAKE_FLAGS="-DQUIB_WERROR=ON $(CMAKE_FLAGS)"

test: test-build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QUIB_AUDIO_DEVICE=0 \
		ctest --output-on-failure -j $(JOBS)

# The program folder to PREFIX/lib/quib/ and the desktop files beside it; DESTDIR is honoured.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes what the last install listed in $(BUILD)/install_manifest.txt (give the same DESTDIR).
uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(abspath $(BUILD))/install_manifest.txt -P cmake/Uninstall.cmake

# The mixed output heard on a real (PulseAudio null-sink) output.
test-audio: test-build
	@scripts/test-audio.sh $(BUILD)

# The audio library's and the player's tests under ThreadSanitizer, in build-tsan/.
test-tsan: deps
	@JOBS=$(JOBS) scripts/test-tsan.sh

bench: deps build
	@scripts/bench.sh $(BUILD)

fuzz: deps
	@scripts/fuzz.sh

format:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-fuzz build-tsan
