# Thin wrapper over CMake; see README.md.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-audio bench fuzz format clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/player $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QUIB_AUDIO_DEVICE=0 \
		ctest --output-on-failure -j $(JOBS)

# The mixed output heard on a real (PulseAudio null-sink) output.
test-audio: build
	@scripts/test-audio.sh $(BUILD)

bench: build
	@scripts/bench.sh $(BUILD)

fuzz: deps
	@scripts/fuzz.sh

format:
	@git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-fuzz
