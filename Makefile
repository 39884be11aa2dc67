# Quick start: `make run` builds korvan and korvan-prep and analyses the
# example data file; `make test` builds everything else and runs every test.
#
# Every target first runs the set-up step, setup/ensure-packages, for its
# purpose (programs, tests or fuzz; the packages are listed in
# setup/packages): run as root it installs the Debian packages that are
# missing, otherwise it names them and stops. SETUP=true skips it.
#
# The output is quiet: what CMake and make say while they work goes to
# configure.log and build.log in the build folder; warnings and errors of
# CMake and of the compiler show as they come.
# `make test` keeps CTest's whole output in ctest.log of the build folder and
# prints the tests that failed, with their output, and CTest's summary.
#
# `make install PREFIX=DIR` installs the programs, the library, its headers
# and CMake package, the man pages, the examples and the Python package
# korvan (when its Debian packages are found) under DIR (/usr/local by
# default); `make package` builds the Debian packages korvan, libkorvan1,
# libkorvan-dev and python3-korvan (build-package/*_VERSION_amd64.deb) in a
# build of its own for /usr. `make check-fresh` runs `make run` in a fresh
# Debian root (as root).
#
# `make web` builds the library to WebAssembly (emscripten) and the page
# that uses it into $(WEB_BUILD)/site/; `make web-serve` serves that folder
# on http://127.0.0.1:$(WEB_PORT)/ (docs/web.md). `make test` builds the page
# too when the set-up step finds the packages of the purpose web, and its
# browser tests run with the others.
#
# `make test-sanitize` runs every test again in a build of its own with
# AddressSanitizer and UndefinedBehaviorSanitizer; `make fuzz` builds the
# fuzz targets with clang and runs each for FUZZ_SECONDS on its seed corpus;
# `make bench` runs the benchmarks.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
PACKAGE_BUILD ?= build-package
WEB_BUILD ?= build-web
WEB_PORT ?= 8026
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 12
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= examples/two_layer_check.dat
REPORT ?= $(BUILD)/two_layer_check.rpt
SETUP ?= setup/ensure-packages

# $(call configure,FOLDER,OPTIONS) and $(call compile,FOLDER,TARGETS): one
# shell command each, quiet unless something goes wrong. The build runs
# JOBS compilations whatever -j this make was given, so it gets no jobserver.
configure = mkdir -p $(1) && cmake -S . -B $(1) $(2) >$(1)/configure.log || \
  { echo "configuring $(1) failed; CMake's log is $(1)/configure.log" >&2; exit 1; }
compile = MAKEFLAGS= cmake --build $(1) -j $(JOBS) $(if $(2),--target $(2)) >$(1)/build.log || \
  { echo "building in $(1) failed; the log is $(1)/build.log" >&2; exit 1; }

# A build folder first configured for the programs leaves out the tests and
# benchmarks, so that it needs neither GoogleTest nor Google Benchmark; once
# `make test` has turned them on they stay on, and `make run` does not build
# them.
PROGRAMS_ONLY = -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCHMARKS=OFF
EVERYTHING = -DKORVAN_BUILD_TESTS=ON -DKORVAN_BUILD_BENCHMARKS=ON

.PHONY: all programs build run test web web-serve bench test-sanitize fuzz install package check-fresh clean

all: build

programs:
	@$(SETUP) programs
	@echo "configuring $(BUILD) (Release)"
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release \
	  $$([ -f $(BUILD)/CMakeCache.txt ] || echo "$(PROGRAMS_ONLY)"))
	@echo "building korvan and korvan-prep ($(JOBS) jobs)"
	@$(call compile,$(BUILD),korvan korvan-prep)

# korvan never overwrites a report: the one of an earlier run goes first.
run: programs
	@rm -f $(REPORT)
	@echo "analysing $(EXAMPLE)"
	@$(BUILD)/analysis/korvan $(EXAMPLE) $(REPORT)
	@echo "report written to $(REPORT)"

build:
	@$(SETUP) tests
	@echo "configuring $(BUILD) (Release, with the tests and benchmarks)"
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release $(EVERYTHING))
	@echo "building the programs, tests and benchmarks ($(JOBS) jobs)"
	@$(call compile,$(BUILD))

