# The two set-up commands of the README:
#   make run   installs what is needed, builds, and starts the program
#              (against the simulated mouse when no mouse is connected)
#   make test  installs what is needed, builds with the sanitizers, runs every test
JOBS ?= 2
BUILD ?= build

.PHONY: deps build run test bench format clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./scripts/run.sh $(BUILD)

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX17_SANITIZE=ON -DQX17_WERROR=ON
	cmake --build $(BUILD) -j$(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# Benchmarks want an optimised build without sanitizers.
bench: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQX17_BUILD_TESTS=OFF
	cmake --build build-release -j$(JOBS)
	./scripts/bench.sh build-release

format:
	find src tests tools bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-release
