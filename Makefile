# The two commands of the project: make run and make test.
BUILD ?= build
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all setup build run test bench fuzz

all: build

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p run
	@cd run && ../$(BUILD)/quorvan

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build-bench -j $(JOBS) --target bench_repair bench_scans
	@./build-bench/bench/bench_repair
	@./build-bench/bench/bench_scans

# The fuzz targets, with clang's libFuzzer; run by hand, never by CI.
fuzz: setup
	@command -v clang++ >/dev/null || { echo "fuzz: clang is missing; as root: apt-get install -y clang" >&2; exit 1; }
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target repair_fuzz
	@echo "fuzz: run ./build-fuzz/tests/fuzz/repair_fuzz -max_len=400000 [corpus folder]"
