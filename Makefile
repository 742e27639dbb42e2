# The two commands a new machine needs: `make demo` and `make check`.
# Each installs the Debian packages its own work needs first (through
# apt-get): the demo only what building needs, the checks the test tools too.
# `make install` installs no package and honours PREFIX and DESTDIR.

JOBS      ?= $(shell nproc)
BUILD     ?= build
CHECK     ?= build-check
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX    ?= /usr/local

.PHONY: all deps-build deps-test programs build check format-check test test-asan fuzz demo install bench clean

all: build

deps-build:
	@sh scripts/install-deps.sh build

deps-test:
	@sh scripts/install-deps.sh test

# The two programs alone, as a user builds them: no tests, and the
# compiler's warnings are not errors. `programs` installs no package;
# `build` installs what building needs first.
programs:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLORDECK_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

build: deps-build
	@$(MAKE) --no-print-directory programs

# The developers' builds turn warnings into errors. $(CHECK), with the
# tests, serves the checks and the benchmarks alike.
CONFIGURE_CHECK = cmake -S . -B $(CHECK) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLORDECK_WERROR=ON

test: deps-test
	$(CONFIGURE_CHECK)
	cmake --build $(CHECK) -j $(JOBS)
	ctest --test-dir $(CHECK) --output-on-failure -j $(JOBS)

test-asan: deps-test
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKLORDECK_SANITIZE=ON -DKLORDECK_WERROR=ON
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

fuzz: deps-test
	CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DKLORDECK_FUZZ=ON -DKLORDECK_TESTS=OFF -DKLORDECK_WERROR=ON
	cmake --build $(FUZZ) -j $(JOBS)
	sh scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The sources keep the one style of .clang-format.
format-check: deps-test
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

check: format-check test test-asan fuzz

demo: build
	sh scripts/demo.sh $(BUILD)

install: programs
	cmake --install $(BUILD) --prefix $(PREFIX)

# The benchmarks run their peers (sox, GNU time) from the test tools, and
# the keyboard benchmark needs the test program keyboard_probe: they run
# against $(CHECK), built with the same optimisation as $(BUILD).
bench: deps-test
	$(CONFIGURE_CHECK)
	cmake --build $(CHECK) -j $(JOBS) --target klordeck klor keyboard_probe
	sh bench/run.sh $(CHECK)

clean:
	rm -rf $(BUILD) $(CHECK) $(ASAN) $(FUZZ)
