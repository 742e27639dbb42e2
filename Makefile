# The two commands a new machine needs: `make demo` and `make check`.
# Each installs the Debian packages its own work needs first (through
# apt-get), and says so in one line: the demo only what building needs, the
# checks the test tools too. A bare `make` builds the two programs and
# installs no package; so do `make install` and `make deb`, which honour
# PREFIX and DESTDIR (install) as packagers expect.

JOBS      ?= $(shell nproc)
BUILD     ?= build
CHECK     ?= build-check
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX    ?= /usr/local

.PHONY: all deps-build deps-test deps-deb programs build check format-check test test-asan fuzz demo \
	install uninstall deb bench clean

# The targets run one after the other, in the order given: the package
# installs must not run at once, and cmake and ctest run their own jobs.
.NOTPARALLEL:

all: programs

deps-build:
	@sh scripts/install-deps.sh build

deps-test:
	@sh scripts/install-deps.sh test

deps-deb:
	@sh scripts/install-deps.sh deb

# The two programs alone, as a user builds them: optimised, no tests, and
# the compiler's warnings are not errors. `programs` installs no package
# (it names the ones missing); `build` installs what building needs first.
programs:
	@sh scripts/install-deps.sh missing build
	cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

build: deps-build
	@$(MAKE) --no-print-directory programs

# The developers' builds turn warnings into errors. $(CHECK), with the
# tests, serves the checks and the benchmarks alike.
CONFIGURE_CHECK = cmake -S . -B $(CHECK) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLORDECK_WERROR=ON

test: deps-test
	$(CONFIGURE_CHECK)
	cmake --build $(CHECK) -j $(JOBS)
	cd $(CHECK) && ctest --output-on-failure -j $(JOBS)

test-asan: deps-test
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKLORDECK_SANITIZE=ON -DKLORDECK_WERROR=ON
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

fuzz: deps-test
	CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DKLORDECK_FUZZ=ON -DBUILD_TESTING=OFF -DKLORDECK_WERROR=ON
	cmake --build $(FUZZ) -j $(JOBS)
	sh scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The sources keep the one style of .clang-format (found by name, so that
# this works in an unpacked release as in a git checkout).
format-check: deps-test
	clang-format --dry-run -Werror $$(find src tests bench -name '*.cpp' -o -name '*.h')

# Under make check (and so in CI) a test whose tool is missing fails, where
# elsewhere it is skipped.
check: export KLORDECK_REQUIRE_TOOLS = 1
check: format-check test test-asan fuzz

demo: build
	sh scripts/demo.sh $(BUILD)

# `sudo make install` after a build: the build (if anything is left to do)
# runs as the owner of the build folder, and the install's record of what it
# put is given to that owner, so that no root-owned file stays behind there.
BUILD_OWNER = $(shell [ "$$(id -u)" = 0 ] && [ -d $(BUILD) ] && stat -c '%u:%g' $(BUILD) | grep -v '^0:')
AS_BUILD_OWNER = $(if $(BUILD_OWNER),setpriv --reuid=$(word 1,$(subst :, ,$(BUILD_OWNER))) \
	--regid=$(word 2,$(subst :, ,$(BUILD_OWNER))) --clear-groups)

# Installs the programs stripped, with their manual pages and the example
# sounds, under $(DESTDIR)$(PREFIX). CMake lists every file it put in
# install_manifest.txt, which CPack writes over (make deb), so the list is
# kept as $(INSTALLED) for `make uninstall`.
INSTALLED = $(BUILD)/installed_files.txt
install:
	@$(AS_BUILD_OWNER) $(MAKE) --no-print-directory programs
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	@cp $(BUILD)/install_manifest.txt $(INSTALLED)
	@$(if $(BUILD_OWNER),chown $(BUILD_OWNER) $(BUILD)/install_manifest.txt $(INSTALLED))

uninstall:
	@sh scripts/uninstall.sh $(INSTALLED) "$(PREFIX)" "$(DESTDIR)"

# klordeck_VERSION_ARCH.deb in $(BUILD), made by CPack from the same install.
deb: deps-deb
	@$(MAKE) --no-print-directory programs
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/klordeck_*.deb

# The benchmarks run their peers (sox, GNU time) from the test tools, and
# the keyboard benchmark needs the test program keyboard_probe: they run
# against $(CHECK), built with the same optimisation as $(BUILD).
bench: deps-test
	$(CONFIGURE_CHECK)
	cmake --build $(CHECK) -j $(JOBS) --target klordeck klor keyboard_probe
	sh bench/run.sh $(CHECK)

clean:
	rm -rf $(BUILD) $(CHECK) $(ASAN) $(FUZZ)
