# Thin front end over CMake; the real build lives in CMakeLists.txt.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := -G Ninja

.PHONY: all run screenshots test test-plain test-asan test-fuzz bench fuzz install clean bootstrap

all: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

bootstrap:
	@scripts/bootstrap.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DRATOLIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

run: all
	./$(BUILD)/ratolin $(ARGS)

# doc/screens/*.png from scripted runs (the test screenshots_are_current keeps them so).
screenshots: all
	cmake --build $(BUILD) --target screenshots

# The suite once as built for users, once under ASan and UBSan; the fuzz
# targets briefly in between (skipped without clang's libFuzzer).
test: bootstrap test-plain test-fuzz test-asan

test-plain: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

test-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 600

# Side-by-side figures with a peer program; not part of the test's pass or fail.
bench: all
	@scripts/bootstrap.sh --bench
	python3 bench/bench.py --ratolin $(BUILD)/ratolin --floor $(BUILD)/bench_floor

test-fuzz:
	scripts/fuzz.sh brief

# Each fuzz target for 10 million inputs (FUZZ_RUNS=N for another count).
fuzz: bootstrap
	scripts/fuzz.sh long

install: all
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
