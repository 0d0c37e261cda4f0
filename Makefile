# The two set-up commands of the README:
#   make run   installs what is needed, builds, and starts the program
#              (against the simulated mouse when no mouse is connected)
#   make test  installs what is needed, builds with the sanitizers, runs every test
# Both stand on the presets of CMakePresets.json, which people use directly as
# well (cmake --preset dev, cmake --build --preset dev, ctest --preset dev):
#   dev        build/          every test, ASan+UBSan, warnings as errors
#   clang      build-clang/    every target with clang, warnings as errors
#   release    build-release/  the optimised program and the benchmarks
#   package    build-package/  the optimised program for /usr, packed by CPack
#   fuzz       build-fuzz/     the libFuzzer targets (clang)
#   tidy       build-tidy/     compile commands for clang-tidy (configured only)
JOBS ?= 2
# A compiler cache, when one is installed, makes rebuilds after a switch cheap.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

.PHONY: deps build run test check-clang tidy bench package fuzz soak format check-format clean

deps:
	./scripts/install-deps.sh

# The program a user runs and the benchmarks share the optimised build; the
# sanitizer build of the tests lives apart, so neither rebuilds the other.
build: deps
	cmake --preset release $(LAUNCHER)
	cmake --build --preset release -j$(JOBS)

run: build
	./scripts/run.sh build-release

test: deps
	cmake --preset dev $(LAUNCHER)
	cmake --build --preset dev -j$(JOBS)
	ctest --preset dev -j$(JOBS)

# The second compiler: everything builds with clang without a warning (the
# tests of this build run with `ctest --preset clang`).
check-clang: deps
	cmake --preset clang $(LAUNCHER)
	cmake --build --preset clang -j$(JOBS)

# clang-tidy with the checks of .clang-tidy; fails on any finding. Nothing is
# compiled (the tidy preset is only configured). TIDY_SCOPE=core checks the
# sources without Qt, the quicker set CI runs.
TIDY_SCOPE ?= all
tidy: deps
	cmake --preset tidy
	nice ./scripts/tidy.sh build-tidy $(TIDY_SCOPE)

# Benchmarks want an optimised build without sanitizers.
bench: build
	./scripts/bench.sh build-release

# The Debian package: its own optimised build for the /usr prefix, then CPack.
package: deps
	cmake --preset package $(LAUNCHER)
	cmake --build --preset package -j$(JOBS)
	cd build-package && cpack -G DEB
	@ls build-package/*.deb

# Coverage-guided fuzzing with clang's libFuzzer, FUZZ_SECONDS per target
# (the test run only replays the saved corpora).
FUZZ_SECONDS ?= 60
fuzz:
	nice -n 15 ./scripts/fuzz.sh $(FUZZ_SECONDS)

# The event reader fed random reports and plug cycles for SOAK_SECONDS;
# prints resident memory and open descriptors over time.
SOAK_SECONDS ?= 600
soak: deps
	cmake --preset release $(LAUNCHER)
	cmake --build --preset release -j$(JOBS) --target event_soak
	nice -n 15 ./build-release/bin/event_soak $(SOAK_SECONDS)

# The tree is kept as .clang-format lays it out: `make format` rewrites it,
# `make check-format` (run by CI) names every file that differs.
FORMAT_FILES = find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
format:
	$(FORMAT_FILES) | xargs -0 clang-format -i

check-format: deps
	$(FORMAT_FILES) | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf build build-clang build-release build-package build-fuzz build-tidy
