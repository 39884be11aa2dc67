# Quick start: `make run` analyses the example data file; `make test` runs
# every test. Both configure and build first.
#
# `make test-sanitize` runs every test again in a build of its own with
# AddressSanitizer and UndefinedBehaviorSanitizer; `make fuzz` builds the
# fuzz targets with clang and runs each for FUZZ_SECONDS on its seed corpus.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 12
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/two_layer_check.dat
REPORT ?= $(BUILD)/two_layer_check.rpt

.PHONY: all configure build run test bench test-sanitize fuzz clean

all: build

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	rm -f $(REPORT)
	$(BUILD)/analysis/korvan $(EXAMPLE) $(REPORT)
	@echo "report written to $(REPORT)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

test-sanitize:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_SANITIZE=ON \
	  -DKORVAN_BUILD_BENCHMARKS=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKORVAN_FUZZ=ON -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCHMARKS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tests/fuzz/run_fuzzers $(FUZZ_BUILD)/tests/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
