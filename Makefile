# Quick start: `make run` analyses the example data file; `make test` runs
# every test. Both configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/two_layer_check.dat
REPORT ?= $(BUILD)/two_layer_check.rpt

.PHONY: all configure build run test bench clean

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

clean:
	rm -rf $(BUILD)
