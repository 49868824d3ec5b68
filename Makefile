# Pellwick: every target installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build test run bench clean fuzz-backup fuzz-csv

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
	@rm -rf $(BUILD) build-bench build-fuzz

# Fuzzes the backup reader with libFuzzer (clang 14) for FUZZ_SECONDS; not part of `make test`.
FUZZ_SECONDS ?= 600
fuzz-backup: setup
	@cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target backup_reader_fuzz
	@mkdir -p build-fuzz/corpus
	@./build-fuzz/backup_reader_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
	    -rss_limit_mb=4096 -dict=fuzz/backup.dict -print_final_stats=1 build-fuzz/corpus fuzz/corpus

# Fuzzes the CSV import (libFuzzer + address sanitizer) for FUZZ_SECONDS, keeping its corpus in
# build-fuzz/corpus-csv.
fuzz-csv: setup
	@cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target csv_import_fuzz
	@mkdir -p build-fuzz/corpus-csv && cp tests/data/csv-* build-fuzz/corpus-csv/
	@./build-fuzz/csv_import_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
		-dict=fuzz/csv_import.dict build-fuzz/corpus-csv
