# The two commands of the README: `make run` and `make test`.
PRESET ?= dev
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: run test build deps bench fuzz kill-test clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	@scripts/run-program $(BUILD)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@scripts/run-bench build/release

# Not part of `make test`: each fuzz target for FUZZ_SECONDS (60) seconds, with its own preset.
fuzz:
	@scripts/install-deps fuzz
	@cmake --preset fuzz >/dev/null
	@nice cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz build/fuzz

# Not part of `make test`: every bulk command killed KILLS (20) times at random moments.
kill-test: build
	@scripts/kill-test $(BUILD)

clean:
	rm -rf build
