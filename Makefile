# make run    installs what is missing, builds, starts the game
# make test   installs what is missing, builds, runs every test
# make bench  installs what is missing, builds, runs the benchmarks (BENCH_ARGS go to each program)
# STAFF=1     the staff build, in build-staff: the staff check answers yes, so the in-game editor,
#             its log console and the online logger run (make run STAFF=1)
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
BENCH_ARGS ?=
ifeq ($(STAFF),1)
BUILD := build-staff
CMAKE_FLAGS += -DDUEL_STAFF_BUILD=ON
endif

.PHONY: run test bench build deps asan clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target duel
	./$(BUILD)/duel $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	bash scripts/run-benches.sh $(BUILD) $(BENCH_ARGS)

asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DDUEL_SANITIZE=ON -DDUEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"

clean:
	rm -rf build build-asan build-staff
