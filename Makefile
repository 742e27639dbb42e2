# The two commands a new machine needs: `make demo` and `make check`.
# Both install what is missing first (Debian packages, through apt-get).

JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build check format-check test test-asan fuzz demo install bench clean

all: build

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKLORDECK_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DKLORDECK_FUZZ=ON -DKLORDECK_TESTS=OFF
	cmake --build $(FUZZ) -j $(JOBS)
	sh scripts/run-fuzzers.sh $(FUZZ) $(FUZZ_SECONDS)

# The sources keep the one style of .clang-format.
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

check: format-check test test-asan fuzz

demo: build
	sh scripts/demo.sh $(BUILD)

install: build
	cmake --install $(BUILD)

bench: build
	sh bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