test: build
	@if $(SETUP) --check web >/dev/null 2>&1; then $(MAKE) --no-print-directory web; \
	  else echo "the page is not built (Debian packages missing for web: $$($(SETUP) --check web 2>/dev/null | paste -sd ' ')): its browser tests are skipped"; fi
	@tests/run_ctest $(BUILD) -j $(JOBS)

# em++ runs Node.js, which finds Debian's modules only through NODE_PATH.
web:
	@$(SETUP) web
	@echo "configuring $(WEB_BUILD) (WebAssembly with emscripten)"
	@mkdir -p $(WEB_BUILD) && NODE_PATH=/usr/share/nodejs cmake -S web -B $(WEB_BUILD) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/WasmToolchain.cmake -DCMAKE_BUILD_TYPE=Release >$(WEB_BUILD)/configure.log || \
	  { echo "configuring $(WEB_BUILD) failed; CMake's log is $(WEB_BUILD)/configure.log" >&2; exit 1; }
	@echo "building the page ($(JOBS) jobs)"
	@NODE_PATH=/usr/share/nodejs $(call compile,$(WEB_BUILD))
	@echo "the site is $(WEB_BUILD)/site/"

web-serve: web
	@python3 web/serve.py $(WEB_BUILD)/site $(WEB_PORT)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

test-sanitize:
	@$(SETUP) tests
	@echo "configuring $(SANITIZE_BUILD) (AddressSanitizer and UndefinedBehaviorSanitizer)"
	@$(call configure,$(SANITIZE_BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAN_SANITIZE=ON \
	  -DKORVAN_BUILD_TESTS=ON -DKORVAN_BUILD_BENCHMARKS=OFF)
	@echo "building the programs and tests ($(JOBS) jobs)"
	@$(call compile,$(SANITIZE_BUILD))
	@tests/run_ctest $(SANITIZE_BUILD) -j $(JOBS)

fuzz:
	@$(SETUP) fuzz
	@echo "configuring $(FUZZ_BUILD) (clang, libFuzzer and both sanitizers)"
	@$(call configure,$(FUZZ_BUILD),-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKORVAN_FUZZ=ON -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCHMARKS=OFF)
	@echo "building the fuzz targets ($(JOBS) jobs)"
	@$(call compile,$(FUZZ_BUILD))
	@tests/fuzz/run_fuzzers $(FUZZ_BUILD)/tests/fuzz $(FUZZ_SECONDS)

# What `cmake --install` installs: the programs, both libraries and the
# Python package when it is built.
INSTALLED = korvan_installed

install:
	@$(SETUP) programs
	@echo "configuring $(BUILD) (Release)"
	@$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=Release \
	  $$([ -f $(BUILD)/CMakeCache.txt ] || echo "$(PROGRAMS_ONLY)"))
	@echo "building the programs, the library and the Python package ($(JOBS) jobs)"
	@$(call compile,$(BUILD),$(INSTALLED))
	@echo "installing into $(PREFIX)"
	@cmake --install $(BUILD) --prefix "$(PREFIX)" >$(BUILD)/install.log || \
	  { echo "installing failed; the log is $(BUILD)/install.log" >&2; exit 1; }

package:
	@$(SETUP) package
	@echo "configuring $(PACKAGE_BUILD) (Release, installed in /usr)"
	@$(call configure,$(PACKAGE_BUILD),-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DKORVAN_DEBIAN_PACKAGE=ON -DKORVAN_PYTHON=ON $(PROGRAMS_ONLY))
	@echo "building the programs, the library and the Python package ($(JOBS) jobs)"
	@$(call compile,$(PACKAGE_BUILD))
	@echo "building the Debian packages"
	@rm -f $(PACKAGE_BUILD)/*.deb
	@cd $(PACKAGE_BUILD) && cpack -G DEB >cpack.log 2>&1 || \
	  { echo "cpack failed; the log is $(PACKAGE_BUILD)/cpack.log" >&2; exit 1; }
	@echo "packages: $$(cd $(PACKAGE_BUILD) && ls *.deb | paste -sd ' ')"

# The quick start on a fresh Debian 12 root (debootstrap) holding only g++,
# cmake and make: `make run` there must install what it lacks and pass.
# Needs root; the base root is kept in build-fresh/ (make clean leaves it).
check-fresh:
	@$(SETUP) fresh
	@tests/setup/fresh_machine

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD)
