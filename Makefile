# The two set-up commands of the README:
#   make run   installs what is needed, builds, and starts the program
#              (against the simulated mouse when no mouse is connected)
#   make test  installs what is needed, builds with the sanitizers, runs every test
JOBS ?= 2
# The program a user runs and the sanitizer build of the tests live apart, so
# neither rebuilds the other and `make run` never starts the sanitizer build.
RUN_BUILD ?= build-run
BUILD ?= build
# A compiler cache, when one is installed, makes rebuilds after a switch cheap.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)

.PHONY: deps build run test bench package fuzz soak format clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX17_BUILD_TESTS=OFF -DQX17_BUILD_BENCH=OFF $(LAUNCHER)
	cmake --build $(RUN_BUILD) -j$(JOBS)

run: build
	./scripts/run.sh $(RUN_BUILD)

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX17_SANITIZE=ON -DQX17_WERROR=ON $(LAUNCHER)
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# Benchmarks want an optimised build without sanitizers.
bench: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQX17_BUILD_TESTS=OFF
	cmake --build build-release -j$(JOBS)
	./scripts/bench.sh build-release

# The Debian package: its own optimised build for the /usr prefix, then CPack.
PACKAGE_BUILD ?= build-package
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DQX17_BUILD_TESTS=OFF -DQX17_BUILD_BENCH=OFF $(LAUNCHER)
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

# Coverage-guided fuzzing with clang's libFuzzer, FUZZ_SECONDS per target
# (the test run only replays the saved corpora).
FUZZ_SECONDS ?= 60
fuzz:
	nice -n 15 ./scripts/fuzz.sh $(FUZZ_SECONDS)

# The event reader fed random reports and plug cycles for SOAK_SECONDS;
# prints resident memory and open descriptors over time.
SOAK_SECONDS ?= 600
soak: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQX17_BUILD_TESTS=OFF
	cmake --build build-release -j$(JOBS) --target event_soak
	nice -n 15 ./build-release/bin/event_soak $(SOAK_SECONDS)

format:
	find src tests tools bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RUN_BUILD) build-release $(PACKAGE_BUILD) build-fuzz
