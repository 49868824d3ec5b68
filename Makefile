# Pellwick: every target installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test run bench clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@./$(BUILD)/pellwick

# Benchmarks are not part of the test run: they print the figures the performance goals ask for.
bench: setup
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLWICK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target pellwick_benchmarks
	@bash bench/run.sh build-bench

clean:
	@rm -rf $(BUILD) build-bench
