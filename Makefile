# The commands of the project:
#   make run      an optimised build of the program, started in the data folder
#   make test     the sanitizer build with -Werror, every test, the format check
#   make bench    an optimised build of the benchmarks, each one run
# make run works in ~/.local/share/quorvan (made when missing) unless given
# another folder: make run DATA=folder.
JOBS ?= $(shell nproc)
DATA ?= $(HOME)/.local/share/quorvan
MAKEFLAGS += --no-print-directory

RUN_BUILD := build-release
TEST_BUILD := build
BENCH_BUILD := build-bench
FORMATTED = $(shell find src tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)

.PHONY: all run test bench fuzz format-check format

all: $(RUN_BUILD)/quorvan

# Configured and built on every call; CMake and make skip what is up to date.
.PHONY: $(RUN_BUILD)/quorvan
$(RUN_BUILD)/quorvan:
	@bash scripts/setup.sh run
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF -DQV_WERROR=OFF \
	  -DBUILD_TESTING=OFF -DQV_BENCHMARKS=OFF >/dev/null
	@cmake --build $(RUN_BUILD) -j $(JOBS)

run: $(RUN_BUILD)/quorvan
	@mkdir -p "$(DATA)"
	@cd "$(DATA)" && "$(CURDIR)/$(RUN_BUILD)/quorvan"

test:
	@bash scripts/setup.sh test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON \
	  -DBUILD_TESTING=ON -DQV_BENCHMARKS=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) format-check

bench:
	@bash scripts/setup.sh bench
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF -DQV_WERROR=OFF \
	  -DBUILD_TESTING=OFF -DQV_BENCHMARKS=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench

# Every source of the program, the tests and the benchmarks must be laid out
# as .clang-format says: format-check names the files that differ and fails;
# make format rewrites them.
format-check:
	@bash scripts/setup.sh test
	@if out=$$(clang-format --dry-run -Werror $(FORMATTED) 2>&1); then \
	  echo "format-check: $(words $(FORMATTED)) files as .clang-format lays them out"; \
	else \
	  files=$$(printf '%s\n' "$$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/  \1/p' | uniq); \
	  if [ -n "$$files" ]; then \
	    printf '%s\n' "$$files" >&2; \
	    echo "format-check: these files differ from .clang-format (make format rewrites them)" >&2; \
	  else \
	    printf '%s\n' "$$out" >&2; \
	  fi; \
	  exit 1; \
	fi

format:
	@bash scripts/setup.sh test
	@clang-format -i $(FORMATTED)

# The fuzz target of the integrity test, with clang's libFuzzer; run by hand,
# never by CI.
fuzz:
	@bash scripts/setup.sh fuzz
	@cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBUILD_TESTING=OFF -DQV_BENCHMARKS=OFF -DQV_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target repair_fuzz
	@echo "fuzz: run ./build-fuzz/tests/fuzz/repair_fuzz -max_len=400000 [corpus folder]"
