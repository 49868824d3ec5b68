# Pellwick: every target installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
# Where `make install` puts the program; ~/.local needs no root and desktops look there.
PREFIX ?= $(HOME)/.local

.PHONY: all setup configure build test test-asan run install bench bench-program clean fuzz-configure fuzz-backup fuzz-csv

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The tests, then the layout of the C++ sources against .clang-format whatever the tests gave:
# both results are printed last, and the target fails when either failed.
test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); tests=$$?; \
	bash scripts/check_format.sh; format=$$?; \
	result() { if [ "$$1" -eq 0 ]; then echo passed; else echo "failed (exit $$1)"; fi; }; \
	echo "make test: tests $$(result $$tests), format check $$(result $$format)"; \
	[ $$tests -eq 0 ] && [ $$format -eq 0 ]

# The suite under the address and undefined-behaviour sanitizers, leak checks on, in its own build
# folder. Not part of `make test`. Leaks inside the system's libraries are listed in tests/lsan.supp.
# -O1 as the sanitizers' own guides advise: line numbers stay exact and the build takes far less
# time than at -O2.
ASAN_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
test-asan: setup
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS="$(ASAN_FLAGS)" >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

run: build
	@./$(BUILD)/pellwick

# The binary, desktop entry, AppStream metainfo and icons under $(PREFIX).
install: build
	@cmake --install $(BUILD)

# Benchmarks are not part of the test run: they print the figures the performance goals ask for.
bench: setup
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLWICK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target pellwick_benchmarks
	@bash bench/run.sh build-bench

# Only the program table (the whole program toured on 100,000 and 1,000,000 entries).
bench-program: setup
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLWICK_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target pellwick_benchmarks
	@bash bench/run.sh build-bench --program-table-only

clean:
	@rm -rf $(BUILD) build-bench build-fuzz build-asan

# Fuzzers (libFuzzer with the address sanitizer, clang 14) run for FUZZ_SECONDS each; they are not
# part of `make test`.
FUZZ_SECONDS ?= 600
fuzz-configure: setup
	@cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null

fuzz-backup: fuzz-configure
	@cmake --build build-fuzz -j $(JOBS) --target backup_reader_fuzz
	@mkdir -p build-fuzz/corpus-backup
	@./build-fuzz/backup_reader_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 \
		-rss_limit_mb=4096 -dict=fuzz/backup.dict -print_final_stats=1 build-fuzz/corpus-backup fuzz/corpus

fuzz-csv: fuzz-configure
	@cmake --build build-fuzz -j $(JOBS) --target csv_import_fuzz
	@mkdir -p build-fuzz/corpus-csv && cp tests/data/csv-* build-fuzz/corpus-csv/
	@./build-fuzz/csv_import_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
		-dict=fuzz/csv_import.dict -print_final_stats=1 build-fuzz/corpus-csv
