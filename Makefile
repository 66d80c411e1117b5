# Kestrin: build, run and test. `make run` and `make test` set up everything
# they need on a fresh Debian 12 machine.

JOBS ?= $(shell nproc)
# What the first `make run` takes on a two-core machine (see the README).
FIRST_BUILD_MINUTES := 5
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz
# Files compiled together in the unity builds of `make run` and `make test`.
UNITY_BATCH := 16

CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# CI treats warnings as errors in the test build. The optimised builds are
# left out: GCC 12 gives false -Wrestrict warnings there.
TEST_FLAGS :=
ifeq ($(CI),true)
  TEST_FLAGS += -DKESTRIN_WERROR=ON
endif

.PHONY: all deps build run test bench fuzz format clean

all: build

deps:
	@scripts/install-deps

# The program as `make run` starts it: optimised, without debug information
# (it doubles the compile and link time; the test tree has line tables), and
# compiled in batches of files as the test tree is (half the time).
$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DKESTRIN_TESTS=OFF \
	  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(UNITY_BATCH)

# The first build says how long it takes, once (the figure is the README's).
build: deps
	@[ -e $(RELEASE_DIR)/src/kestrin ] || echo "Building Kestrin for the first time: about $(FIRST_BUILD_MINUTES) minutes on two cores, less on more."
	@$(MAKE) --no-print-directory $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target kestrin

# Without ARGS, a copy of the sample database (made once, so that changes
# made while trying the program stay) is opened.
SAMPLE_COPY := build/sample/sample.kvx

run: build
ifeq ($(strip $(ARGS)),)
	@[ -e $(SAMPLE_COPY) ] || { mkdir -p $(dir $(SAMPLE_COPY)) && cp -R examples/sample.kvx examples/pictures $(dir $(SAMPLE_COPY)); }
	$(RELEASE_DIR)/src/kestrin $(SAMPLE_COPY)
else
	$(RELEASE_DIR)/src/kestrin $(ARGS)
endif

# The test tree: sanitizers, line tables only (-g1: enough for the
# sanitizers' reports), and the program's libraries shared, so that the test
# programs stay small and link quickly. Each library and test program is
# compiled in batches of files (a unity build): most of a file's compile time
# goes on headers its neighbours include too. The bench tree compiles every
# file alone: a file that leans on another's includes fails there. The test
# tree is compiled with clang (a third less compile time than GCC, and CI so
# catches what only clang rejects); `make run` builds with GCC.
$(TEST_DIR)/build.ninja:
	CXX=clang++ cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) $(TEST_FLAGS) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKESTRIN_SANITIZE=ON -DKESTRIN_SHARED_LIBS=ON \
	  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(UNITY_BATCH)

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) --output-on-failure --timeout 600

$(BENCH_DIR)/build.ninja:
	cmake -S . -B $(BENCH_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DKESTRIN_TESTS=OFF -DKESTRIN_BENCH=ON

bench: deps $(BENCH_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	@for b in $(BENCH_DIR)/bench/*_bench; do [ -x "$$b" ] && "$$b" || true; done

$(FUZZ_DIR)/build.ninja:
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIN_TESTS=OFF -DKESTRIN_FUZZ=ON

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs -r clang-format -i

clean:
	rm -rf build
