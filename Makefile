# Thin front end over CMake; the real build lives in CMakeLists.txt.
# Each target installs (scripts/bootstrap.sh TARGET) only the Debian packages
# it needs itself; install, uninstall and deb install none.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
WEB_PAGE   ?= $(BUILD)/web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN  := -G Ninja
# The interpreter the Python module is built for (Debian's, with its modules).
DEBIAN_PYTHON ?= /usr/bin/python3

.PHONY: all run screenshots web web-page test test-page test-plain test-asan test-fuzz bench fuzz install uninstall deb clean
# Steps run one after the other; CMake and CTest run their own jobs in parallel.
.NOTPARALLEL:

# The programs, their data files and documents; no tests.
all: bootstrap-build $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target programs

# The two programs (the README's first commands use both), then the program.
run: bootstrap-build $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target ratolin ratolin-calc
	./$(BUILD)/ratolin $(ARGS)

# bootstrap-NAME for each NAME_required list of scripts/bootstrap.sh.
BOOTSTRAPS := $(patsubst %,bootstrap-%,$(shell sed -n 's/^\([a-z]*\)_required=.*/\1/p' scripts/bootstrap.sh))
.PHONY: $(BOOTSTRAPS)
$(BOOTSTRAPS): bootstrap-%:
	@scripts/bootstrap.sh $*

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DRATOLIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DRATOLIN_TESTS_REQUIRED=ON

# doc/screens/*.png from scripted runs (the test screenshots_are_current keeps
# them so), and doc/web/page.png: the page of make web-page in headless
# Chromium at the finished calculation of the browser test, which keeps it so;
# doc/web/workshop-phone.png and workshop-desk.png: the workshop page after
# the calculation of its browser test, on a phone and on a desk, and
# workshop-desk-en.png in English.
PAGE_SHOT_WINDOW := 1500,1420
screenshots: bootstrap-screenshots $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target screenshots ratolin-calc
	@$(MAKE) --no-print-directory page-screenshot

# Each in a sub-make of its own, so that make -n only prints them.
.PHONY: page-screenshot page-screenshot-taken
page-screenshot:
	@if command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory web-page page-screenshot-taken; \
	else echo "screenshots: no emcc or chromium, so the pictures in doc/web stay as they are"; fi

page-screenshot-taken:
	out=$$(mktemp -d) && { python3 -B tests/web/drive.py $(WEB_PAGE) $$out --screenshot doc/web/page.png \
	  $(PAGE_SHOT_WINDOW) && python3 -B tests/web/workshop.py $(WEB_PAGE) $$out $(BUILD)/ratolin-calc sizes \
	  --screenshots doc/web && python3 -B tests/web/workshop.py $(WEB_PAGE) $$out $(BUILD)/ratolin-calc english \
	  --screenshots doc/web; rc=$$?; rm -rf $$out; exit $$rc; }

# The program for the browser: $(WEB_PAGE)/ is the page, for any static
# server. Debian's emcc finds its optimizer's node modules only here when the
# node on PATH is not Debian's own.
EMCC_ENV := NODE_PATH=/usr/share/nodejs
web: bootstrap-web web-page

# The page alone, without the bootstrap (make test has brought emscripten).
web-page: $(WEB_BUILD)/build.ninja
	$(EMCC_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

$(WEB_BUILD)/build.ninja:
	$(EMCC_ENV) emcmake cmake -S . -B $(WEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DRATOLIN_TESTS=OFF -DRATOLIN_WEB_DIR=$(abspath $(WEB_PAGE))

# The suite once as built for users, once under ASan and UBSan; the fuzz
# targets briefly in between (skipped without clang's libFuzzer). The page
# comes first where emcc is, for its test in the browser.
test: bootstrap-test test-page test-plain test-fuzz test-asan

# All in the sub-make, so that make -n only prints it.
test-page:
	@if command -v emcc >/dev/null 2>&1; then $(MAKE) --no-print-directory web-page; \
	else echo "test: no emcc, so no web page: its test in the browser skips"; fi

# A build made before the tests' packages were there is configured again,
# now with the tests.
test-plain: $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DRATOLIN_TESTS=ON -DRATOLIN_TESTS_REQUIRED=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

test-asan: $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 600

# Side-by-side figures with a peer program; not part of the test's pass or fail.
bench: bootstrap-bench $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target programs bench_floor bench_calc bench_drawing bench_python
	python3 bench/bench.py --ratolin $(BUILD)/ratolin --floor $(BUILD)/bench_floor
	python3 bench/window_key.py --ratolin $(BUILD)/ratolin
	./$(BUILD)/bench_calc $(BUILD)/ratolin-calc
	./$(BUILD)/bench_drawing $(BUILD)/ratolin-calc
	@if ls $(BUILD)/python/ratolin.*.so >/dev/null 2>&1; then $(DEBIAN_PYTHON) -B bench/python_table.py $(BUILD)/python $(BUILD)/ratolin-calc; \
	else echo "bench: no Python module (python3-dev, pybind11-dev): no figures of ratolin.table"; fi
	@if [ -f $(WEB_PAGE)/ratolin.wasm ] && command -v chromium >/dev/null 2>&1; then python3 bench/web_key.py $(WEB_PAGE); \
	else echo "bench: no page (make web) or no chromium: no figures of the page"; fi
	@if [ -f $(WEB_PAGE)/dilna/ratolin-engine.wasm ] && command -v chromium >/dev/null 2>&1; then \
	  python3 bench/web_workshop.py $(WEB_PAGE); \
	else echo "bench: no workshop page (make web) or no chromium: no figures of it"; fi

test-fuzz:
	scripts/fuzz.sh brief

# Each fuzz target for 10 million inputs (FUZZ_RUNS=N for another count).
fuzz: bootstrap-fuzz
	scripts/fuzz.sh long

# Stripped, with the documents, into $(DESTDIR)$(PREFIX); what was written
# there is recorded in $(BUILD)/installed-*.txt, one record per place, and
# make uninstall with the same DESTDIR and PREFIX removes exactly that.
INSTALL_PLACE = -DBUILD=$(abspath $(BUILD)) $(if $(PREFIX),-DPREFIX=$(PREFIX))
install: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cmake $(INSTALL_PLACE) -P cmake/make_install.cmake

uninstall:
	cmake $(INSTALL_PLACE) -P cmake/uninstall.cmake

# $(BUILD)/ratolin_<version>_<arch>.deb
deb: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target programs
	cpack --config $(BUILD)/CPackConfig.cmake -B $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) build-fuzz
