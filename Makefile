# Kestrin: build, run and test. `make run` and `make test` set up everything
# they need on a fresh Debian 12 machine.

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
BENCH_DIR := build/bench
FUZZ_DIR := build/fuzz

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

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIN_TESTS=OFF

build: deps $(RELEASE_DIR)/build.ninja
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

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) $(TEST_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DKESTRIN_SANITIZE=ON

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
